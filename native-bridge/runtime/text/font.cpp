#include "text/font_impl.hpp"

#include "rive/factory.hpp"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Bounds that keep a hostile font from costing unbounded memory: glyph
// outlines beyond this many points are dropped, and the caches stop growing.
constexpr size_t kMaxGlyphPoints = 1u << 16;
constexpr size_t kMaxCachedGlyphs = 1u << 14;
constexpr size_t kMaxInstances = 64;

struct OutlineSink {
    RawPath path;
    bool open = false;
    bool overflow = false;
    float x = 0.0f;
    float y = 0.0f;
    bool room(size_t points) {
        overflow = overflow || path.points().size() + points > kMaxGlyphPoints;
        return !overflow;
    }
};

void moveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    if (sink->room(1)) {
        sink->path.moveTo({x, y});
        sink->open = true;
    }
}
void lineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    if (sink->open && sink->room(1)) {
        sink->path.lineTo({x, y});
    }
}
void quadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t* state, float cx, float cy, float x, float y, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    if (sink->open && sink->room(3)) {
        const Vec2D p0(state->current_x, state->current_y);
        const Vec2D c(cx, cy);
        const Vec2D p(x, y);
        sink->path.cubicTo(p0 + (c - p0) * (2.0f / 3.0f), p + (c - p) * (2.0f / 3.0f), p);
    }
}
void cubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
             float y, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    if (sink->open && sink->room(3)) {
        sink->path.cubicTo({c1x, c1y}, {c2x, c2y}, {x, y});
    }
}
void closePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    if (sink->open && !sink->overflow) {
        sink->path.close();
    }
    sink->open = false;
}

hb_draw_funcs_t* drawFuncs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, moveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, lineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, quadraticTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, cubicTo, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, closePath, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}
} // namespace

FontInstance::FontInstance(hb_face_t* face, const FontAxes& axes, unsigned upem) : m_upem(upem) {
    // A font of its own, not a sub-font: outlines of a sub-font would come
    // from its parent at the parent's (default) coordinates.
    m_font = hb_font_create(face);
    hb_font_set_scale(m_font, static_cast<int>(upem), static_cast<int>(upem));
    if (!axes.empty()) {
        std::vector<hb_variation_t> variations;
        for (const auto& [tag, value] : axes) {
            if (std::isfinite(value)) {
                variations.push_back({tag, value});
            }
        }
        hb_font_set_variations(m_font, variations.data(), static_cast<unsigned>(variations.size()));
    }
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(m_font, &extents)) {
        m_ascent = static_cast<float>(extents.ascender) / static_cast<float>(upem);
        m_descent = -static_cast<float>(extents.descender) / static_cast<float>(upem);
    }
    hb_position_t position = 0;
    m_capHeight = hb_ot_metrics_get_position(m_font, HB_OT_METRICS_TAG_CAP_HEIGHT, &position) && position > 0
                      ? static_cast<float>(position) / static_cast<float>(upem)
                      : m_ascent * 0.7f;
    m_xHeight = hb_ot_metrics_get_position(m_font, HB_OT_METRICS_TAG_X_HEIGHT, &position) && position > 0
                    ? static_cast<float>(position) / static_cast<float>(upem)
                    : m_capHeight * 0.7f;
}

FontInstance::~FontInstance() { hb_font_destroy(m_font); }

const RawPath& FontInstance::glyphPath(uint32_t glyph) {
    auto found = m_glyphs.find(glyph);
    if (found != m_glyphs.end()) {
        return found->second;
    }
    OutlineSink sink;
    hb_font_get_glyph_shape(m_font, glyph, drawFuncs(), &sink);
    if (sink.overflow) {
        sink.path.rewind();
    }
    if (m_glyphs.size() >= kMaxCachedGlyphs) {
        m_glyphs.clear();
    }
    return m_glyphs.emplace(glyph, std::move(sink.path)).first->second;
}

Font::Impl::~Impl() {
    instances.clear();
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}

std::shared_ptr<FontInstance> Font::Impl::instance(const FontAxes& axes) {
    auto found = instances.find(axes);
    if (found != instances.end()) {
        return found->second;
    }
    if (instances.size() >= kMaxInstances) {
        instances.clear(); // holders keep theirs alive
    }
    auto made = std::make_shared<FontInstance>(face, axes, upem);
    instances.emplace(axes, made);
    return made;
}

Font::Font(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Font::~Font() = default;

float Font::ascent() const { return m_impl->instance({})->ascent(); }
float Font::descent() const { return m_impl->instance({})->descent(); }

bool Font::hasGlyph(uint32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(m_impl->font, codepoint, &glyph) != 0;
}

float Font::axisDefault(uint32_t tag) const {
    hb_ot_var_axis_info_t info{};
    if (hb_ot_var_find_axis_info(m_impl->face, tag, &info) == 0) {
        return NAN;
    }
    return info.default_value;
}

rcp<Font> decodeFont(Span<const uint8_t> bytes) {
    if (bytes.size() < 12 || bytes.size() > (1u << 30)) {
        return nullptr;
    }
    auto impl = std::make_unique<Font::Impl>();
    impl->bytes.assign(bytes.begin(), bytes.end());
    impl->blob = hb_blob_create(reinterpret_cast<const char*>(impl->bytes.data()),
                                static_cast<unsigned>(impl->bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    impl->face = hb_face_create(impl->blob, 0);
    // A face HarfBuzz could not read has no glyphs: the font is missing.
    const unsigned upem = hb_face_get_upem(impl->face);
    if (hb_face_get_glyph_count(impl->face) == 0 || upem < 16 || upem > 16384) {
        return nullptr;
    }
    impl->upem = upem;
    impl->font = hb_font_create(impl->face);
    hb_font_set_scale(impl->font, static_cast<int>(upem), static_cast<int>(upem));
    return rcp<Font>(new Font(std::move(impl)));
}

rcp<Font> Factory::decodeFont(Span<const uint8_t> encodedBytes) { return rive::decodeFont(encodedBytes); }

} // namespace rive
