// A scroll constraint's own state: the offset it keeps, what percent and
// index writes make of it, dragging with velocity tracking, and the physics
// that moves the content after a release.
#include "rive/constraints/scroll_constraint.hpp"

#include "constraints/scroll_motion.hpp"
#include "rive/artboard.hpp"
#include "rive/file.hpp"
#include "rive/generated/constraints/scrolling/elastic_scroll_physics_base.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rive {

namespace {
constexpr uint32_t kHorizontal = 0;
constexpr uint32_t kElasticPhysics = 0; // physicsTypeValue: 0 elastic, 1 clamped
// Stands for no snap target and, in measured(), for no pending write. It has to be tested with
// isfinite, as NaN compares unequal even to itself.
constexpr float kNoTarget = std::numeric_limits<float>::quiet_NaN();

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
float along(Vec2D v, int axis) { return axis == ScrollConstraint::kAxisX ? v.x : v.y; }
void setAlong(Vec2D& v, int axis, float value) { (axis == ScrollConstraint::kAxisX ? v.x : v.y) = value; }
} // namespace

// Kept apart from the properties, which read back where the scroll is
// until the write takes effect.
void ScrollConstraint::scrollPercentXChanged() {
    m_pendingPercentX = true;
    m_writtenPercent.x = scrollPercentX();
}
void ScrollConstraint::scrollPercentYChanged() {
    m_pendingPercentY = true;
    m_writtenPercent.y = scrollPercentY();
}
void ScrollConstraint::scrollIndexChanged() {
    // An index write beats a percent write on the same axis whatever their order, since measured()
    // looks at the index last.
    m_pendingIndex = true;
    m_writtenIndex = scrollIndex();
}

// How far the content can travel: 500 of content in a viewport of 200 gives 300. Offsets are
// negative, from -range at the end to 0 at the start, and content shorter than the viewport has a
// range of 0.
float ScrollConstraint::range(int axis) const {
    return std::max(0.0f, finiteOr(along(m_metrics.content, axis) - along(m_metrics.viewport, axis), 0.0f));
}

// A scroll in any direction but horizontal counts its index along y.
int ScrollConstraint::indexAxis() const { return directionValue() == kHorizontal ? kAxisX : kAxisY; }

// Starts from the defaults of ScrollPhysicsSettings and replaces a number only by a finite one. A
// record that is not elastic leaves the defaults as they are.
ScrollPhysicsSettings ScrollConstraint::physics() const {
    ScrollPhysicsSettings settings;
    const Artboard* owner = artboard();
    const File* file = owner != nullptr ? owner->file() : nullptr;
    const Core* record = file != nullptr ? file->scrollPhysics(physicsId()) : nullptr;
    if (record == nullptr) {
        // Without a physics record the kind is the stored one.
        settings.elastic = physicsTypeValue() == kElasticPhysics;
    } else if (record->is<ElasticScrollPhysics>()) {
        const auto* elastic = record->as<ElasticScrollPhysics>();
        settings.elastic = true;
        settings.friction = finiteOr(elastic->friction(), settings.friction);
        settings.speedMultiplier = finiteOr(elastic->speedMultiplier(), settings.speedMultiplier);
        settings.elasticFactor = finiteOr(elastic->elasticFactor(), settings.elasticFactor);
    }
    return settings;
}

// Interpolates between neighbouring children: with starts 0, 100 and 250, index 1.5 gives 175. The
// index is clamped to the list, so 9 gives 250, and one that is not finite counts as 0.
float ScrollConstraint::childStart(int axis, float index) const {
    const std::vector<float>& starts = axis == kAxisX ? m_metrics.startsX : m_metrics.startsY;
    if (starts.empty()) {
        return 0.0f;
    }
    const float last = static_cast<float>(starts.size() - 1);
    index = std::max(0.0f, std::min(last, finiteOr(index, 0.0f)));
    const auto i = static_cast<size_t>(index);
    const float fraction = index - static_cast<float>(i);
    return i + 1 < starts.size() ? starts[i] + (starts[i + 1] - starts[i]) * fraction : starts[i];
}

