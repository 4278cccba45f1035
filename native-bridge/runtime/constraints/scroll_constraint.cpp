// Scrolling: a ScrollConstraint sits on a content layout inside a viewport
// layout (the content's parent) and moves the content by the scroll offset.
// The offset is the pixel offset (scrollOffsetX/Y, negative moves the
// content up/left) plus the percent offset (scrollPercentX/Y, 0..1 of the
// scrollable range); it is kept within the range unless the scroll is
// infinite.
#include "constraints/constraint_solver.hpp"

#include "rive/container_component.hpp"
#include "rive/generated/constraints/scrolling/scroll_constraint_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
constexpr uint32_t kHorizontal = 0;
constexpr uint32_t kVertical = 1;
constexpr uint32_t kAll = 2;

float axisOffset(float pixels, float percent, float range, bool infinite) {
    float offset = (std::isfinite(pixels) ? pixels : 0.0f) - (std::isfinite(percent) ? percent : 0.0f) * range;
    if (!infinite) {
        offset = std::min(0.0f, std::max(-range, offset));
    }
    return std::isfinite(offset) ? offset : 0.0f;
}
} // namespace

void scrollConstraint(const Constraint& constraint, uint32_t id, ConstraintHost& host) {
    const auto& scroll = *constraint.as<ScrollConstraint>();
    const Component* content = host.component(id);
    const Component* viewportComponent = content != nullptr ? content->parent() : nullptr;
    const uint32_t viewportId = viewportComponent != nullptr ? host.transformId(viewportComponent)
                                                             : static_cast<uint32_t>(-1);
    Vec2D contentSize, viewport;
    if (viewportId == static_cast<uint32_t>(-1) || !host.layoutSize(id, contentSize) ||
        !host.layoutSize(viewportId, viewport)) {
        return;
    }
    const uint32_t direction = scroll.directionValue();
    float x = 0.0f, y = 0.0f;
    if (direction == kHorizontal || direction == kAll) {
        x = axisOffset(scroll.scrollOffsetX(), scroll.scrollPercentX(), std::max(0.0f, contentSize.x - viewport.x),
                       scroll.infinite());
    }
    if (direction == kVertical || direction == kAll) {
        y = axisOffset(scroll.scrollOffsetY(), scroll.scrollPercentY(), std::max(0.0f, contentSize.y - viewport.y),
                       scroll.infinite());
    }
    if (x != 0.0f || y != 0.0f) {
        host.world(id) = host.world(id) * Mat2D::fromTranslate(x, y);
    }
}

} // namespace rive
