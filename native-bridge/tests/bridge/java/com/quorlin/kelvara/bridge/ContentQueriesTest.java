package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.nio.file.Files;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.TestFactory;

/**
 * The content getters on real inspector handles: their answers where the
 * reference data has nothing to compare with (nested artboards, CDN
 * addresses), and their failure values and messages for indices that miss.
 */
class ContentQueriesTest {
    private static final String INVALID_ARTBOARD_INDEX = "Invalid artboard index";
    private static final String INVALID_ARTBOARD = "Invalid artboard";
    private static final String INVALID_ANIMATION = "Invalid animation index";
    private static final String INVALID_STATE_MACHINE = "Invalid state machine index";
    private static final String INVALID_INPUT = "Invalid input index";
    private static final String INVALID_EVENT = "Invalid event index";
    private static final String INVALID_NESTED = "Invalid nested artboard index";
    private static final String INVALID_ASSET = "Invalid asset index";

    /**
     * Four artboards: "main-inputs" and "main-vms" each host one nested
     * artboard ("child", "child-vm"), both with the default view model "vm"
     * (one property); one animation and one state machine on the first; no
     * events and no assets.
     */
    private static long nested;
    /** One image asset referenced through the CDN only. */
    private static long hosted;
    /** Two image assets without CDN uuid and without bytes. */
    private static long outOfBand;

    @BeforeAll
    static void load() {
        if (Files.isDirectory(Corpus.rivDir())) {
            nested = RiveBridge.loadFileForInspector(Corpus.riv("unit/advance_blend_mode.riv").toString());
            hosted = RiveBridge.loadFileForInspector(Corpus.riv("unit/hosted_image_file.riv").toString());
            outOfBand = RiveBridge.loadFileForInspector(Corpus.riv("unit/out_of_band/walle.riv").toString());
        }
    }

    @AfterAll
    static void destroy() {
        RiveBridge.destroyFile(nested);
        RiveBridge.destroyFile(hosted);
        RiveBridge.destroyFile(outOfBand);
    }

    private record Case(String name, Callable<Object> call, Object expected, String message) {}

    private static Case returns(String name, Object expected, Callable<Object> call) {
        return new Case(name, call, expected, null);
    }

    private static Case raises(String name, String message, Callable<Object> call) {
        return new Case(name, call, null, message);
    }