// The inverse of childStart: with starts 0, 100 and 250, offset -175 lies halfway between the
// second and third child and gives 1.5. Positions before the first start give 0, those past the
// last start its whole index.
float ScrollConstraint::indexAt(int axis, float offsetValue) const {
    const std::vector<float>& starts = axis == kAxisX ? m_metrics.startsX : m_metrics.startsY;
    const float position = -offsetValue;
    size_t i = 0;
    while (i + 1 < starts.size() && starts[i + 1] <= position) {
        ++i;
    }
    if (starts.empty() || position <= starts[0]) {
        return 0.0f;
    }
    if (i + 1 >= starts.size() || starts[i + 1] <= starts[i]) {
        return static_cast<float>(i);
    }
    return static_cast<float>(i) + (position - starts[i]) / (starts[i + 1] - starts[i]);
}

// Picks the child start nearest to the offset where the content would come to rest; on a tie the
// earlier child stays. Without children the result is NaN, meaning no target.
float ScrollConstraint::snapTarget(int axis, float rest) const {
    const std::vector<float>& starts = axis == kAxisX ? m_metrics.startsX : m_metrics.startsY;
    const float lowest = -range(axis);
    const float period = along(m_metrics.content, axis);
    float best = kNoTarget;
    for (float start : starts) {
        float candidate = -start;
        if (infinite() && period > 0.0f) {
            // Moves the candidate by whole content lengths to the repeat closest to rest: start
            // 100, length 300 and rest -650 round 1.83 to 2 and give -700.
            candidate -= std::round((rest - candidate) / -period) * period;
        } else {
            // A child too near the end to reach the viewport's start offers the end itself as its
            // target.
            candidate = std::max(lowest, std::min(0.0f, candidate));
        }
        if (!std::isfinite(best) || std::fabs(candidate - rest) < std::fabs(best - rest)) {
            best = candidate;
        }
    }
    return best;
}

void ScrollConstraint::setOffset(int axis, float value) {
    if (axis == kAxisX) {
        scrollOffsetX(value);
    } else {
        scrollOffsetY(value);
    }
}

// The order matters: pending writes become offsets while the old metrics are still in place, then
// the new metrics are stored, and the offsets are brought into the new range before the read-back
// values are refreshed.
void ScrollConstraint::measured(const ScrollMetrics& metrics) {
    const bool first = !m_hasMetrics;
    // A pointer or scroll bar holding the content keeps it where the hand
    // has it: percent and index writes made meanwhile wait for the release
    // (the last of them counts).
    const bool handHeld = m_pressed || m_held;
    // Percent and index writes are offsets in the geometry known when they
    // take effect, the last pass's: content that grows in this pass moves a
    // list written to its end there on the next write.
    Vec2D written(kNoTarget, kNoTarget);
    for (int axis : {kAxisX, kAxisY}) {
        // The first pass has no earlier geometry to convert a write with; it reads the percent
        // from the property further down instead.
        if (first || handHeld || !scrollsAlong(axis)) {
            continue;
        }
        if (axis == kAxisX ? m_pendingPercentX : m_pendingPercentY) {
            const float percent = along(m_writtenPercent, axis);
            // Scrolling forward makes the offset negative, so half of kWholeRange over a range of
            // 300 gives -150.
            setAlong(written, axis, -finiteOr(percent, 0.0f) / kWholeRange * range(axis));
        }
        if (m_pendingIndex && axis == indexAxis()) {
            setAlong(written, axis, -childStart(axis, m_writtenIndex));
        }
    }
    m_metrics = metrics;
    m_hasMetrics = true;
    // An elastic drag or fling may hold the content past an end.
    const bool overscroll = (m_dragging || m_moving) && physics().elastic;
    for (int axis : {kAxisX, kAxisY}) {
        if (!scrollsAlong(axis)) {
            continue;
        }
        const float span = range(axis);
        float value = finiteOr(offset(axis), 0.0f);
        if (first) {
            // As saved, the pixel and percent offsets add up.
            const float percent = axis == kAxisX ? scrollPercentX() : scrollPercentY();
            // A saved offset of -20 with half of kWholeRange over a range of 300 starts at -170,
            // before the clamp.
            value -= finiteOr(percent, 0.0f) / kWholeRange * span;
        }
        const bool moved = std::isfinite(along(written, axis));
        if (moved) {
            value = along(written, axis);
        }
        // Content that became shorter would otherwise stay scrolled past its new end. An infinite
        // scroll has no ends, so its offset is left to grow.
        if (!infinite() && !overscroll) {
            value = std::max(-span, std::min(0.0f, value));
        }
        (axis == kAxisX ? m_ScrollOffsetX : m_ScrollOffsetY) = value;
        if (moved) {
            // An explicit move ends a fling along the axis.
            setAlong(m_velocity, axis, 0.0f);
        }
    }
    // Writes that wait for a hand to let go stay pending here, and takeHeldWrites() asks for the
    // update that applies them.
    if (first || !handHeld) {
        m_pendingPercentX = m_pendingPercentY = m_pendingIndex = false;
    }
    syncReadBack();
}

