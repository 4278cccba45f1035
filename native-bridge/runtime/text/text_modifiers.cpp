/*
 * Works out one transform and one opacity factor per placed glyph from the modifier groups among a
 * text's children. modifyGlyphs asks groupCoverage for a weight per glyph; that numbers the glyphs
 * in units with unitsOf, turns a unit's position into a weight with rangeCoverage and folds the
 * group's ranges together in child order. The vectors passed between these steps run parallel to
 * frame.layout.glyphs, so a result fits just the layout it was computed from.
 */
#include "text/text_modifiers.hpp"

#include "rive/animation/interpolator.hpp"
#include "rive/artboard.hpp"
#include "rive/generated/animation/cubic_interpolator_component_base.hpp"
#include "rive/generated/text/text_modifier_group_base.hpp"
#include "rive/generated/text/text_modifier_range_base.hpp"
#include "rive/text/text.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
namespace ModifierFlags {
// Bits of the group's modifierFlags. A property whose bit is clear is ignored whatever value the
// group holds. origin and invertOpacity do nothing alone: they alter how the transform bits and
// the opacity bit apply.
constexpr uint32_t origin = 1u << 0;
constexpr uint32_t opacity = 1u << 1;
constexpr uint32_t translation = 1u << 2;
constexpr uint32_t rotation = 1u << 3;
constexpr uint32_t scale = 1u << 4;
constexpr uint32_t invertOpacity = 1u << 5;
} // namespace ModifierFlags

enum class RangeUnits : uint32_t { characters = 0, charactersExcludingSpaces = 1, words = 2, lines = 3 };
// A mode value outside this list is folded as add.
enum class RangeMode : uint32_t { add = 0, subtract = 1, multiply = 2, min = 3, max = 4, difference = 5 };

// Unit index of each glyph for the range's units (-1: not counted), and the
// number of units.
size_t unitsOf(const TextFrame& frame, RangeUnits units, int runFilter, std::vector<int>& out) {
    const auto& glyphs = frame.layout.glyphs;
    out.assign(glyphs.size(), -1);
    std::vector<size_t> order(glyphs.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Glyphs are stored in visual order, but units count in text order, so they are numbered
    // through a sorted index. The stable sort keeps glyphs of one codepoint in their visual order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return glyphs[a].textIndex < glyphs[b].textIndex; });
    int count = 0;
    // Starts at a value beyond the layout's codepoint limit, so the first glyph counted opens a
    // unit.
    uint32_t lastIndex = static_cast<uint32_t>(-1);
    uint32_t lastLine = static_cast<uint32_t>(-1);
    bool inWord = false;
    for (size_t i : order) {
        const PlacedGlyph& g = glyphs[i];
        // Glyphs of other runs keep -1 and leave the counters alone, so numbering starts at 0
        // within the chosen run.
        if (runFilter >= 0 && g.run != static_cast<uint32_t>(runFilter)) {
            continue;
        }
        switch (units) {
            case RangeUnits::characters:
                // Glyphs that share a codepoint share its unit. Counting goes by glyphs, so a
                // codepoint without a glyph of its own takes no number.
                if (g.textIndex != lastIndex) {
                    ++count;
                }
                out[i] = count - 1;
                break;
            case RangeUnits::charactersExcludingSpaces:
                // Spaces stay at -1 and take no number: "to be" gives 0 1 -1 2 3 here, where plain
                // characters give 0 1 2 3 4.
                if (g.space) {
                    break;
                }
                if (g.textIndex != lastIndex) {
                    ++count;
                }
                out[i] = count - 1;
                break;
            case RangeUnits::words:
                if (g.space) {
                    inWord = false;
                    break;
                }
                // A word lasts until a space glyph; a change of line alone does not end it. "to
                // be" gives 0 0 -1 1 1, a count of 2.
                if (!inWord) {
                    ++count;
                    inWord = true;
                }
                out[i] = count - 1;
                break;
            case RangeUnits::lines:
                if (g.line != lastLine) {
                    ++count;
                    lastLine = g.line;
                }
                out[i] = count - 1;
                break;
        }
        lastIndex = g.textIndex;
    }
    return static_cast<size_t>(count);
}
} // namespace

