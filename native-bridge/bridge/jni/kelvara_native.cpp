// The JNI entry points of com.quorlin.kelvara.bridge.RiveBridge. Each one only
// converts its arguments, holds the handles it names for the call, hands over
// to the plain function that does the work and turns the answer into a Java
// value (a failure into its exception), inside a guard that keeps C++
// exceptions from reaching the JVM. The second JNI argument (class or object)
// is never read.

#include "deep_inspect/deep_inspect_entry.hpp"
#include "handles/file_loading.hpp"
#include "handles/handle_registry.hpp"
#include "jni/java_frame_sink.hpp"
#include "jni/jni_support.hpp"
#include "playback/playback.hpp"
#include "playback/state_machine_inputs.hpp"
#include "playback/view_model_setters.hpp"
#include "preview/preview_entry.hpp"
#include "render/frame_road.hpp"
#include "render/rive_context.hpp"
#include "reports/content_queries.hpp"
#include "reports/inspection_reports.hpp"

#include <memory>

// The JVM finds a native method by symbol, so name must match the Java method exactly:
// KELVARA_JNI(jlong, createContext) defines
// Java_com_quorlin_kelvara_bridge_RiveBridge_createContext. The short symbol carries no parameter
// types, so a parameter list that differs from the Java declaration still links and then reads
// wrong arguments. The prefix also keeps an entry apart from the plain function of the same name
// that it calls.
#define KELVARA_JNI(result, name) JNIEXPORT result JNICALL Java_com_quorlin_kelvara_bridge_RiveBridge_##name

using namespace kelvara::bridge;

