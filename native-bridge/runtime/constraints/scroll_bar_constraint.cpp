// Scroll bars: a ScrollBarConstraint sits on a thumb layout inside a track
// layout (the thumb's parent). The thumb travels the track's length less its
// own as the scroll goes from start to end; a bar that sizes itself gives
// its thumb the share of the track that the view has of the content, and
// the artboard lays the thumb out at that length (so its corners and
// content keep their size).
#include "constraints/constraint_solver.hpp"

#include "rive/artboard.hpp"
#include "rive/constraints/scroll_constraint.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/constraints/scrolling/scroll_bar_constraint_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
float along(Vec2D v, int axis) { return axis == ScrollConstraint::kAxisX ? v.x : v.y; }
} // namespace

ScrollConstraint* scrollOfBar(const ScrollBarConstraint& bar) {
    const Artboard* artboard = bar.artboard();
    Core* target = artboard != nullptr ? artboard->resolve(bar.scrollConstraintId()) : nullptr;
    return target != nullptr && target->is<ScrollConstraint>() ? target->as<ScrollConstraint>() : nullptr;
}

bool scrollBarAutoLength(const ScrollBarConstraint& bar, Vec2D track, int axis, float& length) {
    const ScrollConstraint* scroll = bar.autoSize() ? scrollOfBar(bar) : nullptr;
    if (scroll == nullptr || !scroll->hasMetrics() || !ScrollConstraint::movesAlong(bar.directionValue(), axis)) {
        return false;
    }
    const float content = along(scroll->metrics().content, axis);
    if (!(content > 0.0f)) {
        return false;
    }
    const float trackLength = std::max(0.0f, along(track, axis));
    length = trackLength * std::min(1.0f, std::max(0.0f, along(scroll->metrics().viewport, axis) / content));
    return std::isfinite(length);
}

bool scrollBarGeometry(const ScrollBarConstraint& bar, Vec2D thumb, Vec2D track, int axis, float& length,
                       float& position) {
    const ScrollConstraint* scroll = scrollOfBar(bar);
    if (scroll == nullptr || !scroll->hasMetrics() || !ScrollConstraint::movesAlong(bar.directionValue(), axis)) {
        return false;
    }
    const float trackLength = std::max(0.0f, along(track, axis));
    if (!scrollBarAutoLength(bar, track, axis, length)) {
        length = along(thumb, axis);
    }
    const float span = scroll->range(axis);
    const float fraction = span > 0.0f ? std::max(0.0f, std::min(1.0f, -scroll->offset(axis) / span)) : 0.0f;
    position = std::max(0.0f, trackLength - length) * fraction;
    return std::isfinite(length) && std::isfinite(position);
}

void scrollBarConstraint(const Constraint& constraint, uint32_t id, ConstraintHost& host) {
    const auto& bar = *constraint.as<ScrollBarConstraint>();
    const Component* thumb = host.component(id);
    const Component* trackComponent = thumb != nullptr ? thumb->parent() : nullptr;
    const uint32_t trackId = trackComponent != nullptr ? host.transformId(trackComponent) : static_cast<uint32_t>(-1);
    Vec2D thumbSize, track;
    if (trackId == static_cast<uint32_t>(-1) || !host.layoutSize(id, thumbSize) || !host.layoutSize(trackId, track)) {
        return;
    }
    Vec2D move;
    for (int axis : {ScrollConstraint::kAxisX, ScrollConstraint::kAxisY}) {
        float length = 0.0f, position = 0.0f;
        if (scrollBarGeometry(bar, thumbSize, track, axis, length, position)) {
            (axis == ScrollConstraint::kAxisX ? move.x : move.y) = position;
        }
    }
    if (move != Vec2D()) {
        host.world(id) = host.world(id) * Mat2D::fromTranslate(move.x, move.y);
    }
}

} // namespace rive
