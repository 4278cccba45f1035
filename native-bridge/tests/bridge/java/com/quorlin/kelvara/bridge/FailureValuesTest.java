package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.Callable;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestFactory;

/**
 * Every native method called with handle 0 and null or empty arguments, with
 * no GL context current: the failure value it returns, or the one Java
 * exception it raises.
 */
class FailureValuesTest {
    private static final Object VOID = new Object();
    private static final Object NOT_CHECKED = new Object();

    private record Case(String method, String arguments, Callable<Object> call, Object expected,
                        Class<? extends Throwable> exception, String message) {}

    private static Case returns(String method, String arguments, Object expected, Callable<Object> call) {
        return new Case(method, arguments, call, expected, null, null);
    }

    private static Case runs(String method, String arguments, Runnable call) {
        return new Case(method, arguments, () -> {
            call.run();
            return VOID;
        }, VOID, null, null);
    }

    private static Case raises(String method, String arguments, String message, Callable<Object> call) {
        return new Case(method, arguments, call, null, RuntimeException.class, message);
    }

    private static final String INVALID_FILE = "Invalid file handle";
    private static final String INVALID_ARTBOARD_INDEX = "Invalid artboard index";
    private static final String INVALID_ARTBOARD = "Invalid artboard";
    private static final String INVALID_ANIMATION = "Invalid animation index";
    private static final String INVALID_STATE_MACHINE = "Invalid state machine index";
    private static final String INVALID_INPUT = "Invalid input index";

