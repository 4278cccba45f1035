#pragma once

#include "rive/refcnt.hpp"
#include "rive/span.hpp"

#include <cstdint>
#include <memory>

namespace rive {

// A decoded font file (TrueType/OpenType, variable or not). Its shaping and
// outline machinery stays inside the text module.
class Font : public RefCnt<Font> {
public:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Distance from the baseline to the top and to the bottom of a line, per
    // unit of font size (both positive for ordinary fonts).
    float ascent() const;
    float descent() const;
    bool hasGlyph(uint32_t codepoint) const;
    // The default value of the variation axis with this OpenType tag; NaN
    // when the font has no such axis.
    float axisDefault(uint32_t tag) const;

    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

// The font held in bytes, or null when they are not a usable font file.
rcp<Font> decodeFont(Span<const uint8_t> bytes);

} // namespace rive
