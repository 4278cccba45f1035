#pragma once

#include "rive/generated/constraints/scrolling/scroll_constraint_base.hpp"
#include "rive/math/vec2d.hpp"

#include <limits>
#include <vector>

namespace rive {

// How a scroll moves on after a release: a fling slows down by friction;
// clamped physics stops at the ends, elastic physics runs past them and
// springs back.
struct ScrollPhysicsSettings {
    bool elastic = false;
    float friction = 8.0f;
    float speedMultiplier = 1.0f;
    float elasticFactor = 0.66f;
};

// A scroll's geometry as the last update pass laid it out: the viewport's
// and the content's sizes and where each child of the content starts along
// x and y (content space, in child order).
struct ScrollMetrics {
    Vec2D viewport;
    Vec2D content;
    std::vector<float> startsX;
    std::vector<float> startsY;
};

// Sits on a content layout inside a viewport layout (the content's parent)
// and moves the content by its offset (scrollOffsetX/Y: negative moves the
// content up/left). The offset is the scroll's state: percent and index
// writes move it, and they are read back from it; dragging, flings, snapping
// and scroll bars move it too.
class ScrollConstraint : public ScrollConstraintBase {
public:
    static constexpr int kAxisX = 0;
    static constexpr int kAxisY = 1;
    // scrollPercentX/Y run from 0 to 1 over the scrollable range: a list
    // animated to 1 sits at its end.
    static constexpr float kWholeRange = 1.0f;

    // Takes the geometry of this update pass: applies pending percent and
    // index writes, keeps the offset within its range and the read-back
    // properties in step. Runs before the solver moves the content.
    void measured(const ScrollMetrics& metrics);
    bool hasMetrics() const { return m_hasMetrics; }
    const ScrollMetrics& metrics() const { return m_metrics; }
    // How far the content can move along an axis (0 when it fits).
    float range(int axis) const;
    // Whether the direction lets the content move along the axis.
    bool scrollsAlong(int axis) const { return movesAlong(directionValue(), axis); }
    // The same for any draggable direction (horizontal, vertical, all).
    static bool movesAlong(uint32_t direction, int axis) {
        return direction == 2 || direction == (axis == kAxisX ? 0u : 1u);
    }
    float offset(int axis) const { return axis == kAxisX ? scrollOffsetX() : scrollOffsetY(); }
    // Moves to a fraction (0..1) of the range along an axis, at once.
    void scrollToFraction(int axis, float fraction);

    // Pointer dragging, at points in the viewport's space; times in seconds.
    void pressed(Vec2D point);
    // True once the pointer moved past the threshold (the content follows).
    bool dragged(Vec2D point, float seconds);
    void released();
    void cancelPress();
    bool isPressed() const { return m_pressed; }
    bool isDragging() const { return m_dragging; }
    // A scroll bar or a drag holds the scroll (physics waits).
    void hold(bool value);

    // Runs the physics by a time step; true while the content moves.
    bool advanceScroll(float seconds);
    bool isMoving() const { return m_moving; }
    ScrollPhysicsSettings physics() const;

protected:
    void scrollPercentXChanged() override;
    void scrollPercentYChanged() override;
    void scrollIndexChanged() override;

private:
    float childStart(int axis, float index) const;
    float indexAt(int axis, float offset) const;
    float snapTarget(int axis, float rest) const;
    int indexAxis() const;
    void setOffset(int axis, float value);
    void syncReadBack();
    // Percent and index writes made while the content was held take effect
    // with the next update pass.
    void takeHeldWrites();

    ScrollMetrics m_metrics;
    bool m_hasMetrics = false;
    bool m_pendingPercentX = false;
    bool m_pendingPercentY = false;
    bool m_pendingIndex = false;
    Vec2D m_writtenPercent;
    float m_writtenIndex = 0.0f;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_held = false;
    Vec2D m_pressPoint;
    Vec2D m_pressOffset;
    Vec2D m_lastOffset;
    float m_lastTime = 0.0f;
    bool m_hasLastTime = false;
    Vec2D m_velocity;
    bool m_moving = false;
    // Snap targets of a fling (NaN: none).
    Vec2D m_target{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
};

} // namespace rive
