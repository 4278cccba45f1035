/*
 * Describes the bridge's native methods once, as a macro table of name, result type and parameter
 * list, and builds a struct of typed function pointers from it. A loader, declared last, takes a
 * library path and hands back those pointers together with a report of what could not be found.
 * Callers look at the report first and then call straight through the pointers, passing a JNIEnv
 * and a receiver object as Java would. Because the struct is expanded from the table, a method
 * added to the table gains its pointer without another edit.
 */
#pragma once

// The JNI library loaded at run time (dlopen on Linux, LoadLibrary on
// Windows) with its 68 entry points resolved by their JNI names.

#include <jni.h>

#include <string>

namespace kelvara::test {

// X is a macro supplied by the user of the table and is expanded once for each row. The parameter
// list keeps its own parentheses so that its commas do not split it into several macro arguments.
// A symbol looked up by name carries no type, so nothing checks a row against the library: result,
// order and widths must be kept equal to the native definition by hand. Take care with neighbours
// of one type, such as the two jlong handles of renderFrame, which are passed as context and then
// file; swapping them still compiles.
#define KELVARA_BRIDGE_METHODS(X)                                                                                      \
    X(createContext, jlong, (JNIEnv*, jobject))                                                                        \
    X(destroyContext, void, (JNIEnv*, jobject, jlong))                                                                 \
    X(loadFile, jlong, (JNIEnv*, jobject, jlong, jstring))                                                             \
    X(loadFileWithAssets, jlong, (JNIEnv*, jobject, jlong, jstring, jobjectArray, jobjectArray))                      \
    X(loadFileForInspector, jlong, (JNIEnv*, jobject, jstring))                                                        \
    X(destroyFile, void, (JNIEnv*, jobject, jlong))                                                                    \
    X(getAnimationNames, jobjectArray, (JNIEnv*, jobject, jstring))                                                    \
    X(renderFrame, jbyteArray, (JNIEnv*, jobject, jlong, jlong, jint, jint))                                           \
    X(setAnimation, void, (JNIEnv*, jobject, jlong, jint, jint))                                                       \
    X(setStateMachine, void, (JNIEnv*, jobject, jlong, jint, jint))                                                    \
    X(setAnimationSpeed, void, (JNIEnv*, jobject, jlong, jfloat))                                                      \
    X(pauseAnimation, void, (JNIEnv*, jobject, jlong))                                                                 \
    X(resumeAnimation, void, (JNIEnv*, jobject, jlong))                                                                \
    X(setSMInputBool, void, (JNIEnv*, jobject, jlong, jint, jstring, jboolean))                                        \
    X(setSMInputNumber, void, (JNIEnv*, jobject, jlong, jint, jstring, jfloat))                                        \
    X(fireSMTrigger, void, (JNIEnv*, jobject, jlong, jint, jstring))                                                   \
    X(pointerDown, jboolean, (JNIEnv*, jobject, jlong, jfloat, jfloat))                                                \
    X(pointerMove, jboolean, (JNIEnv*, jobject, jlong, jfloat, jfloat))                                                \
    X(pointerUp, jboolean, (JNIEnv*, jobject, jlong, jfloat, jfloat))                                                  \
    X(setViewModelBool, jboolean, (JNIEnv*, jobject, jlong, jstring, jboolean))                                        \
    X(setViewModelNumber, jboolean, (JNIEnv*, jobject, jlong, jstring, jfloat))                                        \
    X(setViewModelString, jboolean, (JNIEnv*, jobject, jlong, jstring, jstring))                                       \
    X(setViewModelColor, jboolean, (JNIEnv*, jobject, jlong, jstring, jint))                                           \
    X(setViewModelEnum, jboolean, (JNIEnv*, jobject, jlong, jstring, jstring))                                         \
    X(fireViewModelTrigger, jboolean, (JNIEnv*, jobject, jlong, jstring))                                              \
    X(getLastViewModelApplyError, jstring, (JNIEnv*, jobject, jlong))                                                  \
    X(getFileRuntimeVersion, jint, (JNIEnv*, jobject, jlong))                                                          \
    X(getArtboardCount, jint, (JNIEnv*, jobject, jlong))                                                               \
    X(getArtboardName, jstring, (JNIEnv*, jobject, jlong, jint))                                                       \
    X(getArtboardWidth, jfloat, (JNIEnv*, jobject, jlong, jint))                                                       \
    X(getArtboardHeight, jfloat, (JNIEnv*, jobject, jlong, jint))                                                      \
    X(isDefaultArtboard, jboolean, (JNIEnv*, jobject, jlong, jint))                                                    \
    X(getDefaultViewModelName, jstring, (JNIEnv*, jobject, jlong, jint))                                               \
    X(getDefaultViewModelPropertyCount, jint, (JNIEnv*, jobject, jlong, jint))                                         \
    X(getDefaultViewModelPropertyName, jstring, (JNIEnv*, jobject, jlong, jint, jint))                                 \
    X(getDefaultViewModelPropertyType, jint, (JNIEnv*, jobject, jlong, jint, jint))                                    \
    X(getAnimationCount, jint, (JNIEnv*, jobject, jlong, jint))                                                        \
    X(getAnimationName, jstring, (JNIEnv*, jobject, jlong, jint, jint))                                                \
    X(getAnimationDuration, jfloat, (JNIEnv*, jobject, jlong, jint, jint))                                             \
    X(getAnimationFPS, jfloat, (JNIEnv*, jobject, jlong, jint, jint))                                                  \
    X(getAnimationLoop, jint, (JNIEnv*, jobject, jlong, jint, jint))                                                   \
    X(getStateMachineCount, jint, (JNIEnv*, jobject, jlong, jint))                                                     \
    X(getStateMachineName, jstring, (JNIEnv*, jobject, jlong, jint, jint))                                             \
    X(getSMInputCount, jint, (JNIEnv*, jobject, jlong, jint, jint))                                                    \
    X(getSMInputName, jstring, (JNIEnv*, jobject, jlong, jint, jint, jint))                                            \
    X(getSMInputType, jint, (JNIEnv*, jobject, jlong, jint, jint, jint))                                               \
    X(getSMInputDefaultBool, jboolean, (JNIEnv*, jobject, jlong, jint, jint, jint))                                    \
    X(getSMInputDefaultNumber, jfloat, (JNIEnv*, jobject, jlong, jint, jint, jint))                                    \
    X(getEventCount, jint, (JNIEnv*, jobject, jlong, jint))                                                            \
    X(getEventName, jstring, (JNIEnv*, jobject, jlong, jint, jint, jint))                                              \
    X(getEventType, jint, (JNIEnv*, jobject, jlong, jint, jint, jint))                                                 \
    X(getNestedArtboardCount, jint, (JNIEnv*, jobject, jlong, jint))                                                   \
    X(getNestedArtboardName, jstring, (JNIEnv*, jobject, jlong, jint, jint))                                           \
    X(getNestedArtboardSourceName, jstring, (JNIEnv*, jobject, jlong, jint, jint))                                     \
    X(getAssetCount, jint, (JNIEnv*, jobject, jlong))                                                                  \
    X(getAssetName, jstring, (JNIEnv*, jobject, jlong, jint))                                                          \
    X(getAssetType, jint, (JNIEnv*, jobject, jlong, jint))                                                             \
    X(getAssetSizeBytes, jint, (JNIEnv*, jobject))                                                                     \
    X(getAssetCdnUuid, jstring, (JNIEnv*, jobject, jlong, jint))                                                       \
    X(getAssetCdnUrl, jstring, (JNIEnv*, jobject, jlong, jint))                                                        \
    X(getAssetBytes, jbyteArray, (JNIEnv*, jobject, jlong, jint))                                                      \
    X(getStateMachineGraphJson, jstring, (JNIEnv*, jobject, jlong, jint, jint))                                        \
    X(debugPointerHitJson, jstring, (JNIEnv*, jobject, jlong, jint, jint, jfloat, jfloat))                             \
    X(getSkeletonJson, jstring, (JNIEnv*, jobject, jlong, jint, jint, jint))                                           \
    X(getMeshOverlayJson, jstring, (JNIEnv*, jobject, jlong, jint, jint, jint))                                        \
    X(exportSkeletonMotionJson, jstring, (JNIEnv*, jobject, jstring, jint, jint, jfloat, jfloat, jstring))            \
    X(getDeepInspectJson, jstring, (JNIEnv*, jobject, jstring))                                                        \
    X(buildRevPreviewJson, jstring, (JNIEnv*, jobject, jstring, jstring, jstring, jstring))

// One pointer for each table row, in table order, under the method's plain name. Code that uses
// the struct reads like ordinary calls, for example b.getAssetCount(e, nullptr, file), and the
// compiler checks the arguments against the row. It does not check the pointer for null, so a call
// through an entry that was not resolved is undefined behaviour.
struct BridgeMethods {
// The row for getAssetCount becomes jint(JNICALL* getAssetCount)(JNIEnv*, jobject, jlong) =
// nullptr. JNICALL has to stay inside the parentheses beside the star, since it sets the calling
// convention of the function pointed to, and jni.h defines it differently for each platform. The
// null initialiser gives an entry that has not been filled a definite value instead of an
// indeterminate one.
#define KELVARA_BRIDGE_POINTER(name, result, parameters) result(JNICALL* name) parameters = nullptr;
    // The helper macro is undefined right after this expansion, so other code can expand the same
    // table with an X of its own, for instance to go through the method names.
    KELVARA_BRIDGE_METHODS(KELVARA_BRIDGE_POINTER)
#undef KELVARA_BRIDGE_POINTER
};

// The library at `path` stays loaded for the process. Empty `missing` means
// every entry point was found; otherwise it names the first one absent, or
// the library when it did not load.
struct BridgeLibrary {
    // Usable in full only when the other field is empty. These are plain pointers, so a copy of
    // the struct calls the same loaded code and owns nothing that has to be released.
    BridgeMethods methods;
    // Holds a single name, not a list: with several entry points absent, fixing the reported one
    // can bring up the next.
    std::string missing;
};

// Reports failure through the returned value's missing field, so test that field before the first
// call through methods. The result has no library handle in it, which means a caller cannot unload
// the library through it and has no clean-up to do; the pointers can be kept as long as needed.
BridgeLibrary loadBridgeLibrary(const std::string& path);

} // namespace kelvara::test
