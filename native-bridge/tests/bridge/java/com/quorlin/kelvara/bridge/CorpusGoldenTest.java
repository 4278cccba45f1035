package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.function.Supplier;
import org.junit.jupiter.api.Test;

/**
 * Every corpus file loaded through loadFileForInspector, with every content
 * getter's answer compared with what the format's reference player reports
 * for it (the golden JSON beside the corpus).
 */
class CorpusGoldenTest {
    private static final int SHOWN_DIFFERENCES = 12;
    private static final int KEPT_PER_FILE = 8;

    /** The differences found in one file. */
    private static final class FileCheck {
        private final String file;
        private final List<String> differences = new ArrayList<>();
        private int answers;

        FileCheck(String file) {
            this.file = file;
        }

        void expect(String getter, Object expected, Supplier<Object> call) {
            Object actual = answer(call);
            answers++;
            if (!Objects.equals(expected, actual)) {
                differences.add(file + ": " + getter + " expected " + show(expected) + ", got " + show(actual));
            }
        }

        void note(String difference) {
            differences.add(file + ": " + difference);
        }
    }

    /** The getter's result, or the exception it raised as text. */
    private static Object answer(Supplier<Object> call) {
        try {
            return call.get();
        } catch (RuntimeException e) {
            return "raised " + e.getClass().getSimpleName() + " \"" + e.getMessage() + "\"";
        }
    }

