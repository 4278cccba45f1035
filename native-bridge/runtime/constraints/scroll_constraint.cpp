// Scrolling: a ScrollConstraint sits on a content layout inside a viewport
// layout (the content's parent) and moves the content by its offset, which
// the scroll keeps current (measured each update before transforms, see
// scroll_constraint_state.cpp); an infinite scroll wraps by the content's
// length, so its content repeats (component lists place their items on the
// repeats, artboard_scene_scroll.cpp).
#include "constraints/constraint_solver.hpp"

#include "rive/constraints/scroll_constraint.hpp"
#include "rive/container_component.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// An infinite scroll's offset within one length of its content: (-length, 0].
float wrapped(float offset, float length) {
    if (!(length > 0.0f) || !std::isfinite(offset)) {
        return std::isfinite(offset) ? offset : 0.0f;
    }
    float w = std::fmod(offset, length);
    if (w > 0.0f) {
        w -= length;
    }
    return w;
}
} // namespace

void scrollConstraint(const Constraint& constraint, uint32_t id, ConstraintHost& host) {
    const auto& scroll = *constraint.as<ScrollConstraint>();
    if (!scroll.hasMetrics()) {
        return; // not measured: no layout to scroll within
    }
    const Component* content = host.component(id);
    const Component* viewportComponent = content != nullptr ? content->parent() : nullptr;
    const uint32_t viewportId = viewportComponent != nullptr ? host.transformId(viewportComponent)
                                                             : static_cast<uint32_t>(-1);
    Vec2D contentSize, viewport;
    if (viewportId == static_cast<uint32_t>(-1) || !host.layoutSize(id, contentSize) ||
        !host.layoutSize(viewportId, viewport)) {
        return;
    }
    float x = scroll.scrollsAlong(ScrollConstraint::kAxisX) ? scroll.scrollOffsetX() : 0.0f;
    float y = scroll.scrollsAlong(ScrollConstraint::kAxisY) ? scroll.scrollOffsetY() : 0.0f;
    x = std::isfinite(x) ? x : 0.0f;
    y = std::isfinite(y) ? y : 0.0f;
    if (scroll.infinite()) {
        x = wrapped(x, contentSize.x);
        y = wrapped(y, contentSize.y);
    }
    if (x != 0.0f || y != 0.0f) {
        host.world(id) = host.world(id) * Mat2D::fromTranslate(x, y);
    }
}

} // namespace rive