namespace {

// The host serialises calls per handle; one that does not gets this instead
// of two calls racing over one object.
void raiseBusy(JNIEnv* env, HandleKind kind) {
    // Only HandleKind::file gets the file message; a kind added later would be reported as a
    // context until this choice is extended.
    raiseFailure(env, Failure{FailureKind::illegalState, kind == HandleKind::file
                                                             ? "File handle is in use by another call"
                                                             : "Context handle is in use by another call"});
}

// Runs body with the object behind the handle held for the call (null when
// the handle is not live, as for handle 0); false, having run nothing, when
// another call holds it, which raises IllegalStateException.
template <typename T, typename Body> bool whileHeld(JNIEnv* env, HandleKind kind, jlong handle, Body&& body) {
    // The lease lives to the end of this function, so it covers the whole of body and is given up
    // on a normal return and when body throws alike.
    const HandleLease lease(kind, handle);
    // Busy must be tested before the object is fetched: a busy handle runs no body, whereas a
    // handle that is not live does run it, with null.
    if (lease.busy()) {
        raiseBusy(env, kind);
        return false;
    }
    // T is not checked against kind, so a caller has to pair them itself: RiveFileHandle with
    // HandleKind::file, RiveContext with HandleKind::context.
    body(lease.as<T>());
    return true;
}

// A file handle's call, answering what body returns (failure when the
// handle is held elsewhere or the body fails).
template <typename J, typename Body> J withFile(JNIEnv* env, jlong file, J failure, Body&& body) {
    // The guard is the outermost layer, so it also covers the lease, the string conversions inside
    // body and the building of the Java value. An exception from any of them ends with failure as
    // the answer.
    return guardedCall(failure, [&]() -> J {
        // Starting from failure covers the busy case: whileHeld then never calls the lambda and
        // result goes back unchanged, which is why its bool can be ignored below. A busy handle in
        // getSMInputType, for example, gives -1 together with the raised exception.
        J result = failure;
        // The call to answer sits inside the lambda, so the result of body is turned into its Java
        // value while the file is still held, and no other call can change the file in between.
        whileHeld<RiveFileHandle>(env, HandleKind::file, file,
                                  [&](RiveFileHandle* held) { result = answer(env, body(held), failure); });
        return result;
    });
}

// The overload for entries that return nothing, picked because no failure value is passed. A
// raised exception is then the only sign that the call did not run.
template <typename Body> void withFile(JNIEnv* env, jlong file, Body&& body) {
    guardedCall([&] { whileHeld<RiveFileHandle>(env, HandleKind::file, file, body); });
}

// The same with a context handle.
template <typename J, typename Body> J withContext(JNIEnv* env, jlong context, J failure, Body&& body) {
    // Unlike withFile, this does not pass the result of body through answer. The body must
    // therefore give a finished J and raise its own failures, as registeredFile and the nested
    // withFile in renderFrame do.
    return guardedCall(failure, [&]() -> J {
        J result = failure;
        whileHeld<RiveContext>(env, HandleKind::context, context, [&](RiveContext* held) { result = body(held); });
        return result;
    });
}

// A loaded file as a registered handle; a failure raises and gives 0.
jlong registeredFile(JNIEnv* env, FileHandleResult loaded) {
    // Handle 0 is the failure answer for both kinds of handle, and later calls made with it reach
    // their bodies with a null object.
    if (!loaded.ok()) {
        raiseFailure(env, loaded.failure());
        return 0;
    }
    // A reference, not a move: the file stays owned by loaded until release below, so leaving
    // early still frees it.
    std::unique_ptr<RiveFileHandle>& handle = loaded.value();
    // Registering comes before release on purpose. If it throws, the unique_ptr still owns the
    // file and deletes it; with the order turned round the file would leak.
    registerHandle(HandleKind::file, handle.get());
    // From here the Java side holds the only reference to the file, as a number, and has to give
    // it back through destroyFile.
    return toHandle(handle.release());
}

// Builds a String array of the same length and order as texts, where a missing text stays a null
// element: {"idle", nullopt, "run"} becomes ["idle", null, "run"]. Indices therefore still match
// the source list. An empty vector gives an empty array, not null.
jobjectArray javaStringArray(JNIEnv* env, const std::vector<std::optional<std::string>>& texts) {
    jclass stringClass = env->FindClass("java/lang/String");
    // A failed FindClass leaves a Java exception pending, so the function must return without
    // making further JNI calls such as NewObjectArray.
    if (stringClass == nullptr)
        return nullptr;
    // The null initial element is what the loop relies on when it skips a missing text.
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (array == nullptr)
        return nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i])
            continue;
        jstring text = newJavaString(env, *texts[i]);
        // One string that cannot be made abandons the whole array, so Java never gets a partly
        // filled one. The local reference to the array is released by the JVM when the native
        // method returns.
        if (text == nullptr)
            return nullptr;
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // The array keeps the string alive by now. Dropping the local reference on each pass keeps
        // the number of live references constant, however long the list is; otherwise a long list
        // could exhaust the local reference table.
        env->DeleteLocalRef(text);
    }
    return array;
}

// A jboolean is an unsigned byte, so it can hold more than two values. Only JNI_TRUE, which is 1,
// counts as true here; a 2 would read as false.
bool isTrue(jboolean value) {
    return value == JNI_TRUE;
}

} // namespace