float rangeCoverage(float position, float from, float to, float falloffFrom, float falloffTo, float strength,
                    bool clamp, const Core* interpolator) {
    // Swaps the ends alone: falloffFrom is still measured from the lower end afterwards.
    if (to < from) {
        std::swap(from, to);
    }
    float value = 0.0f;
    // Both ends are inclusive, and a position outside them gets 0 before strength is applied.
    if (position >= from && position <= to) {
        // The falloffs are fractions of the range's length. With ends 0 and 1 and falloffs 0.25
        // and 0.75, position 0.125 gives 0.5 on the way up and 0.9 gives 0.4 on the way down,
        // before easing.
        const float start = from + (to - from) * falloffFrom;
        const float end = from + (to - from) * falloffTo;
        // The division is sound because position is at least from, so a start above position is
        // also above from. Equal ends or a zero falloff skip this ramp.
        if (position < start) {
            value = (position - from) / (start - from);
        } else if (position > end) {
            value = end < to ? (to - position) / (to - end) : 1.0f;
        } else {
            value = 1.0f;
        }
        // The range's own curve shapes its ramps.
        value = interpolatorEase(interpolator, value);
    }
    // Strength scales the eased value, so it can push the result past 1 or below 0 when clamp is
    // off.
    value *= strength;
    if (clamp) {
        value = std::min(1.0f, std::max(0.0f, value));
    }
    return std::isfinite(value) ? value : 0.0f;
}

std::vector<float> groupCoverage(const Text& text, const TextFrame& frame, const TextModifierGroup& group) {
    const auto& glyphs = frame.layout.glyphs;
    const Artboard* artboard = text.artboard();
    std::vector<int> units;
    std::vector<float> coverage;
    coverage.assign(glyphs.size(), 0.0f);
    bool anyRange = false;
    for (Component* rangeChild : group.children()) {
        if (!rangeChild->is<TextModifierRange>()) {
            continue;
        }
        const auto* range = rangeChild->as<TextModifierRange>();
        // Stays null for linear ramps; if the range has several curve children, the last one wins.
        const Core* curve = nullptr;
        for (Component* rangeSetting : range->children()) {
            if (rangeSetting->is<CubicInterpolatorComponent>()) {
                curve = rangeSetting;
            }
        }
        // -1 means the whole text. It also stays so when the run id does not resolve to one of
        // this frame's runs, so such a range covers all runs, not none.
        int runFilter = -1;
        if (artboard != nullptr) {
            Core* run = artboard->resolve(range->runId());
            auto at = std::find(frame.content.runObjects.begin(), frame.content.runObjects.end(), run);
            if (run != nullptr && at != frame.content.runObjects.end()) {
                runFilter = static_cast<int>(at - frame.content.runObjects.begin());
            }
        }
        // Larger values are read as lines; uncapped, they would match no case in unitsOf and leave
        // the glyphs uncounted.
        const auto unitKind = static_cast<RangeUnits>(std::min<uint32_t>(range->unitsValue(), 3));
        const size_t count = unitsOf(frame, unitKind, runFilter, units);
        const bool byIndex = range->typeValue() == 1;
        for (size_t i = 0; i < glyphs.size(); ++i) {
            float c = 0.0f;
            if (units[i] >= 0 && count > 0) {
                // Takes the middle of the unit, so a range's end falls between units. Of four
                // units, unit 1 sits at 0.375, or at 1.5 by index; a range from 0 to 0.5 therefore
                // covers units 0 and 1 but not unit 2 at 0.625.
                const float position = byIndex ? static_cast<float>(units[i]) + 0.5f
                                               : (static_cast<float>(units[i]) + 0.5f) / static_cast<float>(count);
                // The offset shifts both ends together, so changing it slides the range along the
                // text without altering its length.
                c = rangeCoverage(position, range->modifyFrom() + range->offset(),
                                  range->modifyTo() + range->offset(), range->falloffFrom(), range->falloffTo(),
                                  range->strength(), range->clamp(), curve);
            }
            // Uncounted glyphs are folded too, with c at 0: a multiply range over words clears the
            // coverage of the spaces.
            float& total = coverage[i];
            switch (static_cast<RangeMode>(range->modeValue())) {
                case RangeMode::subtract: total -= c; break;
                // The first range's value is taken as it is, since the initial 0 would otherwise
                // hold a product at 0. After a range giving 0.75, a value of 0.5 makes 0.375 here,
                // 0.5 with min and 0.25 with difference.
                case RangeMode::multiply: total = anyRange ? total * c : c; break;
                case RangeMode::min: total = anyRange ? std::min(total, c) : c; break;
                case RangeMode::max: total = anyRange ? std::max(total, c) : c; break;
                case RangeMode::difference: total = std::fabs(total - c); break;
                default: total += c; break;
            }
        }
        // Set after the glyph loop, so the whole first range is folded as the first.
        anyRange = true;
    }
    // The sum is not limited: overlapping add ranges can exceed 1 and subtract can go below 0. A
    // group without ranges yields zeros and so changes nothing.
    return coverage;
}

