#include "playback.hpp"

// Animation and state-machine instances come with the runtime; until then no
// handle has an artboard to play.
void setAnimation(RiveFileHandle*, jint, jint) {}

void setStateMachine(RiveFileHandle*, jint, jint) {}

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
