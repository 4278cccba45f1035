// Fonts through HarfBuzz: faces, variation instances, shaping and outlines.
#include "text/font_impl.hpp"
#include "text/glyph_outline.hpp"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>

namespace rive {

namespace {

// The draw callbacks below get their outline back from the untyped pointer that outline() passes
// to hb_font_get_glyph_shape, so that pointer has to be a GlyphOutline.
GlyphOutline& outlineOf(void* data) { return *static_cast<GlyphOutline*>(data); }

void moveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    outlineOf(data).moveTo({x, y});
}
void lineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    outlineOf(data).lineTo({x, y});
}
void quadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t* state, float cx, float cy, float x, float y, void*) {
    const Vec2D p0(state->current_x, state->current_y);
    const Vec2D c(cx, cy);
    const Vec2D p(x, y);
    // GlyphOutline takes cubics but no quadratics, so the curve is raised to the equal cubic: each
    // control point lies two thirds of the way from its end point to c. On one axis, 0 via 30 to
    // 60 gives controls 20 and 40. It counts as three points towards the outline's bound.
    outlineOf(data).cubicTo(p0 + (c - p0) * (2.0f / 3.0f), p + (c - p) * (2.0f / 3.0f), p);
}
void cubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
             float y, void*) {
    outlineOf(data).cubicTo({c1x, c1y}, {c2x, c2y}, {x, y});
}
void closePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) { outlineOf(data).close(); }

