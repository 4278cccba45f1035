#include "playback/state_machine_inputs.hpp"

#include "jni/jni_support.hpp"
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

// Runs apply with the input name's bytes when the handle has a state
// machine and the characters could be read.
template <typename Apply> void withInputName(JNIEnv* env, RiveFileHandle* handle, jstring name, Apply apply) {
    const ScopedUtfChars chars(env, name);
    if (handle != nullptr && handle->stateMachine != nullptr && chars.get() != nullptr)
        apply(*handle->stateMachine, std::string(chars.get()));
}

jboolean sendPointer(RiveFileHandle* handle, rive::HitResult result) {
    if (result != rive::HitResult::none)
        advanceStateMachinePreview(handle, 0.0f);
    return result == rive::HitResult::none ? JNI_FALSE : JNI_TRUE;
}

} // namespace

void setSMInputBool(JNIEnv* env, RiveFileHandle* handle, jstring name, jboolean value) {
    withInputName(env, handle, name, [&](rive::StateMachineInstance& machine, const std::string& input) {
        if (rive::SMIBool* found = machine.getBool(input))
            found->value(value == JNI_TRUE);
    });
}

void setSMInputNumber(JNIEnv* env, RiveFileHandle* handle, jstring name, float value) {
    withInputName(env, handle, name, [&](rive::StateMachineInstance& machine, const std::string& input) {
        if (rive::SMINumber* found = machine.getNumber(input))
            found->value(value);
    });
}

void fireSMTrigger(JNIEnv* env, RiveFileHandle* handle, jstring name) {
    withInputName(env, handle, name, [&](rive::StateMachineInstance& machine, const std::string& input) {
        if (rive::SMITrigger* found = machine.getTrigger(input)) {
            found->fire();
            advanceStateMachinePreview(handle, 0.0f);
        }
    });
}

jboolean pointerDown(RiveFileHandle* handle, float x, float y) {
    if (handle == nullptr || handle->stateMachine == nullptr)
        return JNI_FALSE;
    return sendPointer(handle, handle->stateMachine->pointerDown(x, y, kPointerId));
}

jboolean pointerMove(RiveFileHandle* handle, float x, float y) {
    if (handle == nullptr || handle->stateMachine == nullptr)
        return JNI_FALSE;
    const std::int64_t now = steadyNanos();
    float time = 0.0f;
    if (handle->hasPointerEpoch) {
        time = static_cast<float>(now - handle->pointerEpoch) / kNanosPerSecond;
    } else {
        handle->pointerEpoch = now;
        handle->hasPointerEpoch = true;
    }
    return sendPointer(handle, handle->stateMachine->pointerMove(x, y, time, kPointerId));
}

jboolean pointerUp(RiveFileHandle* handle, float x, float y) {
    if (handle == nullptr || handle->stateMachine == nullptr)
        return JNI_FALSE;
    return sendPointer(handle, handle->stateMachine->pointerUp(x, y, kPointerId));
}

} // namespace kelvara::bridge
