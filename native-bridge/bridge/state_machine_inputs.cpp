#include "state_machine_inputs.hpp"

// State-machine instances come with the runtime; until then no handle has one,
// so inputs do nothing and pointer events hit nothing.

void setSMInputBool(JNIEnv*, RiveFileHandle*, jstring, jboolean) {}

void setSMInputNumber(JNIEnv*, RiveFileHandle*, jstring, float) {}

void fireSMTrigger(JNIEnv*, RiveFileHandle*, jstring) {}

jboolean pointerDown(RiveFileHandle*, float, float) {
    return JNI_FALSE;
}

jboolean pointerMove(RiveFileHandle*, float, float) {
    return JNI_FALSE;
}

jboolean pointerUp(RiveFileHandle*, float, float) {
    return JNI_FALSE;
}
