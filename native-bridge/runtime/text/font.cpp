/*
 * Keeps the costly products of a font, glyph outlines and per-axes instances, in bounded caches
 * filled on demand. The platform supplies them through outline and makeInstance, and the plain
 * Font queries go to the instance with no axis settings.
 */
#include "text/font_impl.hpp"

#include "rive/factory.hpp"

namespace rive {

namespace {
// Bounds on the caches a font can grow.
constexpr size_t kMaxCachedGlyphs = 1u << 14;
constexpr size_t kMaxInstances = 64;
} // namespace

void FontInstance::setMetrics(float ascent, float descent, float capHeight, float xHeight) {
    const auto upem = static_cast<float>(m_upem);
    m_ascent = ascent / upem;
    m_descent = descent / upem;
    // Relies on m_ascent being scaled already: an ascent of 0.8 gives capitals 0.56 and, if also
    // unknown, x-height 0.392.
    m_capHeight = capHeight > 0.0f ? capHeight / upem : m_ascent * 0.7f;
    m_xHeight = xHeight > 0.0f ? xHeight / upem : m_capHeight * 0.7f;
}

// The reference holds until a later miss finds the cache full and clears it, so copy the path to
// keep it longer.
const RawPath& FontInstance::glyphPath(uint32_t glyph) {
    auto found = m_glyphs.find(glyph);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    RawPath path = outline(glyph);
    if (m_glyphs.size() >= kMaxCachedGlyphs) {
        m_glyphs.clear();
    }
    return m_glyphs.emplace(glyph, std::move(path)).first->second;
}

Font::Impl::~Impl() = default;

// Axes are compared exactly, order included, so callers must pass them sorted to share an
// instance.
std::shared_ptr<FontInstance> Font::Impl::instance(const FontAxes& axes) {
    auto found = m_instances.find(axes);
    if (found != m_instances.end()) {
        return found->second;
    }
    if (m_instances.size() >= kMaxInstances) {
        m_instances.clear(); // holders keep theirs alive
    }
    auto made = makeInstance(axes);
    m_instances.emplace(axes, made);
    return made;
}

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Font::~Font() = default;

float Font::ascent() const { return m_impl->instance({})->ascent(); }
float Font::descent() const { return m_impl->instance({})->descent(); }
// Glyph mapping does not vary with the axes: the default instance answers.
bool Font::hasGlyph(uint32_t codepoint) const { return m_impl->instance({})->hasGlyph(codepoint); }
float Font::axisDefault(uint32_t tag) const { return m_impl->axisDefault(tag); }

rcp<Font> Factory::decodeFont(Span<const uint8_t> encodedBytes) { return rive::decodeFont(encodedBytes); }

} // namespace rive
