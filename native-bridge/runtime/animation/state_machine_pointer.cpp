/*
 * Turns pointer events into listener actions, hover state and hit results. buildHitTargets first
 * links each pointer listener's group to the shapes and layout boxes it covers, and adds nested
 * artboards and component lists as targets of their own. An event then goes through
 * processPointer, which lets scrolling see it first, and processListeners, which sorts the targets
 * top-most first, marks the groups under the point and then walks the targets to run actions.
 * Nested targets get the point in their own space and send it down the same path in their
 * machines. An opaque hit ends hovering for what lies beneath it.
 */
#include "rive/animation/state_machine_instance.hpp"

#include "listener_group.hpp"
#include "nested_player.hpp"

#include "rive/animation/state_machine_listener.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/container_component.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/layout_component_base.hpp"
#include "rive/generated/shapes/shape_base.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/nested_artboard.hpp"
#include "rive/artboard_component_list.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace rive {

namespace {
constexpr int kDrawableFlagsKey = 129;
constexpr uint32_t kOpaqueFlag = 8;

bool isPointerType(ListenerType type) {
    switch (type) {
        case ListenerType::enter:
        case ListenerType::exit:
        case ListenerType::down:
        case ListenerType::up:
        case ListenerType::move:
        case ListenerType::click:
        case ListenerType::dragStart:
        case ListenerType::dragEnd:
        case ListenerType::drag:
            return true;
        default:
            return false;
    }
}

bool hasPointerType(const StateMachineListener& listener) {
    for (ListenerType type : {ListenerType::enter, ListenerType::exit, ListenerType::down, ListenerType::up,
                              ListenerType::move, ListenerType::click, ListenerType::dragStart,
                              ListenerType::dragEnd, ListenerType::drag}) {
        if (isPointerType(type) && listener.hasListener(type)) {
            return true;
        }
    }
    return false;
}

bool isShape(const Core& object) { return object.isTypeOf(ShapeBase::typeKey); }
bool isLayout(const Core& object) { return object.isTypeOf(LayoutComponentBase::typeKey); }

// Shapes and layout boxes under target (itself included), in child order; a
// shape's own children are not searched. A layout that is the target itself
// is its box alone: what its children draw outside the box is no part of it.
// Walked with an explicit stack: a file decides how deep the tree goes.
void collectHittable(Component* target, std::vector<Component*>& found) {
    if (isLayout(*target)) {
        found.push_back(target);
        return;
    }
    std::vector<Component*> pending{target};
    while (!pending.empty()) {
        Component* at = pending.back();
        pending.pop_back();
        if (isShape(*at) || isLayout(*at)) {
            found.push_back(at);
            if (isShape(*at)) {
                continue;
            }
        }
        if (at->is<ContainerComponent>()) {
            const auto& children = at->as<ContainerComponent>()->children();
            // Pushed in reverse because the stack pops from the back: children A, B, C go in as C,
            // B, A, so A and everything under it is handled before B.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
}
} // namespace

void StateMachineInstance::buildHitTargets() {
    if (m_artboard == nullptr) {
        return;
    }
    // Every listener keeps a link from each shape it covers, so a file with
    // many listeners over many shapes grows as their product. Past this many
    // links (16 MB of them) further listeners take no pointer events.
    constexpr size_t kMaxListenerLinks = size_t(1) << 21;
    size_t links = 0;
    // Holds indices because m_hitTargets may reallocate while it grows. They are good only during
    // this build, as sortHitTargets reorders the vector afterwards.
    std::unordered_map<const Component*, size_t> targetIndex;
    // Listeners often share a target: what it covers (as indices into the hit
    // targets) is gathered once, not walked again for each listener.
    std::unordered_map<const Component*, std::vector<size_t>> covered;
    std::vector<Component*> components;
    for (size_t i = 0; i < m_machine->listenerCount(); ++i) {
        const StateMachineListener* listener = m_machine->listener(i);
        if (listener == nullptr || !hasPointerType(*listener)) {
            continue;
        }
        Core* target = m_artboard->resolve(listener->targetId());
        if (target == nullptr || !target->is<Component>()) {
            continue;
        }
        m_listenerGroups.push_back(std::make_unique<ListenerGroup>(listener));
        ListenerGroup* group = m_listenerGroups.back().get();
        auto [known, fresh] = covered.try_emplace(target->as<Component>());
        if (fresh) {
            components.clear();
            // At the limit a new target is not walked at all; its entry in covered stays empty,
            // and later listeners on it find nothing to link.
            if (links < kMaxListenerLinks) {
                collectHittable(target->as<Component>(), components);
            }
            // The gathered indices take room too and count towards the limit. With 3 shapes the
            // first listener adds 3 here and 3 below, a second one on the same target only the 3
            // below.
            links += components.size();
            for (Component* component : components) {
                // Looked up by index, not by search: many shapes under many
                // listeners would make the search quadratic.
                auto existing = targetIndex.find(component);
                if (existing == targetIndex.end()) {
                    HitTarget hit;
                    hit.component = component;
                    // Only shapes can be opaque, and only with the flag bit set: flags 12 & 8
                    // gives 8, flags 4 & 8 gives 0. A layout box lets the pointer through to what
                    // lies beneath.
                    hit.opaque = isShape(*component) &&
                                 (CoreRegistry::getUint(*component, kDrawableFlagsKey) & kOpaqueFlag) != 0;
                    m_hitTargets.push_back(hit);
                    existing = targetIndex.emplace(component, m_hitTargets.size() - 1).first;
                }
                known->second.push_back(existing->second);
            }
        }
        // Checked before any link is made, so a listener gets all its links or none. At 2,097,000
        // links, 200 more would pass 2,097,152 and are refused, while a later listener with 100
        // still fits.
        if (links + known->second.size() > kMaxListenerLinks) {
            continue;
        }
        links += known->second.size();
        for (size_t index : known->second) {
            m_hitTargets[index].groups.push_back(group);
        }
    }
    // Nested artboards pass events on to the machines they play.
    for (NestedArtboard* host : m_artboard->nestedArtboards()) {
        HitTarget hit;
        hit.component = host;
        hit.nested = true;
        m_hitTargets.push_back(hit);
    }
    for (ArtboardComponentList* list : m_artboard->componentLists()) {
        HitTarget hit;
        hit.component = list;
        hit.nested = true;
        m_hitTargets.push_back(hit);
    }
    buildScrollGrips();
}

void StateMachineInstance::sortHitTargets() {
    // Top-most drawable first; targets that are not drawn (the artboard's own
    // box) keep their order beneath everything.
    const std::vector<const Core*> order = m_artboard->drawOrder();
    std::unordered_map<const Core*, size_t> depth;
    // The last drawn is the top-most and gets the smallest depth: of three drawables, indices 0,
    // 1, 2 get 3, 2, 1, and a target not in the order gets 4.
    for (size_t i = 0; i < order.size(); ++i) {
        depth[order[i]] = order.size() - i;
    }
    auto depthOf = [&](const HitTarget& hit) {
        auto found = depth.find(hit.component);
        return found == depth.end() ? order.size() + 1 : found->second;
    };
    std::stable_sort(m_hitTargets.begin(), m_hitTargets.end(),
                     [&](const HitTarget& a, const HitTarget& b) { return depthOf(a) < depthOf(b); });
}

HitResult StateMachineInstance::forwardToNested(const HitTarget& target, PointerKind kind, float x, float y,
                                                int pointerId) {
    if (target.component->is<ArtboardComponentList>()) {
        return forwardToListItems(target, kind, x, y, pointerId);
    }
    auto* host = target.component->as<NestedArtboard>();
    Mat2D world;
    Mat2D inverse;
    // Without an inverse, as with a scale of zero, the point cannot be carried into the nested
    // artboard, so nothing is forwarded.
    if (host->isPaused() || m_artboard->collapsed(host) || !m_artboard->worldTransform(host, world) ||
        !world.invert(&inverse)) {
        return HitResult::none;
    }
    const Vec2D local = inverse * Vec2D(x, y);
    // The host's own ancestors in this artboard (hidden, clipping) come first:
    // where they keep the point out, the nested hovers just end.
    if (kind != PointerKind::exit && !m_artboard->ancestorsAdmit(host, x, y)) {
        kind = PointerKind::exit;
    }
    HitResult result = HitResult::none;
    for (const auto& player : host->players()) {
        if (player->machine != nullptr) {
            player->machine->m_pointerSeconds = m_pointerSeconds;
            result = player->machine->processPointer(kind, local.x, local.y, pointerId);
        }
    }
    return result;
}

// Re-bases a point measured from the artboard's top-left corner onto its origin. With an origin of
// 0.5 and a width of 200, x = 150 becomes 50; without frameOrigin the point is left as it is.
void StateMachineInstance::toArtboardSpace(float& x, float& y) const {
    if (m_artboard->frameOrigin()) {
        x -= m_artboard->originX() * m_artboard->width();
        y -= m_artboard->originY() * m_artboard->height();
    }
}

bool StateMachineInstance::targetContains(const Component& target, float x, float y) const {
    if (m_hitTest) {
        return m_hitTest(target, x, y);
    }
    if (&target == m_artboard) {
        // The box lies around the origin: with origin 0.5 and width 200 it runs from -100 to 100,
        // edges included. The point must have gone through toArtboardSpace first.
        const float left = -m_artboard->originX() * m_artboard->width();
        const float top = -m_artboard->originY() * m_artboard->height();
        return x >= left && y >= top && x <= left + m_artboard->width() && y <= top + m_artboard->height();
    }
    // Shape and layout geometry comes from the artboard's update pass.
    return m_artboard->hitTest(&target, x, y);
}

// Asks only whether a target contains the point: no hover changes, no sorting and no actions.
bool StateMachineInstance::hitTest(float x, float y) const {
    if (m_artboard == nullptr) {
        return false;
    }
    toArtboardSpace(x, y);
    for (const HitTarget& target : m_hitTargets) {
        if (targetContains(*target.component, x, y)) {
            return true;
        }
    }
    return false;
}

namespace {
// Compares the enum's numeric values, so HitResult must stay ordered from weakest to strongest.
HitResult strongest(HitResult a, HitResult b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }
} // namespace

HitResult StateMachineInstance::pointerDown(float x, float y, int pointerId) {
    return processPointer(PointerKind::down, x, y, pointerId);
}

HitResult StateMachineInstance::pointerMove(float x, float y, float timeStamp, int pointerId) {
    // A time that is no number keeps the last one. Downs, ups and exits bring no time and use the
    // one stored here as well.
    if (std::isfinite(timeStamp)) {
        m_pointerSeconds = timeStamp;
    }
    return processPointer(PointerKind::move, x, y, pointerId);
}

HitResult StateMachineInstance::pointerUp(float x, float y, int pointerId) {
    return processPointer(PointerKind::up, x, y, pointerId);
}

HitResult StateMachineInstance::pointerExit(float x, float y, int pointerId) {
    return processPointer(PointerKind::exit, x, y, pointerId);
}

HitResult StateMachineInstance::processPointer(PointerKind kind, float x, float y, int pointerId) {
    // A position that is no number hits nothing and moves nothing: not
    // even the hovers it would end are touched.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return HitResult::none;
    }
    const HitResult scrolled = dragScrolls(kind, x, y, m_pointerSeconds);
    if (kind == PointerKind::up && scrolled != HitResult::none) {
        // A press that dragged content is no click.
        for (auto& group : m_listenerGroups) {
            // Has to happen before processListeners, which turns a pressed group into a clicked
            // one on release.
            group->cancelClicks();
        }
    }
    return strongest(processListeners(kind, x, y, pointerId), scrolled);
}

HitResult StateMachineInstance::processListeners(PointerKind kind, float x, float y, int pointerId) {
    if (m_artboard == nullptr) {
        return HitResult::none;
    }
    toArtboardSpace(x, y);
    for (auto& group : m_listenerGroups) {
        group->beginEvent(pointerId);
    }
    // A target whose listeners only care about presses skips other events.
    sortHitTargets();
    auto skips = [&](const HitTarget& target) {
        // These are kept for every event: an opaque shape must still block what lies beneath, and
        // a nested machine has listeners of its own.
        if (target.opaque || target.nested) {
            return false;
        }
        bool hoverKinds = false;
        bool downKinds = false;
        bool upKinds = false;
        for (const ListenerGroup* group : target.groups) {
            const StateMachineListener& listener = *group->listener();
            hoverKinds = hoverKinds || listener.hasListener(ListenerType::enter) ||
                         listener.hasListener(ListenerType::exit) || listener.hasListener(ListenerType::move) ||
                         listener.hasListener(ListenerType::drag);
            const bool pressKinds = listener.hasListener(ListenerType::click) || listener.hasListener(ListenerType::drag);
            downKinds = downKinds || pressKinds || listener.hasListener(ListenerType::down);
            upKinds = upKinds || pressKinds || listener.hasListener(ListenerType::up);
        }
        if (hoverKinds) {
            return false;
        }
        // With only a down listener, a down is handled and moves, ups and exits are skipped; a
        // click listener keeps both down and up, as it needs the pair.
        return !((kind == PointerKind::down && downKinds) || (kind == PointerKind::up && upKinds));
    };
    // Parallel to m_hitTargets by index, so the sort above has to come first and nothing may
    // reorder the targets until the loops are done.
    std::vector<bool> over(m_hitTargets.size(), false);
    for (size_t i = 0; i < m_hitTargets.size(); ++i) {
        const HitTarget& target = m_hitTargets[i];
        if (kind == PointerKind::exit || target.nested || skips(target) ||
            !targetContains(*target.component, x, y)) {
            continue;
        }
        over[i] = true;
        // A group may cover several shapes, so all of them are tested before any action runs.
        // Otherwise a pointer going from one shape to another of the same listener could look like
        // a leave.
        for (ListenerGroup* group : target.groups) {
            group->current().hovered = true;
        }
    }
    bool canHit = true;
    bool anyHit = false;
    bool anyOpaque = false;
    for (size_t i = 0; i < m_hitTargets.size(); ++i) {
        const HitTarget& target = m_hitTargets[i];
        if (skips(target)) {
            continue;
        }
        if (target.nested) {
            // Once an opaque target above was hit, nested hovers just end.
            const HitResult nested = forwardToNested(target, canHit ? kind : PointerKind::exit, x, y, pointerId);
            anyHit = anyHit || nested != HitResult::none;
            if (nested == HitResult::hitOpaque) {
                anyOpaque = true;
                canHit = false;
            }
            continue;
        }
        for (ListenerGroup* group : target.groups) {
            // A group is reached once through each of its targets; after it has acted, the rest
            // are passed over, so a listener over three shapes acts once per event.
            if (group->consumed) {
                continue;
            }
            ListenerGroup::Pointer& pointer = group->current();
            // Beneath an opaque hit the hover is taken back, which lets exit actions run for a
            // group that was hovered before.
            if (!canHit) {
                pointer.hovered = false;
            }
            const bool hovered = canHit && pointer.hovered;
            const bool changed = hovered != pointer.previousHovered;
            if (changed && hovered) {
                // A fresh hover starts without travel: the actions get the same point as current
                // and previous one.
                pointer.previousX = x;
                pointer.previousY = y;
            }
            // A click needs a down and an up that are both hovered. Pressing inside and releasing
            // outside ends in idle, and moves leave the phase as it is.
            if (hovered && kind == PointerKind::down) {
                pointer.phase = ListenerGroup::Phase::down;
            } else if (hovered && kind == PointerKind::up && pointer.phase == ListenerGroup::Phase::down) {
                pointer.phase = ListenerGroup::Phase::clicked;
            } else if (!hovered && (kind == PointerKind::down || kind == PointerKind::up)) {
                pointer.phase = ListenerGroup::Phase::idle;
            }
            const StateMachineListener& listener = *group->listener();
            ListenerType eventType = kind == PointerKind::down ? ListenerType::down
                                     : kind == PointerKind::up ? ListenerType::up
                                     : kind == PointerKind::move ? ListenerType::move
                                                                 : ListenerType::exit;
            // Drag asks for the down phase but not for a hover, so it goes on when a pressed
            // pointer leaves the shape. Enter and exit follow the change of hover, whatever the
            // kind of event.
            const bool perform =
                (changed && hovered && listener.hasListener(ListenerType::enter)) ||
                (changed && !hovered && listener.hasListener(ListenerType::exit)) ||
                (pointer.phase == ListenerGroup::Phase::clicked && listener.hasListener(ListenerType::click)) ||
                (hovered && kind != PointerKind::exit && listener.hasListener(eventType)) ||
                (pointer.phase == ListenerGroup::Phase::down && kind == PointerKind::move &&
                 listener.hasListener(ListenerType::drag));
            if (perform) {
                for (const Core* action : listener.actions()) {
                    runListenerAction(*action, x, y, pointer.previousX, pointer.previousY);
                }
                markNeedsAdvance();
                group->consumed = true;
            }
            pointer.previousX = x;
            pointer.previousY = y;
        }
        // Counts even when no listener acted. A hit that is not opaque leaves canHit set, so
        // targets further down still see the event.
        if (over[i] && canHit) {
            anyHit = true;
            if (target.opaque) {
                anyOpaque = true;
                canHit = false;
            }
        }
    }
    if (kind == PointerKind::exit) {
        // Released only after the loop, which still compares the previous hover to find out which
        // groups have to run exit actions.
        for (auto& group : m_listenerGroups) {
            group->release(pointerId);
        }
    }
    return anyOpaque ? HitResult::hitOpaque : anyHit ? HitResult::hit : HitResult::none;
}

} // namespace rive
