#pragma once

#include "rive/math/raw_path.hpp"
#include "rive/text/font.hpp"

#include <hb.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rive {

// Variation axis settings as (OpenType tag, value), sorted by tag.
using FontAxes = std::vector<std::pair<uint32_t, float>>;

// One font at one set of variation coordinates: what shaping and outlines use.
class FontInstance {
public:
    FontInstance(hb_face_t* face, const FontAxes& axes, unsigned upem);
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    hb_font_t* hbFont() const { return m_font; }
    float unitsPerEm() const { return static_cast<float>(m_upem); }
    // Ascent and descent per unit of font size at these coordinates.
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }
    // Heights of capitals and of lower-case x above the baseline, per unit of
    // font size (estimated from the ascent where the font does not say).
    float capHeight() const { return m_capHeight; }
    float xHeight() const { return m_xHeight; }
    // The glyph's outline in font units, y up; empty for a blank or broken glyph.
    const RawPath& glyphPath(uint32_t glyph);

private:
    hb_font_t* m_font = nullptr;
    unsigned m_upem = 1000;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_capHeight = 0.0f;
    float m_xHeight = 0.0f;
    std::unordered_map<uint32_t, RawPath> m_glyphs;
};

struct Font::Impl {
    ~Impl();
    std::vector<uint8_t> bytes;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    unsigned upem = 1000;
    std::map<FontAxes, std::shared_ptr<FontInstance>> instances;

    // The instance for the axes (shared and kept while the font lives).
    std::shared_ptr<FontInstance> instance(const FontAxes& axes);
};

} // namespace rive