// Assigns the fields themselves, so the values reported back do not run through the change
// handlers and count as new writes. The percent is not clamped: an elastic overscroll reads below
// 0 or above kWholeRange.
void ScrollConstraint::syncReadBack() {
    for (int axis : {kAxisX, kAxisY}) {
        const float span = range(axis);
        const float fraction = span > 0.0f ? -offset(axis) / span : 0.0f;
        (axis == kAxisX ? m_ScrollPercentX : m_ScrollPercentY) = fraction * kWholeRange;
    }
    m_ScrollIndex = indexAt(indexAxis(), offset(indexAxis()));
    m_VelocityX = m_velocity.x;
    m_VelocityY = m_velocity.y;
    m_ScrollActive = m_dragging || m_moving || m_held;
    m_ComputedContentWidth = m_metrics.content.x;
    m_ComputedContentHeight = m_metrics.content.y;
}

// Jumps there at once, 0.25 of a range of 300 being offset -75, and ends a fling on both axes, not
// just on the one it sets.
void ScrollConstraint::scrollToFraction(int axis, float fraction) {
    if (!scrollsAlong(axis)) {
        return;
    }
    fraction = std::max(0.0f, std::min(1.0f, finiteOr(fraction, 0.0f)));
    m_moving = false;
    m_velocity = Vec2D();
    setOffset(axis, -fraction * range(axis));
}

// Taking hold ends a fling for good; letting go does not resume it. Either change marks dirt, so
// that scroll activity is reported anew and writes that waited can take effect.
void ScrollConstraint::hold(bool value) {
    if (value) {
        m_moving = false;
        m_velocity = Vec2D();
    }
    if (m_held != value) {
        m_held = value;
        addDirt(ComponentDirt::Other);
    }
}

void ScrollConstraint::pressed(Vec2D point) {
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = point;
    // Drags are worked out from this offset and the press point, not from the last move, so
    // skipped or repeated moves do not add up to an error.
    m_pressOffset = Vec2D(scrollOffsetX(), scrollOffsetY());
    m_lastOffset = m_pressOffset;
    m_hasLastTime = false;
    // A press catches a fling.
    m_moving = false;
    m_velocity = Vec2D();
    m_target = Vec2D(kNoTarget, kNoTarget);
}

