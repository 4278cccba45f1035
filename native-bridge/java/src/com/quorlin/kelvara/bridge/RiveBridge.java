package com.quorlin.kelvara.bridge;

/**
 * The native methods of kelvara_native. Handles are addresses of native
 * objects: 0 is "no object", and every handle is freed only by its destroy
 * method. Calls on one handle must not run concurrently, and the render calls
 * need the GL context of their render context current on the calling thread.
 *
 * <p>The library is loaded from the path in the system property
 * {@code kelvara.native.lib} when it is set, otherwise from java.library.path.
 */
public final class RiveBridge {
    public static final String LIBRARY_PROPERTY = "kelvara.native.lib";

    static {
        String path = System.getProperty(LIBRARY_PROPERTY);
        if (path != null && !path.isEmpty()) {
            System.load(path);
        } else {
            System.loadLibrary("kelvara_native");
        }
    }

    private RiveBridge() {}

    // Context and file lifecycle.
    public static native long createContext();
    public static native void destroyContext(long context);
    public static native long loadFile(long context, String path);
    public static native long loadFileWithAssets(long context, String path, String[] assetNames, byte[][] assetBytes);
    public static native long loadFileForInspector(String path);
    public static native void destroyFile(long file);
    public static native String[] getAnimationNames(String path);

    // Rendering and playback.
    public static native byte[] renderFrame(long context, long file, int width, int height);
    public static native void setAnimation(long file, int artboard, int animation);
    public static native void setStateMachine(long file, int artboard, int stateMachine);
    public static native void setAnimationSpeed(long file, float speed);
    public static native void pauseAnimation(long file);
    public static native void resumeAnimation(long file);

    // State-machine inputs and pointer events.
    public static native void setSMInputBool(long file, int unused, String name, boolean value);
    public static native void setSMInputNumber(long file, int unused, String name, float value);
    public static native void fireSMTrigger(long file, int unused, String name);
    public static native boolean pointerDown(long file, float x, float y);
    public static native boolean pointerMove(long file, float x, float y);
    public static native boolean pointerUp(long file, float x, float y);

    // View-model properties.
    public static native boolean setViewModelBool(long file, String path, boolean value);
    public static native boolean setViewModelNumber(long file, String path, float value);
    public static native boolean setViewModelString(long file, String path, String value);
    public static native boolean setViewModelColor(long file, String path, int color);
    public static native boolean setViewModelEnum(long file, String path, String value);
    public static native boolean fireViewModelTrigger(long file, String path);
    public static native String getLastViewModelApplyError(long file);

    // Content queries.
    public static native int getFileRuntimeVersion(long file);
    public static native int getArtboardCount(long file);
    public static native String getArtboardName(long file, int artboard);
    public static native float getArtboardWidth(long file, int artboard);
    public static native float getArtboardHeight(long file, int artboard);
    public static native boolean isDefaultArtboard(long file, int artboard);
    public static native String getDefaultViewModelName(long file, int artboard);
    public static native int getDefaultViewModelPropertyCount(long file, int artboard);
    public static native String getDefaultViewModelPropertyName(long file, int artboard, int property);
    public static native int getDefaultViewModelPropertyType(long file, int artboard, int property);
    public static native int getAnimationCount(long file, int artboard);
    public static native String getAnimationName(long file, int artboard, int animation);
    public static native float getAnimationDuration(long file, int artboard, int animation);
    public static native float getAnimationFPS(long file, int artboard, int animation);
    public static native int getAnimationLoop(long file, int artboard, int animation);
    public static native int getStateMachineCount(long file, int artboard);
    public static native String getStateMachineName(long file, int artboard, int stateMachine);
    public static native int getSMInputCount(long file, int artboard, int stateMachine);
    public static native String getSMInputName(long file, int artboard, int stateMachine, int input);
    public static native int getSMInputType(long file, int artboard, int stateMachine, int input);
    public static native boolean getSMInputDefaultBool(long file, int artboard, int stateMachine, int input);
    public static native float getSMInputDefaultNumber(long file, int artboard, int stateMachine, int input);
    public static native int getEventCount(long file, int artboard);
    public static native String getEventName(long file, int artboard, int unused, int event);
    public static native int getEventType(long file, int artboard, int unused, int event);
    public static native int getNestedArtboardCount(long file, int artboard);
    public static native String getNestedArtboardName(long file, int artboard, int nested);
    public static native String getNestedArtboardSourceName(long file, int artboard, int nested);
    public static native int getAssetCount(long file);
    public static native String getAssetName(long file, int asset);
    public static native int getAssetType(long file, int asset);
    public static native int getAssetSizeBytes(long file, int asset);
    public static native String getAssetCdnUuid(long file, int asset);
    public static native String getAssetCdnUrl(long file, int asset);
    public static native byte[] getAssetBytes(long file, int asset);

    // Inspection reports and file-level tools.
    public static native String getStateMachineGraphJson(long file, int artboard, int stateMachine);
    public static native String debugPointerHitJson(long file, int artboard, int stateMachine, float x, float y);
    public static native String getSkeletonJson(long file, int artboard, int viewWidth, int viewHeight);
    public static native String getMeshOverlayJson(long file, int artboard, int viewWidth, int viewHeight);
    public static native String exportSkeletonMotionJson(String rivPath, int artboard, int animation, float sampleFps, float playbackSpeed, String generatorVersion);
    public static native String getDeepInspectJson(String path);
    public static native String buildRevPreviewJson(String sourcePath, String templatePath, String outputPath, String resourceSourcePath);
}