    private static List<Case> cases() {
        return List.of(
                // Context and file lifecycle.
                raises("createContext", "no GL context current", "RenderContextGLImpl::MakeContext() failed",
                        RiveBridge::createContext),
                runs("destroyContext", "0", () -> RiveBridge.destroyContext(0)),
                returns("loadFile", "0, null", 0L, () -> RiveBridge.loadFile(0, null)),
                returns("loadFile", "0, empty path", 0L, () -> RiveBridge.loadFile(0, "")),
                returns("loadFileWithAssets", "0, nulls", 0L,
                        () -> RiveBridge.loadFileWithAssets(0, null, null, null)),
                returns("loadFileWithAssets", "0, empty arrays", 0L,
                        () -> RiveBridge.loadFileWithAssets(0, "", new String[0], new byte[0][])),
                returns("loadFileForInspector", "null", 0L, () -> RiveBridge.loadFileForInspector(null)),
                runs("destroyFile", "0", () -> RiveBridge.destroyFile(0)),
                returns("getAnimationNames", "null", new String[0], () -> RiveBridge.getAnimationNames(null)),
                returns("getAnimationNames", "empty path", new String[0], () -> RiveBridge.getAnimationNames("")),

                // Rendering and playback.
                returns("renderFrame", "0, 0, 0x0", null, () -> RiveBridge.renderFrame(0, 0, 0, 0)),
                returns("renderFrame", "0, 0, 64x64", null, () -> RiveBridge.renderFrame(0, 0, 64, 64)),
                runs("setAnimation", "0", () -> RiveBridge.setAnimation(0, 0, 0)),
                runs("setStateMachine", "0", () -> RiveBridge.setStateMachine(0, 0, 0)),
                runs("setAnimationSpeed", "0", () -> RiveBridge.setAnimationSpeed(0, 2f)),
                runs("pauseAnimation", "0", () -> RiveBridge.pauseAnimation(0)),
                runs("resumeAnimation", "0", () -> RiveBridge.resumeAnimation(0)),

                // State-machine inputs and pointer events.
                runs("setSMInputBool", "0, null", () -> RiveBridge.setSMInputBool(0, 0, null, true)),
                runs("setSMInputBool", "0, empty name", () -> RiveBridge.setSMInputBool(0, 0, "", true)),
                runs("setSMInputNumber", "0, null", () -> RiveBridge.setSMInputNumber(0, 0, null, 1f)),
                runs("fireSMTrigger", "0, null", () -> RiveBridge.fireSMTrigger(0, 0, null)),
                returns("pointerDown", "0", false, () -> RiveBridge.pointerDown(0, 1f, 2f)),
                returns("pointerMove", "0", false, () -> RiveBridge.pointerMove(0, 1f, 2f)),
                returns("pointerUp", "0", false, () -> RiveBridge.pointerUp(0, 1f, 2f)),

                // View-model properties.
                returns("setViewModelBool", "0, null", false, () -> RiveBridge.setViewModelBool(0, null, true)),
                returns("setViewModelNumber", "0, null", false,
                        () -> RiveBridge.setViewModelNumber(0, null, 1f)),
                returns("setViewModelString", "0, nulls", false,
                        () -> RiveBridge.setViewModelString(0, null, null)),
                returns("setViewModelString", "0, empty strings", false,
                        () -> RiveBridge.setViewModelString(0, "", "")),
                returns("setViewModelColor", "0, null", false,
                        () -> RiveBridge.setViewModelColor(0, null, 0xFF00FF00)),
                returns("setViewModelEnum", "0, nulls", false, () -> RiveBridge.setViewModelEnum(0, null, null)),
                returns("fireViewModelTrigger", "0, null", false, () -> RiveBridge.fireViewModelTrigger(0, null)),
                returns("getLastViewModelApplyError", "0", "", () -> RiveBridge.getLastViewModelApplyError(0)),

                // Content queries.
                raises("getFileRuntimeVersion", "0", INVALID_FILE, () -> RiveBridge.getFileRuntimeVersion(0)),
                raises("getArtboardCount", "0", INVALID_FILE, () -> RiveBridge.getArtboardCount(0)),
                raises("getArtboardName", "0", INVALID_ARTBOARD_INDEX, () -> RiveBridge.getArtboardName(0, 0)),
                raises("getArtboardWidth", "0", INVALID_ARTBOARD_INDEX, () -> RiveBridge.getArtboardWidth(0, 0)),
                raises("getArtboardHeight", "0", INVALID_ARTBOARD_INDEX,
                        () -> RiveBridge.getArtboardHeight(0, 0)),
                raises("isDefaultArtboard", "0", INVALID_FILE, () -> RiveBridge.isDefaultArtboard(0, 0)),
                raises("isDefaultArtboard", "0, index -1", INVALID_FILE, () -> RiveBridge.isDefaultArtboard(0, -1)),
                returns("getDefaultViewModelName", "0", "", () -> RiveBridge.getDefaultViewModelName(0, 0)),
                returns("getDefaultViewModelPropertyCount", "0", 0,
                        () -> RiveBridge.getDefaultViewModelPropertyCount(0, 0)),
                returns("getDefaultViewModelPropertyName", "0", "",
                        () -> RiveBridge.getDefaultViewModelPropertyName(0, 0, 0)),
                returns("getDefaultViewModelPropertyType", "0", 0,
                        () -> RiveBridge.getDefaultViewModelPropertyType(0, 0, 0)),
                raises("getAnimationCount", "0", INVALID_ARTBOARD, () -> RiveBridge.getAnimationCount(0, 0)),
                raises("getAnimationName", "0", INVALID_ANIMATION, () -> RiveBridge.getAnimationName(0, 0, 0)),
                raises("getAnimationDuration", "0", INVALID_ANIMATION,
                        () -> RiveBridge.getAnimationDuration(0, 0, 0)),
                raises("getAnimationFPS", "0", INVALID_ANIMATION, () -> RiveBridge.getAnimationFPS(0, 0, 0)),
                raises("getAnimationLoop", "0", INVALID_ANIMATION, () -> RiveBridge.getAnimationLoop(0, 0, 0)),
                raises("getStateMachineCount", "0", INVALID_ARTBOARD, () -> RiveBridge.getStateMachineCount(0, 0)),
                raises("getStateMachineName", "0", INVALID_STATE_MACHINE,
                        () -> RiveBridge.getStateMachineName(0, 0, 0)),
                raises("getSMInputCount", "0", "Invalid SM", () -> RiveBridge.getSMInputCount(0, 0, 0)),
                raises("getSMInputName", "0", INVALID_INPUT, () -> RiveBridge.getSMInputName(0, 0, 0, 0)),
                raises("getSMInputType", "0", INVALID_INPUT, () -> RiveBridge.getSMInputType(0, 0, 0, 0)),
                raises("getSMInputDefaultBool", "0", INVALID_INPUT,
                        () -> RiveBridge.getSMInputDefaultBool(0, 0, 0, 0)),
                raises("getSMInputDefaultNumber", "0", INVALID_INPUT,
                        () -> RiveBridge.getSMInputDefaultNumber(0, 0, 0, 0)),
                raises("getEventCount", "0", INVALID_ARTBOARD, () -> RiveBridge.getEventCount(0, 0)),
                raises("getEventName", "0", INVALID_ARTBOARD, () -> RiveBridge.getEventName(0, 0, 0, 0)),
                raises("getEventType", "0", INVALID_ARTBOARD, () -> RiveBridge.getEventType(0, 0, 0, 0)),
                raises("getNestedArtboardCount", "0", INVALID_ARTBOARD,
                        () -> RiveBridge.getNestedArtboardCount(0, 0)),
                raises("getNestedArtboardName", "0", INVALID_ARTBOARD,
                        () -> RiveBridge.getNestedArtboardName(0, 0, 0)),
                raises("getNestedArtboardSourceName", "0", INVALID_ARTBOARD,
                        () -> RiveBridge.getNestedArtboardSourceName(0, 0, 0)),
                raises("getAssetCount", "0", INVALID_FILE, () -> RiveBridge.getAssetCount(0)),
                raises("getAssetName", "0", INVALID_FILE, () -> RiveBridge.getAssetName(0, 0)),
                raises("getAssetType", "0", INVALID_FILE, () -> RiveBridge.getAssetType(0, 0)),
                returns("getAssetSizeBytes", "0", 0, () -> RiveBridge.getAssetSizeBytes(0, 0)),
                returns("getAssetSizeBytes", "any arguments", 0, () -> RiveBridge.getAssetSizeBytes(-1L, 7)),
                raises("getAssetCdnUuid", "0", INVALID_FILE, () -> RiveBridge.getAssetCdnUuid(0, 0)),
                raises("getAssetCdnUrl", "0", INVALID_FILE, () -> RiveBridge.getAssetCdnUrl(0, 0)),
                returns("getAssetBytes", "0", null, () -> RiveBridge.getAssetBytes(0, 0)),

                // Inspection reports and file-level tools.
                raises("getStateMachineGraphJson", "0", INVALID_STATE_MACHINE,
                        () -> RiveBridge.getStateMachineGraphJson(0, 0, 0)),
                returns("debugPointerHitJson", "0",
                        "{\"artboardIndex\":0,\"stateMachineIndex\":0,\"x\":0,\"y\":0,\"status\":\"invalid-artboard\"}",
                        () -> RiveBridge.debugPointerHitJson(0, 0, 0, 0f, 0f)),
                returns("debugPointerHitJson", "0, negative indices, fractional point",
                        "{\"artboardIndex\":-1,\"stateMachineIndex\":-2,\"x\":1.5,\"y\":-1.23457e+06,"
                                + "\"status\":\"invalid-artboard\"}",
                        () -> RiveBridge.debugPointerHitJson(0, -1, -2, 1.5f, -1234567f)),
                raises("getSkeletonJson", "0", INVALID_FILE, () -> RiveBridge.getSkeletonJson(0, 0, 100, 100)),
                raises("getMeshOverlayJson", "0", INVALID_FILE,
                        () -> RiveBridge.getMeshOverlayJson(0, 0, 100, 100)),
                raises("exportSkeletonMotionJson", "null paths", "Unable to read .riv file for skeleton export",
                        () -> RiveBridge.exportSkeletonMotionJson(null, 0, 0, 30f, 1f, null)),
                raises("exportSkeletonMotionJson", "empty path", "Unable to read .riv file for skeleton export",
                        () -> RiveBridge.exportSkeletonMotionJson("", 0, 0, 30f, 1f, "")),
                // Its JSON result comes with the deep inspection report.
                // A null path reads as an unreadable file: still a report, with an error.
                returns("getDeepInspectJson", "null", "Unknown error deep_inspect.read_failed",
                        () -> deepInspectOutcome(RiveBridge.getDeepInspectJson(null))),
                // Null paths are empty paths: the output-path guard refuses at once.
                returns("buildRevPreviewJson", "nulls",
                        "{\"ok\":false,\"outputPath\":\"\",\"rawfilePath\":\"\",\"reportPath\":\"\","
                                + "\"classificationCode\":\"\",\"classificationStatus\":\"\","
                                + "\"classificationReason\":\"\",\"outputSha256\":\"\",\"rawfileSha256\":\"\","
                                + "\"diagnostics\":[{\"severity\":\"error\",\"code\":\"template_guard.empty_output\","
                                + "\"message\":\"output path is empty\"}]}",
                        () -> RiveBridge.buildRevPreviewJson(null, null, null, null)));
    }