hb_draw_funcs_t* drawFuncs() {
    // Built on first use and then shared by every instance. The language guards the initialisation
    // of a static local, and the table is made immutable before it is handed out.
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

// One face at one set of axis coordinates. Its hb_font_t is created in the constructor and
// released in the destructor, and the metrics are read once at construction.
class HarfBuzzInstance final : public FontInstance {
public:
    HarfBuzzInstance(hb_face_t* face, const FontAxes& axes, unsigned upem) : FontInstance(upem) {
        // A font of its own, not a sub-font: outlines of a sub-font would
        // come from its parent at the parent's (default) coordinates.
        m_font = hb_font_create(face);
        // With the scale equal to the units per em, HarfBuzz reports positions and outlines in
        // font units. Callers bring them to text size by multiplying by size / upem, as
        // shapeSegment does.
        hb_font_set_scale(m_font, static_cast<int>(upem), static_cast<int>(upem));
        if (!axes.empty()) {
            std::vector<hb_variation_t> variations;
            for (const auto& [tag, value] : axes) {
                // A NaN or infinite value is left out, which leaves that axis at its default.
                if (std::isfinite(value)) {
                    variations.push_back({tag, value});
                }
            }
            // The coordinates have to be set before the metrics are read below, because extents,
            // cap height and x-height can vary with them.
            hb_font_set_variations(m_font, variations.data(), static_cast<unsigned>(variations.size()));
        }
        hb_font_extents_t extents{};
        float ascent = 0.0f;
        float descent = 0.0f;
        if (hb_font_get_h_extents(m_font, &extents)) {
            ascent = static_cast<float>(extents.ascender);
            // HarfBuzz gives the descender as a negative number below the baseline. The sign is
            // turned so that descent is a positive distance: -200 becomes 200.
            descent = -static_cast<float>(extents.descender);
        }
        hb_position_t capHeight = 0;
        hb_position_t xHeight = 0;
        // A font that lacks the metric reports 0, here and for the x-height.
        if (!hb_ot_metrics_get_position(m_font, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)) {
            capHeight = 0;
        }
        if (!hb_ot_metrics_get_position(m_font, HB_OT_METRICS_TAG_X_HEIGHT, &xHeight)) {
            xHeight = 0;
        }
        setMetrics(ascent, descent, static_cast<float>(capHeight), static_cast<float>(xHeight));
    }
    ~HarfBuzzInstance() override { hb_font_destroy(m_font); }

    bool hasGlyph(uint32_t codepoint) const override {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(m_font, codepoint, &glyph) != 0;
    }

    void shape(const std::vector<uint32_t>& text, uint32_t start, uint32_t end, bool rightToLeft,
               const FontFeatures& features, std::vector<FontGlyph>& out) const override {
        hb_buffer_t* buffer = hb_buffer_create();
        // The whole paragraph goes in as context while start to end is what gets shaped, so
        // letters can join correctly across a segment's edge. Clusters therefore count from the
        // start of text: shaping 5 to 8 gives clusters from 5 to 7.
        hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(text.size()), start, static_cast<int>(end - start));
        hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        // This fills in what is still unset, such as the script. It comes after the direction is
        // set, so the direction from the bidi level stands.
        hb_buffer_guess_segment_properties(buffer);
        std::vector<hb_feature_t> hbFeatures;
        for (const auto& [tag, value] : features) {
            hbFeatures.push_back({tag, value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
        }
        hb_shape(m_font, buffer, hbFeatures.data(), static_cast<unsigned>(hbFeatures.size()));
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        out.reserve(out.size() + count);
        // HarfBuzz returns glyphs from left to right as displayed, so for right-to-left text the
        // clusters run downwards. The infos and positions belong to the buffer and are copied out
        // before it is destroyed.
        for (unsigned i = 0; i < count; ++i) {
            FontGlyph g;
            g.glyph = infos[i].codepoint;
            g.cluster = infos[i].cluster;
            g.advance = static_cast<float>(positions[i].x_advance);
            g.dx = static_cast<float>(positions[i].x_offset);
            g.dy = static_cast<float>(positions[i].y_offset);
            out.push_back(g);
        }
        hb_buffer_destroy(buffer);
    }

protected:
    // The result is in font units with y pointing up. It is empty for a glyph that draws nothing
    // and for one that went past the point bound.
    RawPath outline(uint32_t glyph) const override {
        GlyphOutline path;
        hb_font_get_glyph_shape(m_font, glyph, drawFuncs(), &path);
        return path.take();
    }

private:
    hb_font_t* m_font = nullptr;
};

// Owns the font data and the HarfBuzz objects that read it. The blob refers to bytes without
// copying, so bytes must not be changed or resized once the blob exists.
struct HarfBuzzFont final : Font::Impl {
    ~HarfBuzzFont() override {
        // The cached instances go first, then the face, then the blob it reads. The bytes member
        // is freed after this body has run.
        m_instances.clear();
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }

    float axisDefault(uint32_t tag) const override {
        hb_ot_var_axis_info_t info{};
        if (hb_ot_var_find_axis_info(face, tag, &info) == 0) {
            // NAN means the font has no such axis. Zero could not say so, since it is a valid
            // default; callers have to test with isnan because NAN equals nothing.
            return NAN;
        }
        return info.default_value;
    }

    std::shared_ptr<FontInstance> makeInstance(const FontAxes& axes) override {
        return std::make_shared<HarfBuzzInstance>(face, axes, upem);
    }

    std::vector<uint8_t> bytes;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    unsigned upem = 1000;
};

} // namespace

rcp<Font> decodeFont(Span<const uint8_t> bytes) {
    // The upper limit of 1 GiB also keeps the size within the unsigned length HarfBuzz takes.
    if (bytes.size() < 12 || bytes.size() > (1u << 30)) {
        return nullptr;
    }
    auto impl = std::make_unique<HarfBuzzFont>();
    // The caller's span need not outlive this call, so the data is copied before the blob is
    // pointed at it.
    impl->bytes.assign(bytes.begin(), bytes.end());
    impl->blob = hb_blob_create(reinterpret_cast<const char*>(impl->bytes.data()),
                                static_cast<unsigned>(impl->bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    // Index 0 picks the first face when the data is a font collection.
    impl->face = hb_face_create(impl->blob, 0);
    // A face HarfBuzz could not read has no glyphs: the font is missing.
    const unsigned upem = hb_face_get_upem(impl->face);
    // Returning here destroys impl, which releases the face and blob. The range check also keeps
    // later divisions by the units per em away from zero.
    if (hb_face_get_glyph_count(impl->face) == 0 || upem < 16 || upem > 16384) {
        return nullptr;
    }
    impl->upem = upem;
    return rcp<Font>(new Font(std::move(impl)));
}

} // namespace rive
