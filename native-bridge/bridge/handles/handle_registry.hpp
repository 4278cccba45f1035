#pragma once

#include <jni.h>

// The handles the library has handed out and not yet freed, by kind. A
// handle that is not live (already destroyed, never made, or of the other
// kind) is answered as handle 0 is, instead of being followed into freed or
// foreign memory.

namespace kelvara::bridge {

enum class HandleKind { context, file };

// Records a handle just made; null is ignored.
void registerHandle(HandleKind kind, const void* object);

// True when the handle is live for that kind.
bool isLiveHandle(HandleKind kind, jlong handle);

// Forgets a live handle; true when it was live, so that the caller frees it
// exactly once.
bool unregisterHandle(HandleKind kind, jlong handle);

} // namespace kelvara::bridge