std::vector<GlyphModification> modifyGlyphs(const Text& text, const TextFrame& frame) {
    const auto& glyphs = frame.layout.glyphs;
    std::vector<GlyphModification> mods(glyphs.size());
    for (Component* child : text.children()) {
        if (!child->is<TextModifierGroup>()) {
            continue;
        }
        const auto* group = child->as<TextModifierGroup>();
        const std::vector<float> coverage = groupCoverage(text, frame, *group);
        const uint32_t flags = group->modifierFlags();
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const float t = coverage[i];
            if (t == 0.0f) {
                continue;
            }
            const PlacedGlyph& g = glyphs[i];
            GlyphModification& mod = mods[i];
            if ((flags & ModifierFlags::opacity) != 0) {
                const float target = (flags & ModifierFlags::invertOpacity) != 0 ? 1.0f - group->opacity()
                                                                                   : group->opacity();
                // Blends from 1 towards the target by t, and groups multiply. Opacity 0.25 at t
                // 0.5 gives 0.625, or 0.875 when inverted. The floor matters for t above 1, where
                // the factor could turn negative.
                mod.opacity *= std::max(0.0f, 1.0f + (target - 1.0f) * t);
            }
            if ((flags & (ModifierFlags::translation | ModifierFlags::rotation | ModifierFlags::scale)) == 0) {
                continue;
            }
            // Around the glyph's own origin: its centre on the baseline, or
            // the group's origin within its advance and line.
            float ox = g.x + g.advance * 0.5f;
            float oy = g.y;
            if ((flags & ModifierFlags::origin) != 0 && g.line < frame.layout.lines.size()) {
                const TextLine& line = frame.layout.lines[g.line];
                // The origin is a fraction of the advance and of the line's height: 0.5 across
                // matches the default centre, while 0 and 1 down are the line's top and bottom.
                ox = g.x + g.advance * group->originX();
                oy = line.top + (line.bottom - line.top) * group->originY();
            }
            float tx = 0.0f, ty = 0.0f, rotation = 0.0f, sx = 1.0f, sy = 1.0f;
            if ((flags & ModifierFlags::translation) != 0) {
                tx = group->x() * t;
                ty = group->y() * t;
            }
            if ((flags & ModifierFlags::rotation) != 0) {
                rotation = group->rotation() * t;
            }
            if ((flags & ModifierFlags::scale) != 0) {
                // Scale blends from 1, not 0, so low coverage leaves the size nearly unchanged: a
                // scale of 3 at t 0.5 gives 2.
                sx = 1.0f + (group->scaleX() - 1.0f) * t;
                sy = 1.0f + (group->scaleY() - 1.0f) * t;
            }
            // Read from the right: the pivot goes to zero, scale and rotation act there, then it
            // moves to its place plus the offset. Without the first step the glyph would swing
            // around the layout's origin.
            const Mat2D local = Mat2D::compose(ox + tx, oy + ty, rotation, sx, sy) * Mat2D::fromTranslate(-ox, -oy);
            // A later group acts on the result of earlier ones, yet its pivot comes from the
            // glyph's unmodified place. Swapping the factors would change how groups combine.
            mod.transform = local * mod.transform;
        }
    }
    return mods;
}

} // namespace rive