    private static List<Case> cases() {
        long f = nested;
        return List.of(
                returns("getFileRuntimeVersion", 7, () -> RiveBridge.getFileRuntimeVersion(f)),
                raises("getArtboardName(-1)", INVALID_ARTBOARD_INDEX, () -> RiveBridge.getArtboardName(f, -1)),
                raises("getArtboardName(count)", INVALID_ARTBOARD_INDEX, () -> RiveBridge.getArtboardName(f, 4)),
                raises("getArtboardWidth(count)", INVALID_ARTBOARD_INDEX, () -> RiveBridge.getArtboardWidth(f, 4)),
                raises("getArtboardHeight(-1)", INVALID_ARTBOARD_INDEX, () -> RiveBridge.getArtboardHeight(f, -1)),
                returns("isDefaultArtboard(0)", true, () -> RiveBridge.isDefaultArtboard(f, 0)),
                returns("isDefaultArtboard(1)", false, () -> RiveBridge.isDefaultArtboard(f, 1)),
                returns("isDefaultArtboard(-1)", false, () -> RiveBridge.isDefaultArtboard(f, -1)),
                returns("isDefaultArtboard(count)", false, () -> RiveBridge.isDefaultArtboard(f, 4)),

                returns("getDefaultViewModelName(1)", "vm", () -> RiveBridge.getDefaultViewModelName(f, 1)),
                returns("getDefaultViewModelName(no view model)", "", () -> RiveBridge.getDefaultViewModelName(f, 3)),
                returns("getDefaultViewModelName(count)", "", () -> RiveBridge.getDefaultViewModelName(f, 4)),
                returns("getDefaultViewModelPropertyCount(-1)", 0,
                        () -> RiveBridge.getDefaultViewModelPropertyCount(f, -1)),
                returns("getDefaultViewModelPropertyName(1, 0)", "blend-value",
                        () -> RiveBridge.getDefaultViewModelPropertyName(f, 1, 0)),
                returns("getDefaultViewModelPropertyName(1, 1)", "",
                        () -> RiveBridge.getDefaultViewModelPropertyName(f, 1, 1)),
                returns("getDefaultViewModelPropertyName(1, -1)", "",
                        () -> RiveBridge.getDefaultViewModelPropertyName(f, 1, -1)),
                returns("getDefaultViewModelPropertyType(1, 0) number", 2,
                        () -> RiveBridge.getDefaultViewModelPropertyType(f, 1, 0)),
                returns("getDefaultViewModelPropertyType(1, 1)", 0,
                        () -> RiveBridge.getDefaultViewModelPropertyType(f, 1, 1)),

                raises("getAnimationCount(count)", INVALID_ARTBOARD, () -> RiveBridge.getAnimationCount(f, 4)),
                raises("getAnimationName(bad artboard)", INVALID_ANIMATION, () -> RiveBridge.getAnimationName(f, 4, 0)),
                raises("getAnimationName(count)", INVALID_ANIMATION, () -> RiveBridge.getAnimationName(f, 0, 1)),
                raises("getAnimationName(-1)", INVALID_ANIMATION, () -> RiveBridge.getAnimationName(f, 0, -1)),
                raises("getAnimationDuration(count)", INVALID_ANIMATION,
                        () -> RiveBridge.getAnimationDuration(f, 0, 1)),
                raises("getAnimationFPS(bad artboard)", INVALID_ANIMATION, () -> RiveBridge.getAnimationFPS(f, -1, 0)),
                raises("getAnimationLoop(count)", INVALID_ANIMATION, () -> RiveBridge.getAnimationLoop(f, 0, 1)),

                raises("getStateMachineCount(-1)", INVALID_ARTBOARD, () -> RiveBridge.getStateMachineCount(f, -1)),
                raises("getStateMachineName(count)", INVALID_STATE_MACHINE,
                        () -> RiveBridge.getStateMachineName(f, 0, 1)),
                raises("getStateMachineName(bad artboard)", INVALID_STATE_MACHINE,
                        () -> RiveBridge.getStateMachineName(f, 4, 0)),
                raises("getSMInputCount(count)", "Invalid SM", () -> RiveBridge.getSMInputCount(f, 0, 1)),
                returns("getSMInputName(3, 0, 0)", "Number 1", () -> RiveBridge.getSMInputName(f, 3, 0, 0)),
                raises("getSMInputName(count)", INVALID_INPUT, () -> RiveBridge.getSMInputName(f, 3, 0, 1)),
                raises("getSMInputName(bad machine)", INVALID_INPUT, () -> RiveBridge.getSMInputName(f, 3, 1, 0)),
                raises("getSMInputType(count)", INVALID_INPUT, () -> RiveBridge.getSMInputType(f, 3, 0, 1)),
                raises("getSMInputDefaultBool(-1)", INVALID_INPUT,
                        () -> RiveBridge.getSMInputDefaultBool(f, 3, 0, -1)),
                returns("getSMInputDefaultBool(number input)", false,
                        () -> RiveBridge.getSMInputDefaultBool(f, 3, 0, 0)),
                raises("getSMInputDefaultNumber(count)", INVALID_INPUT,
                        () -> RiveBridge.getSMInputDefaultNumber(f, 3, 0, 1)),

                returns("getEventCount(0)", 0, () -> RiveBridge.getEventCount(f, 0)),
                raises("getEventCount(count)", INVALID_ARTBOARD, () -> RiveBridge.getEventCount(f, 4)),
                raises("getEventName(bad artboard)", INVALID_ARTBOARD, () -> RiveBridge.getEventName(f, 4, 0, 0)),
                raises("getEventName(count)", INVALID_EVENT, () -> RiveBridge.getEventName(f, 0, 0, 0)),
                raises("getEventType(-1)", INVALID_EVENT, () -> RiveBridge.getEventType(f, 0, 0, -1)),

                returns("getNestedArtboardCount(0)", 1, () -> RiveBridge.getNestedArtboardCount(f, 0)),
                returns("getNestedArtboardCount(2)", 0, () -> RiveBridge.getNestedArtboardCount(f, 2)),
                raises("getNestedArtboardCount(count)", INVALID_ARTBOARD,
                        () -> RiveBridge.getNestedArtboardCount(f, 4)),
                returns("getNestedArtboardName(0, 0) unnamed", "", () -> RiveBridge.getNestedArtboardName(f, 0, 0)),
                returns("getNestedArtboardSourceName(0, 0)", "child",
                        () -> RiveBridge.getNestedArtboardSourceName(f, 0, 0)),
                returns("getNestedArtboardSourceName(1, 0)", "child-vm",
                        () -> RiveBridge.getNestedArtboardSourceName(f, 1, 0)),
                raises("getNestedArtboardName(count)", INVALID_NESTED, () -> RiveBridge.getNestedArtboardName(f, 0, 1)),
                raises("getNestedArtboardSourceName(-1)", INVALID_NESTED,
                        () -> RiveBridge.getNestedArtboardSourceName(f, 0, -1)),
                raises("getNestedArtboardSourceName(bad artboard)", INVALID_ARTBOARD,
                        () -> RiveBridge.getNestedArtboardSourceName(f, -1, 0)),

                returns("getAssetCount", 0, () -> RiveBridge.getAssetCount(f)),
                raises("getAssetName(count)", INVALID_ASSET, () -> RiveBridge.getAssetName(f, 0)),
                raises("getAssetType(-1)", INVALID_ASSET, () -> RiveBridge.getAssetType(f, -1)),
                raises("getAssetCdnUuid(count)", INVALID_ASSET, () -> RiveBridge.getAssetCdnUuid(f, 0)),
                raises("getAssetCdnUrl(count)", INVALID_ASSET, () -> RiveBridge.getAssetCdnUrl(f, 0)),
                returns("getAssetBytes(count)", null, () -> RiveBridge.getAssetBytes(f, 0)),
                returns("getAssetBytes(-1)", null, () -> RiveBridge.getAssetBytes(hosted, -1)),

                returns("getAssetCdnUuid(hosted)", "edcb1816-8405-4983-acd2-16db48d85df4",
                        () -> RiveBridge.getAssetCdnUuid(hosted, 0)),
                returns("getAssetCdnUrl(hosted)",
                        "https://public.uat.rive.app/cdn/uuid/edcb1816-8405-4983-acd2-16db48d85df4",
                        () -> RiveBridge.getAssetCdnUrl(hosted, 0)),
                // Referenced through the CDN only: nothing in the file to record.
                returns("getAssetBytes(hosted)", null, () -> RiveBridge.getAssetBytes(hosted, 0)),
                returns("getAssetType(hosted image)", 1, () -> RiveBridge.getAssetType(hosted, 0)),
                returns("getAssetCdnUuid(no uuid)", "", () -> RiveBridge.getAssetCdnUuid(outOfBand, 1)),
                returns("getAssetCdnUrl(no uuid)", "", () -> RiveBridge.getAssetCdnUrl(outOfBand, 1)),
                returns("getAssetName(out of band)", "eve.png", () -> RiveBridge.getAssetName(outOfBand, 1)),
                returns("getAssetBytes(out of band)", null, () -> RiveBridge.getAssetBytes(outOfBand, 1)));
    }

    @TestFactory
    Stream<DynamicTest> gettersAnswerOrFailAsDocumented() {
        // Without the corpus the one test it gives is skipped with the corpus
        // message: an assumption that fails in the factory itself would leave
        // the class with no test at all, which the launcher counts as a failure.
        if (!Files.isDirectory(Corpus.rivDir())) {
            return Stream.of(DynamicTest.dynamicTest("corpus files", Corpus::require));
        }
        return cases().stream().map(c -> DynamicTest.dynamicTest(c.name(), () -> check(c)));
    }

    private static void check(Case c) throws Exception {
        if (c.message() != null) {
            Throwable thrown = assertThrows(Throwable.class, c.call()::call);
            assertSame(RuntimeException.class, thrown.getClass(), thrown::toString);
            assertEquals(c.message(), thrown.getMessage());
            return;
        }
        Object actual = c.call().call();
        if (c.expected() == null) {
            assertNull(actual);
        } else {
            assertEquals(c.expected(), actual);
        }
    }
}
