// Pointer events into the items of a component list: each item's machine
// (and each copy's, on the repeats of an infinite scroll) gets the point in
// its artboard's space, the top-most (drawn last) first; once one was hit
// opaquely the ones beneath only see the pointer leave.
#include "rive/animation/state_machine_instance.hpp"

#include "rive/artboard_component_list.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/math/mat2d.hpp"

namespace rive {

HitResult StateMachineInstance::forwardToListItems(const HitTarget& target, PointerKind kind, float x, float y,
                                                   int pointerId) {
    auto* list = target.component->as<ArtboardComponentList>();
    const bool hidden = m_artboard->collapsed(list);
    HitResult result = HitResult::none;
    bool canHit = kind != PointerKind::exit && !hidden;
    const std::vector<ArtboardComponentList::Shown> shown = list->shownBackToFront();
    for (auto at = shown.rbegin(); at != shown.rend(); ++at) {
        StateMachineInstance* machine = at->machine;
        Mat2D inverse;
        if (machine == nullptr || !at->transform->invert(&inverse)) {
            continue;
        }
        const Vec2D local = inverse * Vec2D(x, y);
        machine->m_pointerSeconds = m_pointerSeconds;
        const HitResult hit = machine->processPointer(canHit ? kind : PointerKind::exit, local.x, local.y, pointerId);
        if (hit == HitResult::none) {
            continue;
        }
        if (result != HitResult::hitOpaque) {
            result = hit;
        }
        if (hit == HitResult::hitOpaque) {
            canHit = false;
        }
    }
    return result;
}

} // namespace rive
