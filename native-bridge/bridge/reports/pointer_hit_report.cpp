/*
 * Builds a JSON report on what a pointer at a given point would hit in one state machine. The
 * request is written first; then the artboard is switched and the state machine activated on the
 * handle itself, so asking for a report can change what the handle plays. A step that fails closes
 * the object early with a status word. Otherwise the bounds, a grid scan around the point and one
 * entry per listener follow, and all listeners share one cache of shape tests.
 */
#include "reports/pointer_hit_report.hpp"

#include "rive_preview/core/json_stream.hpp"

#include "playback/playback.hpp"

#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/animation/state_machine_listener.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/shapes/shape_base.hpp"
#include "rive/math/vec2d.hpp"

#include <cstddef>
#include <map>
#include <utility>
#include <unordered_map>

namespace kelvara::bridge {

namespace {

// 100 / 10 gives 10 steps to each side, so the scan makes 21 x 21 = 441 hit tests over a square.
// The radius should stay a multiple of the step: 105 would still scan only to 100, yet be reported
// as 105.
constexpr int kScanRadius = 100;
constexpr int kScanStep = 10;
constexpr int kScanHalfSteps = kScanRadius / kScanStep;
// Levels 0 to 16 below a listener's target are searched for shapes.
constexpr int kShapeDepthLimit = 17;

using quorlin::rive_preview::JsonStream;
using quorlin::rive_preview::NonFiniteNumber;

// Tested from the most derived type down to the base: a shape is also a container and a component,
// so an earlier test for those would hide it.
const char* targetKind(const rive::Core* target) {
    if (target == nullptr)
        return "null";
    if (target->is<rive::Shape>())
        return "Shape";
    if (target->is<rive::ContainerComponent>())
        return "ContainerComponent";
    if (target->is<rive::Component>())
        return "Component";
    return "Core";
}

// What a listener's target holds: its shapes, and those whose fill holds the
// report's point.
struct ShapeTally {
    // Hits cannot exceed shapes, as only counted shapes are tested.
    int shapes = 0;
    int hits = 0;
};

// Shape tallies of the components under the report's point, each worked out
// once: many listeners over one tree would otherwise walk it again for each
// listener. A tally depends on the level a component is reached at, since the
// search stops at a fixed depth below the listener's target.
class ShapeTallies {
public:
    // The cached answers hold for this artboard, this point and the present pose only, so an
    // object must not outlive one report.
    ShapeTallies(rive::Artboard& artboard, rive::Vec2D point) : m_artboard(artboard), m_point(point) {}

    // The shapes at and below component, down to the depth limit when
    // component sits at level depth below the target.
    ShapeTally below(const rive::Component* component, int depth) {
        if (component == nullptr || depth >= kShapeDepthLimit)
            return {};
        // A component at level 3 is searched 13 levels further down, the same one at level 15 only
        // one, so the two tallies may differ.
        const auto known = m_tallies.find({component, depth});
        if (known != m_tallies.end())
            return known->second;
        ShapeTally tally;
        if (component->is<rive::Shape>()) {
            tally.shapes = 1;
            tally.hits = holdsPoint(component) ? 1 : 0;
        }
        // Not an else branch: a shape can hold children, and shapes inside it count too.
        if (component->is<rive::ContainerComponent>()) {
            component->as<rive::ContainerComponent>()->forEachChild([&](const rive::Component* child) {
                const ShapeTally inner = below(child, depth + 1);
                tally.shapes += inner.shapes;
                tally.hits += inner.hits;
                return true;
            });
        }
        // Stored only after the children are summed, so a partial tally is never found.
        m_tallies.emplace(std::make_pair(component, depth), tally);
        return tally;
    }

