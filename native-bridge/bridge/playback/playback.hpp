#pragma once

#include "handles/rive_file_handle.hpp"

// Frame timing and what plays on a handle. Invalid handles and indices change
// nothing; none of these fails.

namespace kelvara::bridge {

// The step of the next frame in seconds: wall-clock time since the handle's
// previous frame (0 for the first), at most 0.1 s, times the speed; 0 while
// paused. Stores the clock. handle must not be null.
float advanceDelta(RiveFileHandle* handle);

// Advances the active state machine, or the active animation (applied at mix
// 1) and the artboard, by step. Null handles are ignored.
void advanceCurrentPose(RiveFileHandle* handle, float step);

// Advances the active state machine by step and lets it settle (the
// machine's own advanceAndSettle). Called with 0 after inputs, pointer hits
// and view-model changes.
void advanceStateMachinePreview(RiveFileHandle* handle, float step);

// Binds a fresh default view-model instance of the artboard to the active
// state machine and keeps a runtime over it; false when there is none.
bool bindDefaultViewModelInstance(RiveFileHandle* handle);

// Makes a checked state-machine index of the handle's artboard the active
// runtime: a fresh instance, cleared clocks, the default
// view model bound and one settling pass; logged writes the bridge's lines.
void activateStateMachine(RiveFileHandle* handle, int stateMachine, bool logged);

void setAnimation(RiveFileHandle* handle, int artboard, int animation);
void setStateMachine(RiveFileHandle* handle, int artboard, int stateMachine);
void setAnimationSpeed(RiveFileHandle* handle, float speed);
void pauseAnimation(RiveFileHandle* handle);
void resumeAnimation(RiveFileHandle* handle);

} // namespace kelvara::bridge
