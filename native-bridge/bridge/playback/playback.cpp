/*
 * Chooses what plays on a handle and moves it forward in time. For a frame, advanceDelta turns the
 * clock into a step and advanceCurrentPose spends it on the active state machine or, without one,
 * on the animation and artboard. Selecting something new switches the artboard first, then
 * releases the old runtime and restarts the clocks. All state lives in the handle and nothing here
 * locks it, so calls on one handle must not overlap.
 */
#include "playback/playback.hpp"

#include "common/native_log.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <algorithm>
#include <chrono>

namespace kelvara::bridge {

namespace {

constexpr float kNanosPerSecond = 1e9f;
// The cap applies before the speed: after a 2 s stall at speed 2 the step is 0.1 * 2 = 0.2.
constexpr float kLargestStep = 0.1f;
constexpr float kAnimationMix = 1.0f;
using namespace rive::AdvanceFlag;
// A frame of linear playback (or of none) is a new frame.
constexpr uint32_t kFrameAdvance = AdvanceNested | Animate | NewFrame;
static_assert(kFrameAdvance == 0x0b, "advance flags as the runtime numbers them");

std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}


} // namespace

float advanceDelta(RiveFileHandle* handle) {
    const std::int64_t now = steadyNanos();
    float step = 0.0f;
    // The subtraction is done in 64-bit integers and only the small difference becomes a float,
    // which could not hold a whole clock reading to the nanosecond.
    if (handle->hasLastFrameTime)
        step = std::min(kLargestStep, static_cast<float>(now - handle->lastFrameTime) / kNanosPerSecond);
    // The clock is stored while paused too, so paused time does not pile up into the next step.
    handle->lastFrameTime = now;
    handle->hasLastFrameTime = true;
    return handle->paused ? 0.0f : step * handle->speed;
}

void advanceCurrentPose(RiveFileHandle* handle, float step) {
    if (handle == nullptr || handle->artboard == nullptr)
        return;
    // A state machine takes precedence and skips the artboard advance at the end.
    if (handle->stateMachine != nullptr) {
        advanceStateMachinePreview(handle, step);
        return;
    }
    if (handle->animation != nullptr) {
        handle->animation->advance(step);
        // The animation's values must be on the artboard before the artboard itself advances, or
        // the frame would show the previous pose.
        handle->animation->animation()->apply(handle->animation->artboard(), handle->animation->time(),
                                              kAnimationMix);
    }
    handle->artboard->advance(step, kFrameAdvance);
}

void advanceStateMachinePreview(RiveFileHandle* handle, float step) {
    if (handle == nullptr || handle->artboard == nullptr || handle->stateMachine == nullptr)
        return;
    handle->stateMachine->advanceAndSettle(step);
}

bool bindDefaultViewModelInstance(RiveFileHandle* handle) {
    if (handle == nullptr || handle->file == nullptr || handle->artboard == nullptr ||
        handle->stateMachine == nullptr)
        return false;
    rive::rcp<rive::ViewModelInstance> instance = handle->file->createDefaultViewModelInstance(handle->artboard.get());
    if (instance == nullptr) {
        // Dropping the old runtime keeps later property changes from going to an instance that is
        // not bound.
        handle->viewModel = nullptr;
        return false;
    }
    handle->stateMachine->bindViewModelInstance(instance);
    handle->viewModel = rive::make_rcp<rive::ViewModelInstanceRuntime>(instance, handle->file.get());
    return true;
}

void setAnimation(RiveFileHandle* handle, int artboard, int animation) {
    if (!switchArtboard(handle, artboard))
        return;
    if (animation < 0 || handle->artboard == nullptr ||
        static_cast<size_t>(animation) >= handle->artboard->animationCount())
        return;
    // Released only after the checks, so a refused index does not stop the current runtime here.
    releaseActiveRuntime(handle);
    handle->animation = handle->artboard->animationAt(static_cast<size_t>(animation));
    handle->hasLastFrameTime = false;
}

// The index and the artboard are used unchecked; setStateMachine tests both first.
void activateStateMachine(RiveFileHandle* handle, int stateMachine, bool logged) {
    releaseActiveRuntime(handle);
    handle->stateMachine = handle->artboard->stateMachineAt(static_cast<size_t>(stateMachine));
    handle->stateMachineIndex = stateMachine;
    handle->hasLastFrameTime = false;
    handle->hasPointerEpoch = false;
    if (handle->stateMachine == nullptr)
        return;
    if (bindDefaultViewModelInstance(handle) && logged)
        rive_native_log("RiveBridge: bound default view model instance\n");
    // The zero step follows the binding, so the first settled state already sees the view model's
    // values.
    advanceStateMachinePreview(handle, 0.0f);
    if (logged)
        rive_native_log("RiveBridge: state machine mode smIndex=%d\n", stateMachine);
}

void setStateMachine(RiveFileHandle* handle, int artboard, int stateMachine) {
    if (!switchArtboard(handle, artboard))
        return;
    if (stateMachine < 0 || handle->artboard == nullptr ||
        static_cast<size_t>(stateMachine) >= handle->artboard->stateMachineCount())
        return;
    activateStateMachine(handle, static_cast<int>(stateMachine), true);
}

void setAnimationSpeed(RiveFileHandle* handle, float speed) {
    if (handle != nullptr)
        handle->speed = speed;
}

void pauseAnimation(RiveFileHandle* handle) {
    if (handle != nullptr)
        handle->paused = true;
}

void resumeAnimation(RiveFileHandle* handle) {
    if (handle == nullptr)
        return;
    handle->paused = false;
    // The first frame after a resume steps by 0.
    handle->hasLastFrameTime = false;
}

} // namespace kelvara::bridge