extern "C" {

// Context and file lifecycle.

KELVARA_JNI(jlong, createContext)(JNIEnv* env, jobject) {
    // The literal is typed as jlong{0} because guardedCall is given its result type through this
    // argument. The inner createContext is the plain bridge function, not a recursive call.
    return guardedCall(jlong{0}, [&]() -> jlong {
        Result<RiveContext*> made = createContext();
        if (!made.ok()) {
            raiseFailure(env, made.failure());
            return 0;
        }
        // The context is registered before its handle is returned, so the first call Java makes
        // with that handle already finds it live.
        registerHandle(HandleKind::context, made.value());
        return toHandle(made.value());
    });
}

KELVARA_JNI(void, destroyContext)(JNIEnv*, jobject, jlong context) {
    guardedCall([&] {
        // Destruction depends on retireHandle answering true, and the number is turned back into a
        // pointer only after that. When it answers false nothing is destroyed and no Java
        // exception is raised from here, since env is not even named.
        if (retireHandle(HandleKind::context, context))
            destroyContext(handleFrom<RiveContext>(context));
    });
}

KELVARA_JNI(jlong, loadFile)(JNIEnv* env, jobject, jlong context, jstring path) {
    // The context is held for the whole load, so another call on the same context meanwhile is
    // refused as busy. The new file needs no lease, because its handle is not known to Java until
    // this returns.
    return withContext(env, context, jlong{0}, [&](RiveContext* live) {
        return registeredFile(env, loadFile(live, toOptionalString(env, path)));
    });
}

KELVARA_JNI(jlong, loadFileWithAssets)
(JNIEnv* env, jobject, jlong context, jstring path, jobjectArray assetNames, jobjectArray assetBytes) {
    return withContext(env, context, jlong{0}, [&](RiveContext* live) {
        // A context that is not live ends the call with 0 before the path or the asset arrays are
        // converted, and without an exception. loadFile differs: it hands the null context on to
        // the plain function.
        if (live == nullptr)
            return jlong{0};
        // A statement of its own fixes the order, path first and asset arrays second. As arguments
        // of one call, C++ would leave open which is converted first.
        const std::optional<std::string> pathText = toOptionalString(env, path);
        return registeredFile(env, loadFileWithAssets(live, pathText, assetBytesFromJava(env, assetNames, assetBytes)));
    });
}

KELVARA_JNI(jlong, loadFileForInspector)(JNIEnv* env, jobject, jstring path) {
    // No context is involved, so there is nothing to hold and the guard alone is enough. The file
    // is registered like one from the other loaders and is likewise ended by destroyFile.
    return guardedCall(jlong{0},
                       [&] { return registeredFile(env, loadFileForInspector(toOptionalString(env, path))); });
}

KELVARA_JNI(void, destroyFile)(JNIEnv*, jobject, jlong file) {
    guardedCall([&] {
        // The same sequence as in destroyContext: retire first, and destroy only if that
        // succeeded. The two kinds are kept apart, so a context handle must not be passed here.
        if (retireHandle(HandleKind::file, file))
            destroyFile(handleFrom<RiveFileHandle>(file));
    });
}

KELVARA_JNI(jobjectArray, getAnimationNames)(JNIEnv* env, jobject, jstring path) {
    // Works from a path, without a file handle, and leaves nothing registered behind. A null array
    // means the names could not be turned into a Java array or an exception was caught.
    return guardedCall(jobjectArray{nullptr},
                       [&] { return javaStringArray(env, getAnimationNames(toOptionalString(env, path))); });
}

// Rendering and playback.

KELVARA_JNI(jbyteArray, renderFrame)(JNIEnv* env, jobject, jlong context, jlong file, jint width, jint height) {
    // Both objects are held for the whole frame, the context first and the file inside it. If the
    // file is busy, the inner call raises and gives null, and the context is let go as the outer
    // lambda returns. Either object may still be null when renderFrame gets it.
    return withContext(env, context, jbyteArray{nullptr}, [&](RiveContext* live) {
        return withFile(env, file, jbyteArray{nullptr}, [&](RiveFileHandle* handle) {
            JavaFrameSink sink(env);
            // The sink is asked for its frame only after renderFrame reports success; otherwise
            // Java gets null and never a half-written array.
            return renderFrame(live, handle, width, height, sink) ? sink.frame() : nullptr;
        });
    });
}

KELVARA_JNI(void, setAnimation)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    // Indices go on unchecked, because the plain function tests them against the artboard. An
    // index it refuses gives the host no sign, since the entry returns nothing.
    withFile(env, file, [&](RiveFileHandle* handle) { setAnimation(handle, artboard, animation); });
}

KELVARA_JNI(void, setStateMachine)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine) {
    withFile(env, file, [&](RiveFileHandle* handle) { setStateMachine(handle, artboard, stateMachine); });
}