    @TestFactory
    Stream<DynamicTest> everyMethodFailsAsDocumented() {
        return cases().stream().map(c -> DynamicTest.dynamicTest(c.method() + "(" + c.arguments() + ")",
                () -> check(c)));
    }

    /** The file kind and the diagnostics (severity and code) of a deep inspection report. */
    @SuppressWarnings("unchecked")
    private static String deepInspectOutcome(String json) {
        Map<String, Object> report = (Map<String, Object>) MiniJson.parse(json);
        StringBuilder outcome = new StringBuilder((String) report.get("fileKind"));
        for (Object entry : (List<Object>) report.get("diagnostics")) {
            Map<String, Object> diagnostic = (Map<String, Object>) entry;
            outcome.append(' ').append(diagnostic.get("severity")).append(' ').append(diagnostic.get("code"));
        }
        return outcome.toString();
    }

    private static void check(Case c) throws Exception {
        if (c.exception() != null) {
            Throwable thrown = assertThrows(Throwable.class, c.call()::call);
            assertSame(c.exception(), thrown.getClass(), () -> "exception class, message " + thrown.getMessage());
            assertEquals(c.message(), thrown.getMessage());
            return;
        }
        Object actual = c.call().call();
        if (c.expected() == NOT_CHECKED) {
            return;
        }
        if (c.expected() instanceof String[] expectedArray) {
            assertArrayEquals(expectedArray, (String[]) actual);
        } else if (c.expected() == null) {
            assertNull(actual);
        } else {
            assertEquals(c.expected(), actual);
        }
    }

    @Test
    void tableCoversEveryNativeMethod() {
        Set<String> natives = Arrays.stream(RiveBridge.class.getDeclaredMethods())
                .filter(m -> Modifier.isNative(m.getModifiers()))
                .map(Method::getName)
                .collect(Collectors.toCollection(TreeSet::new));
        Set<String> covered = cases().stream().map(Case::method).collect(Collectors.toCollection(TreeSet::new));
        assertEquals(natives, covered);
        assertEquals(68, natives.size(), "native methods declared by RiveBridge");
    }
}
