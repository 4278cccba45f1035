package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * buildRevPreviewJson end to end: the JSON result of the preview road and the
 * file it writes.
 */
class PreviewEntryTest {
    /** A runtime header and a backboard: the smallest template seed. */
    private static final byte[] SEED = {'R', 'I', 'V', 'E', 7, 0, 1, 0, 0x17, 0};

    /**
     * A rev-like header (versions 1.2, file id 5, marker "ART") in front of a
     * runtime record stream: a backboard and an artboard named "A" whose
     * width and height are floats.
     */
    private static final byte[] REV_LIKE_ART = {
        1, 2, 5, 3, 'A', 'R', 'T',
        0x17, 0x00, 0x01, 0x04, 0x01, 'A', 0x07, (byte) 0x80, (byte) 0x80, (byte) 0x80, 0x42,
        0x08, (byte) 0x80, (byte) 0x80, (byte) 0x80, 0x42, 0x00};

    @TempDir
    Path dir;

    private String file(String name, byte[] bytes) throws IOException {
        Path path = dir.resolve(name);
        Files.write(path, bytes);
        return path.toString();
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> parse(String json) {
        return (Map<String, Object>) MiniJson.parse(json);
    }

    @SuppressWarnings("unchecked")
    private static List<String> codes(Map<String, Object> result) {
        return ((List<Object>) result.get("diagnostics")).stream()
                .map(entry -> (String) ((Map<String, Object>) entry).get("code"))
                .collect(Collectors.toList());
    }

    private static String sha256(byte[] bytes) throws Exception {
        return HexFormat.of().formatHex(MessageDigest.getInstance("SHA-256").digest(bytes));
    }

    @Test
    void revLikeStreamIsWrappedIntoARuntimeFile() throws Exception {
        String source = file("scene.rev", REV_LIKE_ART);
        String template = file("seed.riv", SEED);
        Path output = dir.resolve("out").resolve("preview.riv");

        Map<String, Object> result = parse(RiveBridge.buildRevPreviewJson(source, template, output.toString(), null));

        assertEquals(Boolean.TRUE, result.get("ok"), () -> result.toString());
        assertEquals(output.toString(), result.get("outputPath"));
        assertEquals("B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE", result.get("classificationCode"));
        assertEquals("candidate", result.get("classificationStatus"));
        byte[] written = Files.readAllBytes(output);
        assertArrayEquals(new byte[] {'R', 'I', 'V', 'E', 7, 2, 5}, Arrays.copyOf(written, 7));
        assertEquals(sha256(written), result.get("outputSha256"));
        assertTrue(codes(result).contains("runtime_stream_writer.wrapped"), () -> codes(result).toString());
        assertFalse(Files.exists(dir.resolve("out").resolve("preview.riv.tmp")));

        // The written file loads through the bridge like any runtime file.
        long handle = RiveBridge.loadFileForInspector(output.toString());
        try {
            assertTrue(handle != 0L);
        } finally {
            RiveBridge.destroyFile(handle);
        }
    }

    @Test
    void outputOverASourceIsRefusedAndNothingIsWritten() throws Exception {
        String source = file("scene.rev", REV_LIKE_ART);
        String template = file("seed.riv", SEED);
        String sameSource = dir.resolve("sub").resolve("..").resolve("scene.rev").toString();

        Map<String, Object> result = parse(RiveBridge.buildRevPreviewJson(source, template, sameSource, ""));

        assertEquals(Boolean.FALSE, result.get("ok"));
        assertEquals(List.of("template_guard.source_overwrite"), codes(result));
        assertEquals("", result.get("classificationCode"));
        assertArrayEquals(REV_LIKE_ART, Files.readAllBytes(Path.of(source)));
    }

    /** Other names of an input: through a linked folder, a link, the process's own working-folder alias. */
    @Test
    void aliasesOfAnInputAreRefusedAndTheInputKeepsItsBytes() throws Exception {
        String source = file("scene.rev", REV_LIKE_ART);
        String template = file("seed.riv", SEED);
        Path linkedFolder = Files.createSymbolicLink(dir.resolve("link"), dir);
        Path linkedSource = Files.createSymbolicLink(dir.resolve("alias.rev"), Path.of(source));
        Path cwd = Path.of("").toAbsolutePath();
        String procAlias = "/proc/self/cwd/" + cwd.relativize(Path.of(source).toAbsolutePath());
        Map<String, String> outputs = Map.of(
                linkedFolder.resolve("scene.rev").toString(), "template_guard.source_overwrite",
                linkedSource.toString(), "template_guard.source_overwrite",
                procAlias, "template_guard.source_overwrite",
                linkedFolder.resolve("seed.riv").toString(), "template_guard.template_overwrite");
        for (Map.Entry<String, String> output : outputs.entrySet()) {
            Map<String, Object> result = parse(RiveBridge.buildRevPreviewJson(source, template, output.getKey(), ""));
            assertEquals(Boolean.FALSE, result.get("ok"), output.getKey());
            assertEquals(List.of(output.getValue()), codes(result), output.getKey());
        }
        assertArrayEquals(REV_LIKE_ART, Files.readAllBytes(Path.of(source)));
        assertArrayEquals(SEED, Files.readAllBytes(Path.of(template)));
    }

    /** A link planted at the temporary name is replaced, not written through. */
    @Test
    void aLinkAtTheTemporaryNameIsNeverWrittenThrough() throws Exception {
        String source = file("scene.rev", REV_LIKE_ART);
        String template = file("seed.riv", SEED);
        byte[] precious = {'k', 'e', 'e', 'p'};
        Path victim = Path.of(file("victim.bin", precious));
        Path output = dir.resolve("preview.riv");
        Files.createSymbolicLink(dir.resolve("preview.riv.tmp"), victim);

        Map<String, Object> result = parse(RiveBridge.buildRevPreviewJson(source, template, output.toString(), null));

        assertEquals(Boolean.TRUE, result.get("ok"), () -> result.toString());
        assertArrayEquals(precious, Files.readAllBytes(victim));
        assertFalse(Files.isSymbolicLink(output));
        assertEquals(sha256(Files.readAllBytes(output)), result.get("outputSha256"));
    }

    /** Devices and FIFOs are not read: the road fails at once instead of reading /dev/zero or blocking. */
    @Test
    void specialFilesAsInputsFailQuickly() throws Exception {
        String template = file("seed.riv", SEED);
        Path fifo = dir.resolve("pipe");
        new ProcessBuilder("mkfifo", fifo.toString()).inheritIO().start().waitFor();
        for (String special : List.of("/dev/zero", fifo.toString())) {
            String output = dir.resolve("out.riv").toString();
            Map<String, Object> asSource = parse(RiveBridge.buildRevPreviewJson(special, template, output, null));
            assertEquals(Boolean.FALSE, asSource.get("ok"), special);
            Map<String, Object> asResource =
                    parse(RiveBridge.buildRevPreviewJson(file("scene.rev", REV_LIKE_ART), template, output, special));
            assertTrue(asResource.get("ok") instanceof Boolean, special);
        }
    }

    /** Strings reach Java whole: a U+0000 in a path is escaped in the JSON, not passed raw. */
    @Test
    void aZeroCharacterInAPathStaysValidJson() {
        String output = dir + "/a" + (char) 0 + "b.riv";
        String json = RiveBridge.buildRevPreviewJson("", "", output, "");
        assertFalse(json.indexOf(0) >= 0, json);
        assertTrue(MiniJson.parse(json) instanceof Map);
    }

    @Test
    void missingTemplateOfAStreamPlanIsReclassified() throws Exception {
        // Key 65536 on the artboard: the runtime refuses the wrapped stream,
        // and without a template there is no fallback.
        byte[] rejected = {1, 2, 5, 3, 'A', 'R', 'T', 0x17, 0x00, 0x01, (byte) 0x80, (byte) 0x80, 0x04, 0x01, 0x00};
        String source = file("scene.rev", rejected);
        String output = dir.resolve("preview.riv").toString();

        Map<String, Object> result =
                parse(RiveBridge.buildRevPreviewJson(source, dir.resolve("none.riv").toString(), output, null));

        assertEquals(Boolean.FALSE, result.get("ok"));
        assertEquals("C_RUNTIME_STREAM_NEEDS_MIGRATION", result.get("classificationCode"));
        assertEquals("blocked", result.get("classificationStatus"));
        List<String> codes = codes(result);
        assertEquals("preview_classifier.reclassified", codes.get(codes.size() - 1));
        assertFalse(Files.exists(Path.of(output)));
    }
}