KELVARA_JNI(void, setAnimationSpeed)(JNIEnv* env, jobject, jlong file, jfloat speed) {
    withFile(env, file, [&](RiveFileHandle* handle) { setAnimationSpeed(handle, speed); });
}

KELVARA_JNI(void, pauseAnimation)(JNIEnv* env, jobject, jlong file) {
    withFile(env, file, [&](RiveFileHandle* handle) { pauseAnimation(handle); });
}

KELVARA_JNI(void, resumeAnimation)(JNIEnv* env, jobject, jlong file) {
    withFile(env, file, [&](RiveFileHandle* handle) { resumeAnimation(handle); });
}

// State-machine inputs and pointer events.

KELVARA_JNI(void, setSMInputBool)(JNIEnv* env, jobject, jlong file, jint, jstring name, jboolean value) {
    // The unnamed jint is never read: the input is looked up by name in whichever state machine is
    // active on the handle. The name is converted inside the lease, so a busy handle costs no
    // conversion.
    withFile(env, file,
             [&](RiveFileHandle* handle) { setSMInputBool(handle, toOptionalString(env, name), isTrue(value)); });
}

KELVARA_JNI(void, setSMInputNumber)(JNIEnv* env, jobject, jlong file, jint, jstring name, jfloat value) {
    withFile(env, file, [&](RiveFileHandle* handle) { setSMInputNumber(handle, toOptionalString(env, name), value); });
}

KELVARA_JNI(void, fireSMTrigger)(JNIEnv* env, jobject, jlong file, jint, jstring name) {
    // As with the other two input entries, the unnamed jint has no effect. A trigger also settles
    // the state machine at once, which setting a bool or a number does not.
    withFile(env, file, [&](RiveFileHandle* handle) { fireSMTrigger(handle, toOptionalString(env, name)); });
}

KELVARA_JNI(jboolean, pointerDown)(JNIEnv* env, jobject, jlong file, jfloat x, jfloat y) {
    // JNI_FALSE covers a miss, a handle without an active state machine and a busy handle; only
    // the last of these leaves an exception pending.
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) { return pointerDown(handle, x, y); });
}

KELVARA_JNI(jboolean, pointerMove)(JNIEnv* env, jobject, jlong file, jfloat x, jfloat y) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) { return pointerMove(handle, x, y); });
}

KELVARA_JNI(jboolean, pointerUp)(JNIEnv* env, jobject, jlong file, jfloat x, jfloat y) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) { return pointerUp(handle, x, y); });
}

// View-model properties.

KELVARA_JNI(jboolean, setViewModelBool)(JNIEnv* env, jobject, jlong file, jstring path, jboolean value) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) {
        // The value goes through isTrue, so the plain function gets a proper bool whatever byte
        // the host passed.
        return setViewModelBool(handle, toOptionalString(env, path), isTrue(value));
    });
}

KELVARA_JNI(jboolean, setViewModelNumber)(JNIEnv* env, jobject, jlong file, jstring path, jfloat value) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) {
        return setViewModelNumber(handle, toOptionalString(env, path), value);
    });
}

KELVARA_JNI(jboolean, setViewModelString)(JNIEnv* env, jobject, jlong file, jstring path, jstring value) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) {
        // Path and value are both converted within one argument list, so neither conversion may
        // rely on the other having run first.
        return setViewModelString(handle, toOptionalString(env, path), toOptionalString(env, value));
    });
}

KELVARA_JNI(jboolean, setViewModelColor)(JNIEnv* env, jobject, jlong file, jstring path, jint color) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) {
        // The colour travels as a signed int with its bits unchanged, so one with the top bit set
        // is negative here: 0xFF000000 arrives as -16777216.
        return setViewModelColor(handle, toOptionalString(env, path), color);
    });
}

KELVARA_JNI(jboolean, setViewModelEnum)(JNIEnv* env, jobject, jlong file, jstring path, jstring value) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) {
        return setViewModelEnum(handle, toOptionalString(env, path), toOptionalString(env, value));
    });
}

