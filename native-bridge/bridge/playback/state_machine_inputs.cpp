/*
 * Passes named inputs and pointer events to the handle's active state machine; without one,
 * nothing happens and pointer calls answer false. Triggers and pointer hits settle the machine at
 * once with a zero step, while bools and numbers wait for the next advance.
 */
#include "playback/state_machine_inputs.hpp"

#include "playback/playback.hpp"

#include <chrono>
#include <string>

namespace kelvara::bridge {

namespace {

constexpr float kNanosPerSecond = 1e9f;
// Every pointer event is sent as the same pointer.
constexpr int kPointerId = 0;

std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs apply with the input name when the handle has a state machine and a
// name was given.
template <typename Apply>
void withInputName(RiveFileHandle* handle, const std::optional<std::string>& name, Apply apply) {
    // Both pointers are tested before the dereference, so apply can take the machine by reference.
    if (handle != nullptr && handle->stateMachine != nullptr && name)
        apply(*handle->stateMachine, *name);
}

bool sendPointer(RiveFileHandle* handle, rive::HitResult result) {
    // A miss skips the settling pass, so moves over empty space stay cheap.
    if (result != rive::HitResult::none)
        advanceStateMachinePreview(handle, 0.0f);
    return result != rive::HitResult::none;
}

} // namespace

void setSMInputBool(RiveFileHandle* handle, const std::optional<std::string>& name, bool value) {
    withInputName(handle, name, [&](rive::StateMachineInstance& machine, const std::string& input) {
        // A null result, for an unknown name, leaves the machine unchanged and is not reported.
        if (rive::SMIBool* found = machine.getBool(input))
            found->value(value);
    });
}

void setSMInputNumber(RiveFileHandle* handle, const std::optional<std::string>& name, float value) {
    withInputName(handle, name, [&](rive::StateMachineInstance& machine, const std::string& input) {
        if (rive::SMINumber* found = machine.getNumber(input))
            found->value(value);
    });
}

void fireSMTrigger(RiveFileHandle* handle, const std::optional<std::string>& name) {
    withInputName(handle, name, [&](rive::StateMachineInstance& machine, const std::string& input) {
        if (rive::SMITrigger* found = machine.getTrigger(input)) {
            found->fire();
            // Settling here lets the trigger act without waiting for a frame, even while paused.
            advanceStateMachinePreview(handle, 0.0f);
        }
    });
}

bool pointerDown(RiveFileHandle* handle, float x, float y) {
    if (handle == nullptr || handle->stateMachine == nullptr)
        return false;
    return sendPointer(handle, handle->stateMachine->pointerDown(x, y, kPointerId));
}

bool pointerMove(RiveFileHandle* handle, float x, float y) {
    if (handle == nullptr || handle->stateMachine == nullptr)
        return false;
    const std::int64_t now = steadyNanos();
    float time = 0.0f;
    // Move times count from the first move, which gets 0; one 250 ms later gets 0.25. The epoch
    // stays put until activateStateMachine clears its flag, so times keep growing within one
    // machine.
    if (handle->hasPointerEpoch) {
        time = static_cast<float>(now - handle->pointerEpoch) / kNanosPerSecond;
    } else {
        handle->pointerEpoch = now;
        handle->hasPointerEpoch = true;
    }
    return sendPointer(handle, handle->stateMachine->pointerMove(x, y, time, kPointerId));
}

bool pointerUp(RiveFileHandle* handle, float x, float y) {
    if (handle == nullptr || handle->stateMachine == nullptr)
        return false;
    return sendPointer(handle, handle->stateMachine->pointerUp(x, y, kPointerId));
}

} // namespace kelvara::bridge