    // Whether the fill of shape holds the point, tested once per shape.
    bool holdsPoint(const rive::Core* shape) {
        // Kept apart from the tallies because the answer does not depend on the level.
        const auto known = m_hits.find(shape);
        if (known != m_hits.end())
            return known->second;
        const bool hit = m_artboard.hitTest(shape, m_point.x, m_point.y);
        m_hits.emplace(shape, hit);
        return hit;
    }

private:
    rive::Artboard& m_artboard;
    rive::Vec2D m_point;
    // An ordered map, since the standard library has no hash for a pair.
    std::map<std::pair<const rive::Component*, int>, ShapeTally> m_tallies;
    std::unordered_map<const rive::Core*, bool> m_hits;
};

// The first hit is the first in scan order, from the smallest y and then the smallest x, and so
// not the one nearest to the point.
void writeScan(JsonStream& json, const rive::StateMachineInstance& machine, float x, float y) {
    int hitCount = 0;
    bool hasFirstHit = false;
    float firstX = 0.0f;
    float firstY = 0.0f;
    for (int row = -kScanHalfSteps; row <= kScanHalfSteps; ++row) {
        // Worked out from the whole step number, so rounding does not build up: row -10 gives y -
        // 100 and row 0 gives y itself.
        const float py = y + static_cast<float>(row * kScanStep);
        for (int column = -kScanHalfSteps; column <= kScanHalfSteps; ++column) {
            const float px = x + static_cast<float>(column * kScanStep);
            if (!machine.hitTest(px, py))
                continue;
            ++hitCount;
            if (!hasFirstHit) {
                hasFirstHit = true;
                firstX = px;
                firstY = py;
            }
        }
    }
    json.beginObject().member("radius", kScanRadius).member("step", kScanStep).member("hitCount", hitCount);
    // Left out when nothing was hit, because 0 would read as a real position.
    if (hasFirstHit)
        json.member("firstHitX", static_cast<double>(firstX)).member("firstHitY", static_cast<double>(firstY));
    json.endObject();
}

void writeListener(JsonStream& json, rive::Artboard& artboard, const rive::StateMachineListener* listener,
                   std::size_t index, ShapeTallies& tallies) {
    json.beginObject().member("index", index);
    // An empty slot still gets an entry, which keeps the array in step with the listener indices.
    if (listener == nullptr) {
        json.member("status", "null").endObject();
        return;
    }
    const std::uint32_t targetId = listener->targetId();
    // The id comes from the definition but is resolved in the live instance, so the hit tests see
    // the current pose.
    const rive::Core* target = artboard.resolve(targetId);
    json.member("targetId", targetId).member("targetResolved", target != nullptr);
    json.member("targetKind", targetKind(target));
    const bool down = listener->hasListener(rive::ListenerType::down);
    const bool up = listener->hasListener(rive::ListenerType::up);
    const bool move = listener->hasListener(rive::ListenerType::move);
    const bool click = listener->hasListener(rive::ListenerType::click);
    json.member("hasDown", down).member("hasUp", up).member("hasMove", move).member("hasClick", click);
    // False for a listener that has none of these four types, even if it has others.
    json.member("hasPointerHitTypes", down || up || move || click);
    if (target != nullptr && target->is<rive::Component>()) {
        // The target is level 0 and is counted itself when it is a shape.
        const ShapeTally tally = tallies.below(target->as<rive::Component>(), 0);
        json.member("targetShapeCount", tally.shapes).member("targetShapeHitCount", tally.hits);
    }
    if (target != nullptr && target->is<rive::Shape>())
        json.member("shapeHitTest", tallies.holdsPoint(target));
    json.endObject();
}

// The request's own members, then the status word that ends a refused report.
std::string refused(JsonStream& json, const char* status) {
    json.member("status", status).endObject();
    return json.take();
}

} // namespace

std::string debugPointerHitReport(RiveFileHandle* handle, int artboard, int stateMachine, float x, float y) {
    // JSON has no NaN or infinity: such values are written as null.
    JsonStream json(NonFiniteNumber::null);
    // Written before any check, so a refused report also names its request.
    json.beginObject().member("artboardIndex", artboard).member("stateMachineIndex", stateMachine);
    json.member("x", static_cast<double>(x)).member("y", static_cast<double>(y));
    if (handle == nullptr || !switchArtboard(handle, artboard) || handle->artboard == nullptr)
        return refused(json, "invalid-artboard");
    // Bound only after the switch, which may have changed the handle's instance.
    rive::ArtboardInstance& instance = *handle->artboard;
    if (stateMachine < 0 || static_cast<std::size_t>(stateMachine) >= instance.stateMachineCount())
        return refused(json, "invalid-state-machine");
    activateStateMachine(handle, stateMachine, false);
    // The call's outcome is read from the handle: without a machine or its definition there is
    // nothing to report on.
    if (handle->stateMachine == nullptr || handle->stateMachine->stateMachine() == nullptr)
        return refused(json, "missing-state-machine");
    const rive::StateMachineInstance& machine = *handle->stateMachine;
    const rive::StateMachine& definition = *machine.stateMachine();
    const rive::AABB bounds = instance.bounds();
    // This runtime lays artboards out at their own size.
    json.member("status", "ok").key("artboardBounds").beginObject();
    json.member("minX", static_cast<double>(bounds.minX)).member("minY", static_cast<double>(bounds.minY));
    json.member("maxX", static_cast<double>(bounds.maxX)).member("maxY", static_cast<double>(bounds.maxY));
    json.endObject().member("frameOrigin", instance.frameOrigin());
    json.member("originX", static_cast<double>(instance.originX()));
    json.member("originY", static_cast<double>(instance.originY()));
    json.member("layoutWidth", static_cast<double>(instance.width()));
    json.member("layoutHeight", static_cast<double>(instance.height()));
    // The key is written here and its value by writeScan, so that call must come next.
    json.member("stateMachineHitTest", machine.hitTest(x, y)).key("scan");
    writeScan(json, machine, x, y);
    json.member("listenerCount", definition.listenerCount()).key("listeners").beginArray();
    ShapeTallies tallies(instance, rive::Vec2D(x, y));
    for (std::size_t j = 0; j < definition.listenerCount(); ++j)
        writeListener(json, instance, definition.listener(j), j, tallies);
    json.endArray().endObject();
    return json.take();
}

} // namespace kelvara::bridge
