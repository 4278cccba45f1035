// The JNI entry points of com.quorlin.kelvara.bridge.RiveBridge. Each one only
// converts handles and hands over to the function that does the work, inside
// a guard that keeps C++ exceptions from reaching the JVM. The second JNI
// argument (class or object) is never read.

#include "reports/content_queries.hpp"
#include "deep_inspect/deep_inspect_entry.hpp"
#include "handles/file_loading.hpp"
#include "render/frame_road.hpp"
#include "handles/handle_registry.hpp"
#include "reports/inspection_reports.hpp"
#include "jni/jni_support.hpp"
#include "playback/playback.hpp"
#include "preview/preview_entry.hpp"
#include "render/rive_context.hpp"
#include "playback/state_machine_inputs.hpp"
#include "playback/view_model_setters.hpp"

#define KELVARA_JNI(result, name) JNIEXPORT result JNICALL Java_com_quorlin_kelvara_bridge_RiveBridge_##name

using namespace kelvara::bridge;

namespace {

// A handle that is not live for its kind (destroyed, never made, or of the
// other kind) reads as no object at all.
RiveContext* contextFrom(jlong handle) {
    return isLiveHandle(HandleKind::context, handle) ? handleFrom<RiveContext>(handle) : nullptr;
}

RiveFileHandle* fileFrom(jlong handle) {
    return isLiveHandle(HandleKind::file, handle) ? handleFrom<RiveFileHandle>(handle) : nullptr;
}

jlong registered(HandleKind kind, void* object) {
    registerHandle(kind, object);
    return toHandle(object);
}

} // namespace

extern "C" {

// Context and file lifecycle.

KELVARA_JNI(jlong, createContext)(JNIEnv* env, jobject) {
    return guardedCall(jlong{0}, [&] { return registered(HandleKind::context, createContext(env)); });
}

KELVARA_JNI(void, destroyContext)(JNIEnv*, jobject, jlong context) {
    guardedCall([&] {
        if (unregisterHandle(HandleKind::context, context))
            destroyContext(handleFrom<RiveContext>(context));
    });
}

KELVARA_JNI(jlong, loadFile)(JNIEnv* env, jobject, jlong context, jstring path) {
    return guardedCall(jlong{0},
                       [&] { return registered(HandleKind::file, loadFile(env, contextFrom(context), path)); });
}

KELVARA_JNI(jlong, loadFileWithAssets)
(JNIEnv* env, jobject, jlong context, jstring path, jobjectArray assetNames, jobjectArray assetBytes) {
    return guardedCall(jlong{0}, [&] {
        return registered(HandleKind::file,
                          loadFileWithAssets(env, contextFrom(context), path, assetNames, assetBytes));
    });
}

KELVARA_JNI(jlong, loadFileForInspector)(JNIEnv* env, jobject, jstring path) {
    return guardedCall(jlong{0}, [&] { return registered(HandleKind::file, loadFileForInspector(env, path)); });
}

KELVARA_JNI(void, destroyFile)(JNIEnv*, jobject, jlong file) {
    guardedCall([&] {
        if (unregisterHandle(HandleKind::file, file))
            destroyFile(handleFrom<RiveFileHandle>(file));
    });
}

KELVARA_JNI(jobjectArray, getAnimationNames)(JNIEnv* env, jobject, jstring path) {
    return guardedCall(jobjectArray{nullptr}, [&] { return getAnimationNames(env, path); });
}

// Rendering and playback.

KELVARA_JNI(jbyteArray, renderFrame)(JNIEnv* env, jobject, jlong context, jlong file, jint width, jint height) {
    return guardedCall(jbyteArray{nullptr},
                       [&] { return renderFrame(env, contextFrom(context), fileFrom(file), width, height); });
}

KELVARA_JNI(void, setAnimation)(JNIEnv*, jobject, jlong file, jint artboard, jint animation) {
    guardedCall([&] { setAnimation(fileFrom(file), artboard, animation); });
}

KELVARA_JNI(void, setStateMachine)(JNIEnv*, jobject, jlong file, jint artboard, jint stateMachine) {
    guardedCall([&] { setStateMachine(fileFrom(file), artboard, stateMachine); });
}

KELVARA_JNI(void, setAnimationSpeed)(JNIEnv*, jobject, jlong file, jfloat speed) {
    guardedCall([&] { setAnimationSpeed(fileFrom(file), speed); });
}

KELVARA_JNI(void, pauseAnimation)(JNIEnv*, jobject, jlong file) {
    guardedCall([&] { pauseAnimation(fileFrom(file)); });
}

KELVARA_JNI(void, resumeAnimation)(JNIEnv*, jobject, jlong file) {
    guardedCall([&] { resumeAnimation(fileFrom(file)); });
}

// State-machine inputs and pointer events.

KELVARA_JNI(void, setSMInputBool)(JNIEnv* env, jobject, jlong file, jint, jstring name, jboolean value) {
    guardedCall([&] { setSMInputBool(env, fileFrom(file), name, value); });
}

KELVARA_JNI(void, setSMInputNumber)(JNIEnv* env, jobject, jlong file, jint, jstring name, jfloat value) {
    guardedCall([&] { setSMInputNumber(env, fileFrom(file), name, value); });
}

KELVARA_JNI(void, fireSMTrigger)(JNIEnv* env, jobject, jlong file, jint, jstring name) {
    guardedCall([&] { fireSMTrigger(env, fileFrom(file), name); });
}

KELVARA_JNI(jboolean, pointerDown)(JNIEnv*, jobject, jlong file, jfloat x, jfloat y) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return pointerDown(fileFrom(file), x, y); });
}

