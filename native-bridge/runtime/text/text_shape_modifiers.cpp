/*
 * Lays a text out again when its modifier groups vary font axes. Coverage is measured on the
 * layout already in the frame, covered codepoints get derived styles with blended axes, and the
 * runs are then shaped with those styles. The style list and baseOf grow in step, which lets the
 * new glyphs be mapped back to the original styles at the end. frame.layout must be filled
 * beforehand, and per-glyph data computed from it no longer fits once it is replaced.
 */
#include "text/text_shape_modifiers.hpp"

#include "rive/generated/text/text_modifier_group_base.hpp"
#include "rive/generated/text/text_variation_modifier_base.hpp"
#include "rive/text/text.hpp"
#include "text/text_modifiers.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Coverage steps a modified glyph's axes snap to: each step is a font
// instance of its own, so this bounds how many one text can make.
constexpr float kCoverageSteps = 32.0f;

// Also the largest index, so a codepoint that has no style fails the bounds check against
// styles.size().
constexpr uint32_t kUnmodified = static_cast<uint32_t>(-1);

// A value set in the style wins over the font's default. NAN marks an axis without a starting
// value, which the caller leaves out.
float axisValueOf(const TextStyleRecord& style, uint32_t tag) {
    for (const auto& [axisTag, value] : style.axes) {
        if (axisTag == tag) {
            return value;
        }
    }
    return style.font != nullptr ? style.font->axisDefault(tag) : NAN;
}

// The index of a style equal to base with the axes set, added when new.
uint32_t derivedStyle(std::vector<TextStyleRecord>& styles, std::vector<uint32_t>& baseOf, uint32_t base,
                      const std::vector<std::pair<uint32_t, float>>& axes) {
    TextStyleRecord varied = styles[base];
    // Not a structured binding: C++17 lambdas cannot capture one (Clang
    // refuses it).
    for (const std::pair<uint32_t, float>& axis : axes) {
        const uint32_t tag = axis.first;
        // Overwrites a tag already present, so deriving from a derived style does not list the
        // axis twice.
        auto at = std::find_if(varied.axes.begin(), varied.axes.end(), [&](const auto& a) { return a.first == tag; });
        if (at != varied.axes.end()) {
            at->second = axis.second;
        } else {
            varied.axes.emplace_back(tag, axis.second);
        }
    }
    for (uint32_t s = 0; s < styles.size(); ++s) {
        // Reuse needs exactly equal axes in the same order, which the snapped coverage makes
        // likely. Comparing baseOf as well keeps apart styles that differ in font or size but
        // share axes.
        if (baseOf[s] == baseOf[base] && styles[s].axes == varied.axes) {
            return s;
        }
    }
    styles.push_back(std::move(varied));
    // Stores the original style, not base, which may itself be derived: if 3 came from 0 and 4
    // comes from 3, both map to 0.
    baseOf.push_back(baseOf[base]);
    return static_cast<uint32_t>(styles.size() - 1);
}
} // namespace

void applyShapeModifiers(const Text& text, TextFrame& frame, const ParagraphFormat& paragraph) {
    const size_t codepoints = frame.layout.codepointCount;
    // A copy, so derived styles do not enter the frame's content.
    std::vector<TextStyleRecord> styles = frame.content.styles;
    std::vector<uint32_t> baseOf(styles.size());
    for (uint32_t s = 0; s < baseOf.size(); ++s) {
        baseOf[s] = s;
    }
    std::vector<uint32_t> styleOf(codepoints, kUnmodified);
    // The style each codepoint is drawn with today: its run's.
    std::vector<uint32_t> runStyle(codepoints, kUnmodified);
    for (const PlacedGlyph& glyph : frame.layout.glyphs) {
        if (glyph.textIndex < codepoints) {
            runStyle[glyph.textIndex] = glyph.style;
        }
    }
    bool modified = false;
    for (Component* child : text.children()) {
        if (!child->is<TextModifierGroup>()) {
            continue;
        }
        const auto* group = child->as<TextModifierGroup>();
        std::vector<std::pair<uint32_t, float>> targets;
        for (Component* modifier : group->children()) {
            if (modifier->is<TextVariationModifier>()) {
                targets.emplace_back(modifier->as<TextVariationModifier>()->axisTag(),
                                     modifier->as<TextVariationModifier>()->axisValue());
            }
        }
        if (targets.empty()) {
            continue;
        }
        // Later groups are also measured on the old layout, since it is replaced after the loop;
        // one group's axes cannot shift another's units.
        const std::vector<float> coverage = groupCoverage(text, frame, *group);
        // Reset per group. A codepoint with several glyphs would otherwise be blended repeatedly:
        // 400 towards 800 at 0.5 would reach 600, then 700.
        std::vector<bool> done(codepoints, false);
        for (size_t g = 0; g < frame.layout.glyphs.size(); ++g) {
            const PlacedGlyph& glyph = frame.layout.glyphs[g];
            const size_t index = glyph.textIndex;
            if (index >= codepoints || done[index] || !std::isfinite(coverage[g]) || coverage[g] == 0.0f) {
                continue;
            }
            done[index] = true;
            // Groups build on each other: if one brought the axis to 600, the next blends from
            // 600, not from the run's value.
            const uint32_t current = styleOf[index] != kUnmodified ? styleOf[index] : runStyle[index];
            if (current >= styles.size() || styles[current].font == nullptr) {
                continue;
            }
            // Coverage 0.34 becomes 11/32, so an axis going from 400 to 800 lands on 537.5.
            // Coverage under 1/64 snaps to 0 and keeps the starting value.
            const float t = std::round(coverage[g] * kCoverageSteps) / kCoverageSteps;
            std::vector<std::pair<uint32_t, float>> axes;
            for (const auto& [tag, value] : targets) {
                const float from = axisValueOf(styles[current], tag);
                if (std::isfinite(from) && std::isfinite(value)) {
                    axes.emplace_back(tag, from + (value - from) * t);
                }
            }
            if (!axes.empty()) {
                styleOf[index] = derivedStyle(styles, baseOf, current, axes);
                modified = true;
            }
        }
    }
    // Keeps the existing layout and avoids a second shaping when no codepoint got a derived style.
    if (!modified) {
        return;
    }
    ParagraphFormat shaped = paragraph;
    shaped.codepointStyles = &styleOf;
    frame.layout = layoutText(styles, frame.content.runs, shaped);
    // Modified glyphs paint with the style they came from.
    for (PlacedGlyph& glyph : frame.layout.glyphs) {
        // The new glyphs index the local style list, which ends with this call; mapping back makes
        // the index valid for frame.content.styles again.
        if (glyph.style < baseOf.size()) {
            glyph.style = baseOf[glyph.style];
        }
    }
}

} // namespace rive