    private static String show(Object value) {
        if (value instanceof String text) {
            return "\"" + text + "\"";
        }
        if (value instanceof byte[] bytes) {
            return "byte[" + bytes.length + "]";
        }
        return String.valueOf(value);
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> map(Object value) {
        return (Map<String, Object>) value;
    }

    @SuppressWarnings("unchecked")
    private static List<Object> list(Object value) {
        return value == null ? List.of() : (List<Object>) value;
    }

    private static int integer(Object value) {
        return ((Double) value).intValue();
    }

    private static float real(Object value) {
        return ((Double) value).floatValue();
    }

    /** The numeric data type the runtime gives each kind of view-model property. */
    private static Integer dataType(String kind) {
        return switch (kind) {
            case "none" -> 0;
            case "string" -> 1;
            case "number" -> 2;
            case "boolean" -> 3;
            case "color" -> 4;
            case "list" -> 5;
            case "enumType" -> 6;
            case "trigger" -> 7;
            case "viewModel" -> 8;
            case "integer" -> 9;
            case "listIndex" -> 10;
            case "image" -> 11;
            case "artboard" -> 12;
            case "font" -> 13;
            case "blob" -> 14;
            default -> null;
        };
    }

    private static int assetType(String kind) {
        return switch (kind) {
            case "font" -> 0;
            case "image" -> 1;
            case "audio" -> 2;
            default -> -1;
        };
    }

    private static int inputType(String kind) {
        return switch (kind) {
            case "bool" -> 0;
            case "number" -> 1;
            case "trigger" -> 2;
            default -> -1;
        };
    }

    private static void compareFile(FileCheck check, long file, Map<String, Object> golden) {
        check.expect("getFileRuntimeVersion()", 7, () -> RiveBridge.getFileRuntimeVersion(file));
        List<Object> artboards = list(golden.get("artboards"));
        check.expect("getArtboardCount()", integer(golden.get("artboardCount")),
                () -> RiveBridge.getArtboardCount(file));
        int defaultIndex = -1;
        for (int a = 0; a < artboards.size() && defaultIndex < 0; a++) {
            if (Objects.equals(map(artboards.get(a)).get("name"), golden.get("defaultArtboard"))) {
                defaultIndex = a;
            }
        }
        List<String> artboardNames = new ArrayList<>();
        for (Object artboard : artboards) {
            artboardNames.add((String) map(artboard).get("name"));
        }
        for (int a = 0; a < artboards.size(); a++) {
            compareArtboard(check, file, a, map(artboards.get(a)), a == defaultIndex, golden, artboardNames);
        }
        compareAssets(check, file, list(golden.get("assets")));
    }

    private static void compareArtboard(FileCheck check, long file, int a, Map<String, Object> artboard,
                                        boolean isDefault, Map<String, Object> golden, List<String> artboardNames) {
        String at = "(" + a + ")";
        check.expect("getArtboardName" + at, artboard.get("name"), () -> RiveBridge.getArtboardName(file, a));
        check.expect("getArtboardWidth" + at, real(artboard.get("width")), () -> RiveBridge.getArtboardWidth(file, a));
        check.expect("getArtboardHeight" + at, real(artboard.get("height")),
                () -> RiveBridge.getArtboardHeight(file, a));
        check.expect("isDefaultArtboard" + at, isDefault, () -> RiveBridge.isDefaultArtboard(file, a));
        compareDefaultViewModel(check, file, a, (String) artboard.get("defaultViewModel"),
                list(golden.get("viewModels")));

        List<Object> animations = list(artboard.get("animations"));
        check.expect("getAnimationCount" + at, animations.size(), () -> RiveBridge.getAnimationCount(file, a));
        for (int i = 0; i < animations.size(); i++) {
            Map<String, Object> animation = map(animations.get(i));
            int n = i;
            String args = "(" + a + ", " + i + ")";
            float fps = real(animation.get("fps"));
            float frames = real(animation.get("duration"));
            check.expect("getAnimationName" + args, animation.get("name"), () -> RiveBridge.getAnimationName(file, a, n));
            check.expect("getAnimationFPS" + args, fps, () -> RiveBridge.getAnimationFPS(file, a, n));
            check.expect("getAnimationDuration" + args, fps == 0f ? 0f : frames / fps,
                    () -> RiveBridge.getAnimationDuration(file, a, n));
            check.expect("getAnimationLoop" + args, integer(animation.get("loop")),
                    () -> RiveBridge.getAnimationLoop(file, a, n));
        }

        List<Object> machines = list(artboard.get("stateMachines"));
        check.expect("getStateMachineCount" + at, machines.size(), () -> RiveBridge.getStateMachineCount(file, a));
        for (int s = 0; s < machines.size(); s++) {
            Map<String, Object> machine = map(machines.get(s));
            int m = s;
            String args = "(" + a + ", " + s + ")";
            check.expect("getStateMachineName" + args, machine.get("name"),
                    () -> RiveBridge.getStateMachineName(file, a, m));
            List<Object> inputs = list(machine.get("inputs"));
            check.expect("getSMInputCount" + args, inputs.size(), () -> RiveBridge.getSMInputCount(file, a, m));
            for (int i = 0; i < inputs.size(); i++) {
                Map<String, Object> input = map(inputs.get(i));
                int n = i;
                String inputArgs = "(" + a + ", " + s + ", " + i + ")";
                Object value = input.get("value");
                check.expect("getSMInputName" + inputArgs, input.get("name"),
                        () -> RiveBridge.getSMInputName(file, a, m, n));
                check.expect("getSMInputType" + inputArgs, inputType((String) input.get("type")),
                        () -> RiveBridge.getSMInputType(file, a, m, n));
                check.expect("getSMInputDefaultBool" + inputArgs, value instanceof Boolean b ? b : false,
                        () -> RiveBridge.getSMInputDefaultBool(file, a, m, n));
                check.expect("getSMInputDefaultNumber" + inputArgs, value instanceof Double d ? d.floatValue() : 0f,
                        () -> RiveBridge.getSMInputDefaultNumber(file, a, m, n));
            }
        }

        List<Object> events = list(artboard.get("events"));
        check.expect("getEventCount" + at, events.size(), () -> RiveBridge.getEventCount(file, a));
        for (int e = 0; e < events.size(); e++) {
            Map<String, Object> event = map(events.get(e));
            int n = e;
            String args = "(" + a + ", " + e + ")";
            check.expect("getEventName" + args, event.get("name"), () -> RiveBridge.getEventName(file, a, 0, n));
            // 131 is the type key of an open-url event, 128 of a general one.
            check.expect("getEventType" + args, integer(event.get("type")) == 131 ? 1 : 0,
                    () -> RiveBridge.getEventType(file, a, 0, n));
        }

        // The reference data lists no nested artboards; each one must still
        // answer, and name an artboard of the file or nothing.
        Object nestedCount = answer(() -> RiveBridge.getNestedArtboardCount(file, a));
        if (!(nestedCount instanceof Integer count)) {
            check.note("getNestedArtboardCount" + at + " gave " + show(nestedCount));
            return;
        }
        for (int i = 0; i < count; i++) {
            int n = i;
            Object name = answer(() -> RiveBridge.getNestedArtboardName(file, a, n));
            Object source = answer(() -> RiveBridge.getNestedArtboardSourceName(file, a, n));
            if (!(name instanceof String)) {
                check.note("getNestedArtboardName(" + a + ", " + i + ") gave " + show(name));
            }
            if (!(source instanceof String text && (text.isEmpty() || artboardNames.contains(text)))) {
                check.note("getNestedArtboardSourceName(" + a + ", " + i + ") gave " + show(source));
            }
        }
    }

    private static void compareDefaultViewModel(FileCheck check, long file, int a, String name,
                                                List<Object> viewModels) {
        String at = "(" + a + ")";
        check.expect("getDefaultViewModelName" + at, name == null ? "" : name,
                () -> RiveBridge.getDefaultViewModelName(file, a));
        List<Object> properties = List.of();
        if (name != null) {
            for (Object viewModel : viewModels) {
                if (name.equals(map(viewModel).get("name"))) {
                    properties = list(map(viewModel).get("properties"));
                    break;
                }
            }
        }
        check.expect("getDefaultViewModelPropertyCount" + at, properties.size(),
                () -> RiveBridge.getDefaultViewModelPropertyCount(file, a));
        for (int p = 0; p < properties.size(); p++) {
            Map<String, Object> property = map(properties.get(p));
            int n = p;
            String args = "(" + a + ", " + p + ")";
            check.expect("getDefaultViewModelPropertyName" + args, property.get("name"),
                    () -> RiveBridge.getDefaultViewModelPropertyName(file, a, n));
            Integer type = dataType((String) property.get("type"));
            if (type == null) {
                check.note("reference property type " + show(property.get("type")) + " has no known number");
                continue;
            }
            check.expect("getDefaultViewModelPropertyType" + args, type,
                    () -> RiveBridge.getDefaultViewModelPropertyType(file, a, n));
        }
    }

    /**
     * The reference lists the assets its loader was offered, the manifest
     * asset (extension "man") included; the file's asset list, which the
     * asset getters read, never holds the manifest.
     */
    private static List<Object> fileAssets(List<Object> offered) {
        List<Object> assets = new ArrayList<>();
        for (Object asset : offered) {
            if (!"man".equals(map(asset).get("fileExtension"))) {
                assets.add(asset);
            }
        }
        return assets;
    }

    private static void compareAssets(FileCheck check, long file, List<Object> offered) {
        List<Object> assets = fileAssets(offered);
        check.expect("getAssetCount()", assets.size(), () -> RiveBridge.getAssetCount(file));
        for (int i = 0; i < assets.size(); i++) {
            Map<String, Object> asset = map(assets.get(i));
            int n = i;
            String at = "(" + i + ")";
            String uuid = (String) asset.get("cdnUuid");
            check.expect("getAssetName" + at, asset.get("name"), () -> RiveBridge.getAssetName(file, n));
            check.expect("getAssetType" + at, assetType((String) asset.get("type")),
                    () -> RiveBridge.getAssetType(file, n));
            check.expect("getAssetCdnUuid" + at, uuid, () -> RiveBridge.getAssetCdnUuid(file, n));
            Object url = answer(() -> RiveBridge.getAssetCdnUrl(file, n));
            boolean urlMatches = uuid.isEmpty() ? "".equals(url)
                    : url instanceof String text && (text.equals(uuid) || text.endsWith("/" + uuid));
            if (!urlMatches) {
                check.note("getAssetCdnUrl" + at + " gave " + show(url) + " for uuid " + show(uuid));
            }
            int inBand = integer(asset.get("inBandBytes"));
            Object bytes = answer(() -> RiveBridge.getAssetBytes(file, n));
            Object length = bytes instanceof byte[] array ? (Object) array.length : bytes;
            check.expect("getAssetBytes" + at + " length", inBand > 0 ? (Object) inBand : null, () -> length);
        }
    }

    @Test
    void everyGetterMatchesTheReferenceDataOnEveryCorpusFile() throws IOException {
        Corpus.require();
        List<String> files = Corpus.rivFiles();
        List<String> differences = new ArrayList<>();
        List<String> excused = new ArrayList<>();
        int matched = 0;
        int answers = 0;
        for (String relative : files) {
            FileCheck check = new FileCheck(relative);
            Path goldenPath = Corpus.golden(relative);
            if (!Files.isRegularFile(goldenPath)) {
                check.note("no reference data at " + goldenPath);
            } else {
                Map<String, Object> golden = map(MiniJson.parse(Files.readString(goldenPath)));
                if (!"ok".equals(golden.get("status"))) {
                    // The reference player itself failed on this file: nothing to compare with.
                    excused.add(relative + " (reference failed: " + golden.get("errors") + ")");
                    continue;
                }
                checkFile(check, relative, golden);
            }
            answers += check.answers;
            if (check.differences.isEmpty()) {
                matched++;
            } else {
                differences.addAll(check.differences.subList(0, Math.min(KEPT_PER_FILE, check.differences.size())));
            }
        }
        String summary = "corpus golden: " + matched + "/" + (files.size() - excused.size()) + " files match (" + answers + " getter answers compared)"
                + (excused.isEmpty() ? "" : ", " + excused.size() + " excused " + excused)
                + (differences.isEmpty() ? ""
                        : "; first differences: "
                                + String.join("; ", differences.subList(0, Math.min(SHOWN_DIFFERENCES, differences.size()))));
        System.out.println(summary);
        assertTrue(differences.isEmpty(), summary);
    }

    private static void checkFile(FileCheck check, String relative, Map<String, Object> golden) {
        long file;
        try {
            file = RiveBridge.loadFileForInspector(Corpus.riv(relative).toString());
        } catch (RuntimeException e) {
            check.note("loadFileForInspector raised " + e.getClass().getSimpleName() + " \"" + e.getMessage() + "\"");
            return;
        }
        if (file == 0) {
            check.note("loadFileForInspector gave 0");
            return;
        }
        try {
            compareFile(check, file, golden);
        } finally {
            RiveBridge.destroyFile(file);
        }
    }

    @Test
    void animationNamesOfEveryCorpusFileAreThoseOfItsDefaultArtboard() throws IOException {
        Corpus.require();
        List<String> differences = new ArrayList<>();
        for (String relative : Corpus.rivFiles()) {
            Path goldenPath = Corpus.golden(relative);
            if (!Files.isRegularFile(goldenPath)) {
                continue;
            }
            Map<String, Object> golden = map(MiniJson.parse(Files.readString(goldenPath)));
            List<Object> artboards = list(golden.get("artboards"));
            if (!"ok".equals(golden.get("status")) || artboards.isEmpty()) {
                continue;
            }
            List<Object> expected = new ArrayList<>();
            for (Object animation : list(map(artboards.get(0)).get("animations"))) {
                expected.add(map(animation).get("name"));
            }
            List<Object> actual = Arrays.asList((Object[]) RiveBridge.getAnimationNames(Corpus.riv(relative).toString()));
            if (!expected.equals(actual)) {
                differences.add(relative + ": expected " + expected + ", got " + actual);
            }
        }
        assertTrue(differences.isEmpty(), () -> differences.size() + " files differ: " + differences);
    }
}