KELVARA_JNI(jboolean, fireViewModelTrigger)(JNIEnv* env, jobject, jlong file, jstring path) {
    return withFile(env, file, jboolean{JNI_FALSE},
                    [&](RiveFileHandle* handle) { return fireViewModelTrigger(handle, toOptionalString(env, path)); });
}

KELVARA_JNI(jstring, getLastViewModelApplyError)(JNIEnv* env, jobject, jlong file) {
    // This read needs the lease too, so asking while another call holds the file gives null plus
    // an exception, not the stored text.
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getLastViewModelApplyError(handle); });
}

// Content queries.

KELVARA_JNI(jint, getFileRuntimeVersion)(JNIEnv* env, jobject, jlong file) {
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) { return getFileRuntimeVersion(handle); });
}

KELVARA_JNI(jint, getArtboardCount)(JNIEnv* env, jobject, jlong file) {
    // A count of 0 can also mean that the call failed, so the host has to look at the pending
    // exception to tell an empty file from a busy one. The same goes for the other counts below.
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) { return getArtboardCount(handle); });
}

KELVARA_JNI(jstring, getArtboardName)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getArtboardName(handle, artboard); });
}

KELVARA_JNI(jfloat, getArtboardWidth)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jfloat{0}, [&](RiveFileHandle* handle) { return getArtboardWidth(handle, artboard); });
}

KELVARA_JNI(jfloat, getArtboardHeight)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jfloat{0}, [&](RiveFileHandle* handle) { return getArtboardHeight(handle, artboard); });
}

KELVARA_JNI(jboolean, isDefaultArtboard)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jboolean{JNI_FALSE},
                    [&](RiveFileHandle* handle) { return isDefaultArtboard(handle, artboard); });
}

KELVARA_JNI(jstring, getDefaultViewModelName)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getDefaultViewModelName(handle, artboard); });
}

KELVARA_JNI(jint, getDefaultViewModelPropertyCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jint{0},
                    [&](RiveFileHandle* handle) { return getDefaultViewModelPropertyCount(handle, artboard); });
}

KELVARA_JNI(jstring, getDefaultViewModelPropertyName)(JNIEnv* env, jobject, jlong file, jint artboard, jint property) {
    return withFile(env, file, jstring{nullptr}, [&](RiveFileHandle* handle) {
        return getDefaultViewModelPropertyName(handle, artboard, property);
    });
}

KELVARA_JNI(jint, getDefaultViewModelPropertyType)(JNIEnv* env, jobject, jlong file, jint artboard, jint property) {
    // The fallback is 0 here but -1 in getSMInputType and getAssetType. The host sees these
    // values, so the entries should not be made uniform without changing it as well.
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) {
        return getDefaultViewModelPropertyType(handle, artboard, property);
    });
}

KELVARA_JNI(jint, getAnimationCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) { return getAnimationCount(handle, artboard); });
}

KELVARA_JNI(jstring, getAnimationName)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getAnimationName(handle, artboard, animation); });
}

KELVARA_JNI(jfloat, getAnimationDuration)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return withFile(env, file, jfloat{0},
                    [&](RiveFileHandle* handle) { return getAnimationDuration(handle, artboard, animation); });
}

KELVARA_JNI(jfloat, getAnimationFPS)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return withFile(env, file, jfloat{0},
                    [&](RiveFileHandle* handle) { return getAnimationFPS(handle, artboard, animation); });
}

KELVARA_JNI(jint, getAnimationLoop)(JNIEnv* env, jobject, jlong file, jint artboard, jint animation) {
    return withFile(env, file, jint{0},
                    [&](RiveFileHandle* handle) { return getAnimationLoop(handle, artboard, animation); });
}

KELVARA_JNI(jint, getStateMachineCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) { return getStateMachineCount(handle, artboard); });
}

