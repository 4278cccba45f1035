#include "inspection_reports.hpp"

#include "jni_support.hpp"

#include <sstream>

// The reports read the file's definitions and the handle's live artboard,
// which come with the runtime; until then no handle holds a file, so every
// report takes its failure road.

std::string debugPointerHitReport(RiveFileHandle*, jint artboard, jint stateMachine, float x, float y) {
    std::ostringstream out;
    out << "{\"artboardIndex\":" << artboard << ",\"stateMachineIndex\":" << stateMachine
        << ",\"x\":" << static_cast<double>(x) << ",\"y\":" << static_cast<double>(y);
    out << ",\"status\":\"invalid-artboard\"}";
    return out.str();
}

jstring getSkeletonJson(JNIEnv* env, RiveFileHandle*, jint, jint, jint) {
    throwRuntimeException(env, "Invalid file handle");
    return nullptr;
}

jstring getMeshOverlayJson(JNIEnv* env, RiveFileHandle*, jint, jint, jint) {
    throwRuntimeException(env, "Invalid file handle");
    return nullptr;
}

jstring exportSkeletonMotionJson(JNIEnv* env, jstring rivPath, jint, jint, float, float, jstring) {
    if (toStdString(env, rivPath).empty()) {
        throwRuntimeException(env, "Unable to read .riv file for skeleton export");
        return nullptr;
    }
    return nullptr;
}
