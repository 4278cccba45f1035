#pragma once

#include "rive/math/raw_path.hpp"
#include "rive/text/font.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rive {

// Variation axis settings as (OpenType tag, value), sorted by tag.
using FontAxes = std::vector<std::pair<uint32_t, float>>;
// OpenType feature settings as (tag, value).
using FontFeatures = std::vector<std::pair<uint32_t, uint32_t>>;

// A glyph as shaped, in font units (y up); cluster is the index, in the text
// handed to the shaper, of the first codepoint the glyph stands for.
struct FontGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    float advance = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

// One font at one set of variation coordinates: what shaping and outlines
// use. Each platform's text library makes its own.
class FontInstance {
public:
    virtual ~FontInstance() = default;
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    float unitsPerEm() const { return static_cast<float>(m_upem); }
    // Ascent and descent per unit of font size at these coordinates.
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }
    // Heights of capitals and of lower-case x above the baseline, per unit of
    // font size (estimated from the ascent where the font does not say).
    float capHeight() const { return m_capHeight; }
    float xHeight() const { return m_xHeight; }

    virtual bool hasGlyph(uint32_t codepoint) const = 0;
    // Shapes text[start, end) in one direction, the rest of text serving as
    // context; glyphs come out in visual order.
    virtual void shape(const std::vector<uint32_t>& text, uint32_t start, uint32_t end, bool rightToLeft,
                       const FontFeatures& features, std::vector<FontGlyph>& out) const = 0;
    // The glyph's outline in font units, y up; empty for a blank or broken glyph.
    const RawPath& glyphPath(uint32_t glyph);

protected:
    explicit FontInstance(unsigned upem) : m_upem(upem) {}
    // Outline of a glyph for glyphPath to cache; at most kMaxGlyphPoints
    // points (an empty path beyond).
    virtual RawPath outline(uint32_t glyph) const = 0;
    // Sets the metrics, in font units; the heights may be 0 (unknown).
    void setMetrics(float ascent, float descent, float capHeight, float xHeight);

private:
    unsigned m_upem = 1000;
    float m_ascent = 0.0f;
    float m_descent = 0.0f;
    float m_capHeight = 0.0f;
    float m_xHeight = 0.0f;
    std::unordered_map<uint32_t, RawPath> m_glyphs;
};

// Bound that keeps a hostile font from costing unbounded memory: glyph
// outlines beyond this many points are dropped.
constexpr size_t kMaxGlyphPoints = 1u << 16;

struct Font::Impl {
    virtual ~Impl();
    // The instance for the axes (shared and kept while the font lives).
    std::shared_ptr<FontInstance> instance(const FontAxes& axes);

    virtual float axisDefault(uint32_t tag) const = 0;

protected:
    virtual std::shared_ptr<FontInstance> makeInstance(const FontAxes& axes) = 0;
    // Subclasses clear it first: instances may hold on to their face.
    std::map<FontAxes, std::shared_ptr<FontInstance>> m_instances;
};

} // namespace rive