KELVARA_JNI(jstring, getStateMachineName)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getStateMachineName(handle, artboard, stateMachine); });
}

KELVARA_JNI(jint, getSMInputCount)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine) {
    return withFile(env, file, jint{0},
                    [&](RiveFileHandle* handle) { return getSMInputCount(handle, artboard, stateMachine); });
}

KELVARA_JNI(jstring, getSMInputName)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getSMInputName(handle, artboard, stateMachine, input); });
}

KELVARA_JNI(jint, getSMInputType)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    // With -1 as the fallback, a failed call can be told apart from an input type of 0.
    return withFile(env, file, jint{-1},
                    [&](RiveFileHandle* handle) { return getSMInputType(handle, artboard, stateMachine, input); });
}

KELVARA_JNI(jboolean, getSMInputDefaultBool)
(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    return withFile(env, file, jboolean{JNI_FALSE}, [&](RiveFileHandle* handle) {
        return getSMInputDefaultBool(handle, artboard, stateMachine, input);
    });
}

KELVARA_JNI(jfloat, getSMInputDefaultNumber)
(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jint input) {
    return withFile(env, file, jfloat{0}, [&](RiveFileHandle* handle) {
        return getSMInputDefaultNumber(handle, artboard, stateMachine, input);
    });
}

KELVARA_JNI(jint, getEventCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) { return getEventCount(handle, artboard); });
}

KELVARA_JNI(jstring, getEventName)(JNIEnv* env, jobject, jlong file, jint artboard, jint, jint event) {
    // The jint between artboard and event is never read, but it has to stay in the parameter list:
    // without it, event would receive the value Java passes in that position.
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getEventName(handle, artboard, event); });
}

KELVARA_JNI(jint, getEventType)(JNIEnv* env, jobject, jlong file, jint artboard, jint, jint event) {
    // As in getEventName, the third number is skipped and only artboard and event select the
    // entry.
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) { return getEventType(handle, artboard, event); });
}

KELVARA_JNI(jint, getNestedArtboardCount)(JNIEnv* env, jobject, jlong file, jint artboard) {
    return withFile(env, file, jint{0},
                    [&](RiveFileHandle* handle) { return getNestedArtboardCount(handle, artboard); });
}

KELVARA_JNI(jstring, getNestedArtboardName)(JNIEnv* env, jobject, jlong file, jint artboard, jint nested) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getNestedArtboardName(handle, artboard, nested); });
}

KELVARA_JNI(jstring, getNestedArtboardSourceName)(JNIEnv* env, jobject, jlong file, jint artboard, jint nested) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getNestedArtboardSourceName(handle, artboard, nested); });
}

KELVARA_JNI(jint, getAssetCount)(JNIEnv* env, jobject, jlong file) {
    return withFile(env, file, jint{0}, [&](RiveFileHandle* handle) { return getAssetCount(handle); });
}

KELVARA_JNI(jstring, getAssetName)(JNIEnv* env, jobject, jlong file, jint asset) {
    return withFile(env, file, jstring{nullptr}, [&](RiveFileHandle* handle) { return getAssetName(handle, asset); });
}

KELVARA_JNI(jint, getAssetType)(JNIEnv* env, jobject, jlong file, jint asset) {
    return withFile(env, file, jint{-1}, [&](RiveFileHandle* handle) { return getAssetType(handle, asset); });
}

// Reads none of its arguments, so the host may declare any.
KELVARA_JNI(jint, getAssetSizeBytes)(JNIEnv*, jobject) {
    // Neither guard nor lease is needed, as a constant touches no file and cannot throw. The
    // answer is the same for a busy or dead handle.
    return 0;
}

KELVARA_JNI(jstring, getAssetCdnUuid)(JNIEnv* env, jobject, jlong file, jint asset) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getAssetCdnUuid(handle, asset); });
}

KELVARA_JNI(jstring, getAssetCdnUrl)(JNIEnv* env, jobject, jlong file, jint asset) {
    return withFile(env, file, jstring{nullptr}, [&](RiveFileHandle* handle) { return getAssetCdnUrl(handle, asset); });
}

