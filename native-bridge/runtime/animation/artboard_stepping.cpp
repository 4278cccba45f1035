#include "rive/animation/artboard_stepping.hpp"

#include "rive/artboard.hpp"
#include "rive/component.hpp"

namespace rive {

namespace {
// The artboard's stepping members are typed by the update pass's owner; the
// flags are converted to whatever type they take.
template <typename R, typename C, typename A, typename F> F flagsType(R (C::*)(A, F));

template <typename T>
auto callAdvance(T& artboard, float seconds, uint32_t flags, int)
    -> decltype(static_cast<bool>(artboard.advance(seconds, static_cast<decltype(flagsType(&T::advance))>(flags)))) {
    return static_cast<bool>(artboard.advance(seconds, static_cast<decltype(flagsType(&T::advance))>(flags)));
}
template <typename T> bool callAdvance(T&, float, uint32_t, long) { return false; }

template <typename T>
auto callAdvanceInternal(T& artboard, float seconds, uint32_t flags, int) -> decltype(static_cast<bool>(
    artboard.advanceInternal(seconds, static_cast<decltype(flagsType(&T::advanceInternal))>(flags)))) {
    return static_cast<bool>(
        artboard.advanceInternal(seconds, static_cast<decltype(flagsType(&T::advanceInternal))>(flags)));
}
template <typename T> bool callAdvanceInternal(T&, float, uint32_t, long) { return false; }

template <typename T>
auto callUpdatePass(T& artboard, bool isRoot, int) -> decltype(static_cast<bool>(artboard.updatePass(isRoot))) {
    return static_cast<bool>(artboard.updatePass(isRoot));
}
template <typename T> bool callUpdatePass(T&, bool, long) { return false; }

template <typename T> auto dirtOf(const T& component, int) -> decltype(static_cast<bool>(component.dirt() != 0)) {
    return component.dirt() != 0;
}
template <typename T> bool dirtOf(const T&, long) { return false; }
} // namespace

bool advanceArtboard(Artboard& artboard, float seconds, uint32_t flags) {
    return callAdvance(artboard, seconds, flags, 0);
}

bool advanceArtboardInternal(Artboard& artboard, float seconds, uint32_t flags) {
    return callAdvanceInternal(artboard, seconds, flags, 0);
}

bool updateArtboard(Artboard& artboard, bool isRoot) { return callUpdatePass(artboard, isRoot, 0); }

bool artboardHasDirt(const Artboard& artboard) {
    for (const Core* object : artboard.objects()) {
        if (object != nullptr && object->is<Component>() && dirtOf(*object->as<Component>(), 0)) {
            return true;
        }
    }
    return false;
}

} // namespace rive