KELVARA_JNI(jboolean, pointerMove)(JNIEnv*, jobject, jlong file, jfloat x, jfloat y) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return pointerMove(fileFrom(file), x, y); });
}

KELVARA_JNI(jboolean, pointerUp)(JNIEnv*, jobject, jlong file, jfloat x, jfloat y) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return pointerUp(fileFrom(file), x, y); });
}

// View-model properties.

KELVARA_JNI(jboolean, setViewModelBool)(JNIEnv* env, jobject, jlong file, jstring path, jboolean value) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return setViewModelBool(env, fileFrom(file), path, value); });
}

KELVARA_JNI(jboolean, setViewModelNumber)(JNIEnv* env, jobject, jlong file, jstring path, jfloat value) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return setViewModelNumber(env, fileFrom(file), path, value); });
}

KELVARA_JNI(jboolean, setViewModelString)(JNIEnv* env, jobject, jlong file, jstring path, jstring value) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return setViewModelString(env, fileFrom(file), path, value); });
}

KELVARA_JNI(jboolean, setViewModelColor)(JNIEnv* env, jobject, jlong file, jstring path, jint color) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return setViewModelColor(env, fileFrom(file), path, color); });
}

KELVARA_JNI(jboolean, setViewModelEnum)(JNIEnv* env, jobject, jlong file, jstring path, jstring value) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return setViewModelEnum(env, fileFrom(file), path, value); });
}

KELVARA_JNI(jboolean, fireViewModelTrigger)(JNIEnv* env, jobject, jlong file, jstring path) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return fireViewModelTrigger(env, fileFrom(file), path); });
}

KELVARA_JNI(jstring, getLastViewModelApplyError)(JNIEnv* env, jobject, jlong file) {
    return guardedCall(jstring{nullptr}, [&] { return getLastViewModelApplyError(env, fileFrom(file)); });
}

// Content queries.

KELVARA_JNI(jint, getFileRuntimeVersion)(JNIEnv* env, jobject, jlong file) {
    return guardedCall(jint{0}, [&] { return getFileRuntimeVersion(env, fileFrom(file)); });
}

KELVARA_JNI(jint, getArtboardCount)(JNIEnv* env, jobject, jlong file) {
    return guardedCall(jint{0}, [&] { return getArtboardCount(env, fileFrom(file)); });
}