// Returns false until the pointer has gone further than the threshold. Movement across an axis
// that does not scroll is left out, so a sideways move cannot start dragging a vertical scroll.
bool ScrollConstraint::dragged(Vec2D point, float seconds) {
    if (!m_pressed) {
        return false;
    }
    Vec2D delta = point - m_pressPoint;
    if (!scrollsAlong(kAxisX)) {
        delta.x = 0.0f;
    }
    if (!scrollsAlong(kAxisY)) {
        delta.y = 0.0f;
    }
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    if (!std::isfinite(distance)) {
        return false;
    }
    if (!m_dragging) {
        if (distance == 0.0f || distance <= std::max(0.0f, finiteOr(threshold(), 0.0f))) {
            return false;
        }
        m_dragging = true;
        addDirt(ComponentDirt::Other);
    }
    const float multiplier = finiteOr(dragMultiplier(), 1.0f);
    const ScrollPhysicsSettings settings = physics();
    Vec2D next = m_pressOffset;
    for (int axis : {kAxisX, kAxisY}) {
        if (!scrollsAlong(axis)) {
            continue;
        }
        // Counts the whole way since the press, including the part below the threshold: from -100,
        // a move of 30 with multiplier 2 gives -40.
        float value = along(m_pressOffset, axis) + along(delta, axis) * multiplier;
        if (!infinite()) {
            const float lowest = -range(axis);
            value = settings.elastic ? rubberBand(value, lowest, along(m_metrics.viewport, axis), settings.elasticFactor)
                                     : std::max(lowest, std::min(0.0f, value));
        }
        setAlong(next, axis, value);
    }
    // The first move has no earlier time to measure against, so it starts at zero velocity. Later
    // ones use the last step alone: from -40 to -50 in 0.02 seconds is -500. A time that has not
    // advanced keeps the former velocity and avoids a division by zero.
    if (!m_hasLastTime) {
        m_velocity = Vec2D();
    } else if (seconds > m_lastTime) {
        const float dt = seconds - m_lastTime;
        m_velocity = Vec2D((next.x - m_lastOffset.x) / dt, (next.y - m_lastOffset.y) / dt);
    }
    m_hasLastTime = std::isfinite(seconds);
    m_lastTime = seconds;
    m_lastOffset = next;
    scrollOffsetX(next.x);
    scrollOffsetY(next.y);
    return true;
}

// Ends the press without starting a fling, unlike released().
void ScrollConstraint::cancelPress() {
    m_pressed = false;
    m_dragging = false;
    takeHeldWrites();
}

void ScrollConstraint::takeHeldWrites() {
    if (m_pendingPercentX || m_pendingPercentY || m_pendingIndex) {
        addDirt(ComponentDirt::Other);
    }
}

void ScrollConstraint::released() {
    if (!m_pressed) {
        return;
    }
    // Cleared even when no drag began; while it is set, advanceScroll() does nothing and
    // measured() holds writes back.
    m_pressed = false;
    takeHeldWrites();
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    const ScrollPhysicsSettings settings = physics();
    const float speed = finiteOr(settings.speedMultiplier, 1.0f);
    for (int axis : {kAxisX, kAxisY}) {
        float v = scrollsAlong(axis) ? finiteOr(along(m_velocity, axis) * speed, 0.0f) : 0.0f;
        // Capped before the resting place is estimated, so that the snap target fits the velocity
        // the fling really starts with.
        v = std::max(-kMaxScrollVelocity, std::min(kMaxScrollVelocity, v));
        setAlong(m_velocity, axis, v);
        const ScrollAxisMotion motion{offset(axis), v};
        setAlong(m_target, axis, snap() && scrollsAlong(axis) ? snapTarget(axis, flingRest(motion, settings)) : kNoTarget);
    }
    // Set whatever the velocity is, so content let go at a standstill still gets steps, for
    // instance towards a snap target.
    m_moving = true;
    addDirt(ComponentDirt::Other);
}

// Returns true on the step that ends the motion too, as it may still have changed the offset;
// false means nothing was done.
bool ScrollConstraint::advanceScroll(float seconds) {
    if (!m_moving || m_pressed || m_held || !m_hasMetrics) {
        return false;
    }
    const ScrollPhysicsSettings settings = physics();
    bool moving = false;
    for (int axis : {kAxisX, kAxisY}) {
        if (!scrollsAlong(axis)) {
            continue;
        }
        ScrollAxisMotion motion{offset(axis), along(m_velocity, axis)};
        // The call stands before the || so that the second axis is stepped even when the first is
        // still moving.
        moving = stepScrollAxis(motion, -range(axis), along(m_target, axis), along(m_metrics.viewport, axis), settings,
                                infinite(), seconds) ||
                 moving;
        setAlong(m_velocity, axis, motion.velocity);
        setOffset(axis, motion.offset);
    }
    // The fling is over only when no scrolling axis moves any more. The dirt asks for an update,
    // in which syncReadBack() reports the scroll as inactive.
    if (!moving) {
        m_moving = false;
        m_velocity = Vec2D();
        addDirt(ComponentDirt::Other);
    }
    return true;
}

} // namespace rive
