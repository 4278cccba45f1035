#include "reports/pointer_hit_report.hpp"

#include "rive_preview/model/json_numbers.hpp"

#include "playback/playback.hpp"
#include "reports/report_text.hpp"

#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/animation/state_machine_listener.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/container_component.hpp"
#include "rive/generated/shapes/shape_base.hpp"
#include "rive/math/vec2d.hpp"

#include <cstddef>
#include <sstream>
#include <unordered_map>

namespace kelvara::bridge {

namespace {

constexpr int kScanRadius = 100;
constexpr int kScanStep = 10;
constexpr int kScanHalfSteps = kScanRadius / kScanStep;
// Levels 0 to 16 below a listener's target are searched for shapes.
constexpr int kShapeDepthLimit = 17;

const char* boolText(bool value) { return value ? "true" : "false"; }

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

// Whether each shape's fill holds the report's point, tested once per shape:
// many listeners over one tree would otherwise test every shape again.
using ShapeHits = std::unordered_map<const rive::Component*, bool>;

// Counts the shapes at and below component, and those whose fill holds the
// point (artboard world space).
void collectShapeHitSummary(rive::Artboard& artboard, const rive::Component* component, const rive::Vec2D& point,
                            int& shapes, int& hits, int depth, ShapeHits& tested) {
    if (component == nullptr || depth >= kShapeDepthLimit)
        return;
    if (component->is<rive::Shape>()) {
        ++shapes;
        auto known = tested.find(component);
        if (known == tested.end())
            known = tested.emplace(component, artboard.hitTest(component, point.x, point.y)).first;
        if (known->second)
            ++hits;
    }
    if (component->is<rive::ContainerComponent>()) {
        component->as<rive::ContainerComponent>()->forEachChild([&](const rive::Component* child) {
            collectShapeHitSummary(artboard, child, point, shapes, hits, depth + 1, tested);
            return true;
        });
    }
}

void writeScan(std::ostringstream& out, const rive::StateMachineInstance& machine, float x, float y) {
    int hitCount = 0;
    bool hasFirstHit = false;
    float firstX = 0.0f;
    float firstY = 0.0f;
    for (int row = -kScanHalfSteps; row <= kScanHalfSteps; ++row) {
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
    out << "{\"radius\":" << kScanRadius << ",\"step\":" << kScanStep << ",\"hitCount\":" << hitCount;
    if (hasFirstHit)
        out << ",\"firstHitX\":" << static_cast<double>(firstX) << ",\"firstHitY\":" << static_cast<double>(firstY);
    out << '}';
}

void writeListener(std::ostringstream& out, rive::Artboard& artboard, const rive::StateMachineListener* listener,
                   std::size_t index, float x, float y, ShapeHits& tested) {
    out << "{\"index\":" << index;
    if (listener == nullptr) {
        out << ",\"status\":\"null\"}";
        return;
    }
    const std::uint32_t targetId = listener->targetId();
    const rive::Core* target = artboard.resolve(targetId);
    out << ",\"targetId\":" << targetId << ",\"targetResolved\":" << boolText(target != nullptr)
        << ",\"targetKind\":";
    jsonString(out, targetKind(target));
    const bool down = listener->hasListener(rive::ListenerType::down);
    const bool up = listener->hasListener(rive::ListenerType::up);
    const bool move = listener->hasListener(rive::ListenerType::move);
    const bool click = listener->hasListener(rive::ListenerType::click);
    out << ",\"hasDown\":" << boolText(down) << ",\"hasUp\":" << boolText(up) << ",\"hasMove\":" << boolText(move)
        << ",\"hasClick\":" << boolText(click) << ",\"hasPointerHitTypes\":" << boolText(down || up || move || click);
    if (target != nullptr && target->is<rive::Component>()) {
        int shapes = 0;
        int hits = 0;
        collectShapeHitSummary(artboard, target->as<rive::Component>(), rive::Vec2D(x, y), shapes, hits, 0, tested);
        out << ",\"targetShapeCount\":" << shapes << ",\"targetShapeHitCount\":" << hits;
    }
    if (target != nullptr && target->is<rive::Shape>())
        out << ",\"shapeHitTest\":" << boolText(artboard.hitTest(target, x, y));
    out << '}';
}

} // namespace

std::string debugPointerHitReport(RiveFileHandle* handle, jint artboard, jint stateMachine, float x, float y) {
    std::ostringstream out;
    // JSON has no NaN or infinity: such values are written as null.
    quorlin::rive_preview::spellNonFiniteNumbers(out, quorlin::rive_preview::NonFiniteNumber::null);
    out << "{\"artboardIndex\":" << artboard << ",\"stateMachineIndex\":" << stateMachine
        << ",\"x\":" << static_cast<double>(x) << ",\"y\":" << static_cast<double>(y);
    if (handle == nullptr || !switchArtboard(handle, artboard) || handle->artboard == nullptr) {
        out << ",\"status\":\"invalid-artboard\"}";
        return out.str();
    }
    rive::ArtboardInstance& instance = *handle->artboard;
    if (stateMachine < 0 || static_cast<std::size_t>(stateMachine) >= instance.stateMachineCount()) {
        out << ",\"status\":\"invalid-state-machine\"}";
        return out.str();
    }
    activateStateMachine(handle, stateMachine, false);
    if (handle->stateMachine == nullptr || handle->stateMachine->stateMachine() == nullptr) {
        out << ",\"status\":\"missing-state-machine\"}";
        return out.str();
    }
    const rive::StateMachineInstance& machine = *handle->stateMachine;
    const rive::StateMachine& definition = *machine.stateMachine();
    const rive::AABB bounds = instance.bounds();
    // This runtime lays artboards out at their own size.
    out << ",\"status\":\"ok\",\"artboardBounds\":{\"minX\":" << static_cast<double>(bounds.minX)
        << ",\"minY\":" << static_cast<double>(bounds.minY) << ",\"maxX\":" << static_cast<double>(bounds.maxX)
        << ",\"maxY\":" << static_cast<double>(bounds.maxY) << "},\"frameOrigin\":" << boolText(instance.frameOrigin())
        << ",\"originX\":" << static_cast<double>(instance.originX())
        << ",\"originY\":" << static_cast<double>(instance.originY())
        << ",\"layoutWidth\":" << static_cast<double>(instance.width())
        << ",\"layoutHeight\":" << static_cast<double>(instance.height())
        << ",\"stateMachineHitTest\":" << boolText(machine.hitTest(x, y)) << ",\"scan\":";
    writeScan(out, machine, x, y);
    out << ",\"listenerCount\":" << definition.listenerCount() << ",\"listeners\":[";
    ShapeHits tested;
    for (std::size_t j = 0; j < definition.listenerCount(); ++j) {
        if (j > 0)
            out << ',';
        writeListener(out, instance, definition.listener(j), j, x, y, tested);
    }
    out << "]}";
    return out.str();
}

} // namespace kelvara::bridge
