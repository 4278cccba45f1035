/*
 * Scans an artboard's objects for a component with dirt and stops at the first; null slots and
 * other kinds are skipped.
 */
#include "rive/animation/artboard_stepping.hpp"

#include "rive/artboard.hpp"
#include "rive/component.hpp"

namespace rive {

bool artboardHasDirt(const Artboard& artboard) {
    for (const Core* object : artboard.objects()) {
        if (object != nullptr && object->is<Component>() && object->as<Component>()->dirt() != 0) {
            return true;
        }
    }
    return false;
}

} // namespace rive