KELVARA_JNI(jstring, getArtboardName)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jstring{nullptr}, [&] { return getArtboardName(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jfloat, getArtboardWidth)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jfloat{0}, [&] { return getArtboardWidth(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jfloat, getArtboardHeight)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jfloat{0}, [&] { return getArtboardHeight(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jboolean, isDefaultArtboard)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jboolean{JNI_FALSE}, [&] { return isDefaultArtboard(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jstring, getDefaultViewModelName)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jstring{nullptr}, [&] { return getDefaultViewModelName(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jint, getDefaultViewModelPropertyCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jint{0}, [&] { return getDefaultViewModelPropertyCount(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jstring, getDefaultViewModelPropertyName)(JNIEnv* env, jobject, jlong file, jint artboard, jint property) {
    return guardedCall(jstring{nullptr},
                       [&] { return getDefaultViewModelPropertyName(env, fileFrom(file), artboard, property); });
}

KELVARA_JNI(jint, getDefaultViewModelPropertyType)(JNIEnv* env, jobject, jlong file, jint artboard, jint property) {
    return guardedCall(jint{0},
                       [&] { return getDefaultViewModelPropertyType(env, fileFrom(file), artboard, property); });
}

KELVARA_JNI(jint, getAnimationCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jint{0}, [&] { return getAnimationCount(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jstring, getAnimationName)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return guardedCall(jstring{nullptr}, [&] { return getAnimationName(env, fileFrom(file), artboard, animation); });
}

KELVARA_JNI(jfloat, getAnimationDuration)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return guardedCall(jfloat{0}, [&] { return getAnimationDuration(env, fileFrom(file), artboard, animation); });
}

KELVARA_JNI(jfloat, getAnimationFPS)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return guardedCall(jfloat{0}, [&] { return getAnimationFPS(env, fileFrom(file), artboard, animation); });
}

KELVARA_JNI(jint, getAnimationLoop)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return guardedCall(jint{0}, [&] { return getAnimationLoop(env, fileFrom(file), artboard, animation); });
}

KELVARA_JNI(jint, getStateMachineCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jint{0}, [&] { return getStateMachineCount(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jstring, getStateMachineName)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine) {
    return guardedCall(jstring{nullptr},
                       [&] { return getStateMachineName(env, fileFrom(file), artboard, stateMachine); });
}

KELVARA_JNI(jint, getSMInputCount)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine) {
    return guardedCall(jint{0}, [&] { return getSMInputCount(env, fileFrom(file), artboard, stateMachine); });
}

KELVARA_JNI(jstring, getSMInputName)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    return guardedCall(jstring{nullptr},
                       [&] { return getSMInputName(env, fileFrom(file), artboard, stateMachine, input); });
}

KELVARA_JNI(jint, getSMInputType)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    return guardedCall(jint{-1}, [&] { return getSMInputType(env, fileFrom(file), artboard, stateMachine, input); });
}

KELVARA_JNI(jboolean, getSMInputDefaultBool)
(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    return guardedCall(jboolean{JNI_FALSE},
                       [&] { return getSMInputDefaultBool(env, fileFrom(file), artboard, stateMachine, input); });
}

KELVARA_JNI(jfloat, getSMInputDefaultNumber)
(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    return guardedCall(jfloat{0},
                       [&] { return getSMInputDefaultNumber(env, fileFrom(file), artboard, stateMachine, input); });
}

KELVARA_JNI(jint, getEventCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jint{0}, [&] { return getEventCount(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jstring, getEventName)(JNIEnv* env, jobject, jlong file, jint artboard, jint, jint event) {
    return guardedCall(jstring{nullptr}, [&] { return getEventName(env, fileFrom(file), artboard, event); });
}

KELVARA_JNI(jint, getEventType)(JNIEnv* env, jobject, jlong file, jint artboard, jint, jint event) {
    return guardedCall(jint{0}, [&] { return getEventType(env, fileFrom(file), artboard, event); });
}

KELVARA_JNI(jint, getNestedArtboardCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return guardedCall(jint{0}, [&] { return getNestedArtboardCount(env, fileFrom(file), artboard); });
}

KELVARA_JNI(jstring, getNestedArtboardName)(JNIEnv* env, jobject, jlong file, jint artboard, jint nested) {
    return guardedCall(jstring{nullptr}, [&] { return getNestedArtboardName(env, fileFrom(file), artboard, nested); });
}

KELVARA_JNI(jstring, getNestedArtboardSourceName)(JNIEnv* env, jobject, jlong file, jint artboard, jint nested) {
    return guardedCall(jstring{nullptr},
                       [&] { return getNestedArtboardSourceName(env, fileFrom(file), artboard, nested); });
}

KELVARA_JNI(jint, getAssetCount)(JNIEnv* env, jobject, jlong file) {
    return guardedCall(jint{0}, [&] { return getAssetCount(env, fileFrom(file)); });
}

KELVARA_JNI(jstring, getAssetName)(JNIEnv* env, jobject, jlong file, jint asset) {
    return guardedCall(jstring{nullptr}, [&] { return getAssetName(env, fileFrom(file), asset); });
}

KELVARA_JNI(jint, getAssetType)(JNIEnv* env, jobject, jlong file, jint asset) {
    return guardedCall(jint{-1}, [&] { return getAssetType(env, fileFrom(file), asset); });
}

// Reads none of its arguments, so the host may declare any.
KELVARA_JNI(jint, getAssetSizeBytes)(JNIEnv*, jobject) {
    return 0;
}

KELVARA_JNI(jstring, getAssetCdnUuid)(JNIEnv* env, jobject, jlong file, jint asset) {
    return guardedCall(jstring{nullptr}, [&] { return getAssetCdnUuid(env, fileFrom(file), asset); });
}

KELVARA_JNI(jstring, getAssetCdnUrl)(JNIEnv* env, jobject, jlong file, jint asset) {
    return guardedCall(jstring{nullptr}, [&] { return getAssetCdnUrl(env, fileFrom(file), asset); });
}

KELVARA_JNI(jbyteArray, getAssetBytes)(JNIEnv* env, jobject, jlong file, jint asset) {
    return guardedCall(jbyteArray{nullptr}, [&] { return getAssetBytes(env, fileFrom(file), asset); });
}

// Inspection reports and file-level tools.

KELVARA_JNI(jstring, getStateMachineGraphJson)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine) {
    return guardedCall(jstring{nullptr},
                       [&] { return getStateMachineGraphJson(env, fileFrom(file), artboard, stateMachine); });
}

KELVARA_JNI(jstring, debugPointerHitJson)
(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jfloat x, jfloat y) {
    return guardedCall(jstring{nullptr}, [&] {
        const std::string report = debugPointerHitReport(fileFrom(file), artboard, stateMachine, x, y);
        return newJavaString(env, report);
    });
}

KELVARA_JNI(jstring, getSkeletonJson)
(JNIEnv* env, jobject, jlong file, jint artboard, jint viewWidth, jint viewHeight) {
    return guardedCall(jstring{nullptr},
                       [&] { return getSkeletonJson(env, fileFrom(file), artboard, viewWidth, viewHeight); });
}

KELVARA_JNI(jstring, getMeshOverlayJson)
(JNIEnv* env, jobject, jlong file, jint artboard, jint viewWidth, jint viewHeight) {
    return guardedCall(jstring{nullptr},
                       [&] { return getMeshOverlayJson(env, fileFrom(file), artboard, viewWidth, viewHeight); });
}

KELVARA_JNI(jstring, exportSkeletonMotionJson)
(JNIEnv* env, jobject, jstring rivPath, jint artboard, jint animation, jfloat sampleFps, jfloat playbackSpeed,
 jstring generatorVersion) {
    return guardedCall(jstring{nullptr}, [&] {
        return exportSkeletonMotionJson(env, rivPath, artboard, animation, sampleFps, playbackSpeed, generatorVersion);
    });
}

KELVARA_JNI(jstring, getDeepInspectJson)(JNIEnv* env, jobject, jstring path) {
    return guardedCall(jstring{nullptr}, [&] { return getDeepInspectJson(env, path); });
}

KELVARA_JNI(jstring, buildRevPreviewJson)
(JNIEnv* env, jobject, jstring sourcePath, jstring templatePath, jstring outputPath, jstring resourceSourcePath) {
    return guardedCall(jstring{nullptr}, [&] {
        return buildRevPreviewJson(env, sourcePath, templatePath, outputPath, resourceSourcePath);
    });
}

} // extern "C"