KELVARA_JNI(jbyteArray, getAssetBytes)(JNIEnv* env, jobject, jlong file, jint asset) {
    return withFile(env, file, jbyteArray{nullptr}, [&](RiveFileHandle* handle) -> jbyteArray {
        // The vector is only borrowed, so its bytes are copied into the Java array before the
        // lease ends. A null pointer gives Java null, while an empty vector still goes to
        // newJavaBytes with size 0.
        const std::vector<std::uint8_t>* bytes = getAssetBytes(handle, asset);
        return bytes != nullptr ? newJavaBytes(env, bytes->data(), bytes->size()) : nullptr;
    });
}

// Inspection reports and file-level tools.

KELVARA_JNI(jstring, getStateMachineGraphJson)(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getStateMachineGraphJson(handle, artboard, stateMachine); });
}

KELVARA_JNI(jstring, debugPointerHitJson)
(JNIEnv* env, jobject, jlong file, jint artboard, jint stateMachine, jfloat x, jfloat y) {
    return withFile(env, file, jstring{nullptr}, [&](RiveFileHandle* handle) {
        // The plain function has a different name from its entry here, so a search for
        // debugPointerHitJson alone does not lead to the code that does the work.
        return debugPointerHitReport(handle, artboard, stateMachine, x, y);
    });
}

KELVARA_JNI(jstring, getSkeletonJson)
(JNIEnv* env, jobject, jlong file, jint artboard, jint viewWidth, jint viewHeight) {
    return withFile(env, file, jstring{nullptr},
                    [&](RiveFileHandle* handle) { return getSkeletonJson(handle, artboard, viewWidth, viewHeight); });
}

KELVARA_JNI(jstring, getMeshOverlayJson)
(JNIEnv* env, jobject, jlong file, jint artboard, jint viewWidth, jint viewHeight) {
    return withFile(env, file, jstring{nullptr}, [&](RiveFileHandle* handle) {
        return getMeshOverlayJson(handle, artboard, viewWidth, viewHeight);
    });
}

KELVARA_JNI(jstring, exportSkeletonMotionJson)
(JNIEnv* env, jobject, jstring rivPath, jint artboard, jint animation, jfloat sampleFps, jfloat playbackSpeed,
 jstring generatorVersion) {
    // This export opens its source by path, so no lease is taken. Without withFile, the step
    // through answer has to be written out here, so that a failure still becomes a Java exception
    // and a null string.
    return guardedCall(jstring{nullptr}, [&] {
        return answer(env,
                      exportSkeletonMotionJson(toStdString(env, rivPath), artboard, animation, sampleFps, playbackSpeed,
                                               toStdString(env, generatorVersion)),
                      jstring{nullptr});
    });
}

KELVARA_JNI(jstring, getDeepInspectJson)(JNIEnv* env, jobject, jstring path) {
    return guardedCall(jstring{nullptr}, [&]() -> jstring {
        const std::string report = getDeepInspectJson(toStdString(env, path));
        // An empty report is passed to Java as null and not as "", so the host needs to test for
        // null only.
        return report.empty() ? nullptr : newJavaString(env, report);
    });
}

KELVARA_JNI(jstring, buildRevPreviewJson)
(JNIEnv* env, jobject, jstring sourcePath, jstring templatePath, jstring outputPath, jstring resourceSourcePath) {
    // The text is converted directly, without answer, so whatever the builder has to say about a
    // failed preview must be in the returned text or be thrown. A thrown exception ends in the
    // guard and gives null.
    return guardedCall(jstring{nullptr}, [&] {
        return newJavaString(env,
                             buildRevPreviewJson(toStdString(env, sourcePath), toStdString(env, templatePath),
                                                 toStdString(env, outputPath), toStdString(env, resourceSourcePath)));
    });
}

} // extern "C"
