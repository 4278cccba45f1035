package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** getDeepInspectJson end to end: the report over files on disk through the JNI entry. */
class DeepInspectTest {
    /** A rev-like header (versions 1.2, file id 5, marker "ART"), then a backboard and an artboard. */
    private static final byte[] REV_LIKE_ART = {1, 2, 5, 3, 'A', 'R', 'T', 0x17, 0x00, 0x01, 0x00};

    @TempDir
    Path dir;

    @SuppressWarnings("unchecked")
    private static Map<String, Object> report(String path) {
        String json = RiveBridge.getDeepInspectJson(path);
        assertTrue(json.indexOf('\n') < 0, "one line");
        return (Map<String, Object>) MiniJson.parse(json);
    }

    @SuppressWarnings("unchecked")
    private static Map<String, Object> object(Map<String, Object> report, String key) {
        return (Map<String, Object>) report.get(key);
    }

    @Test
    void revisionFileReportsItsArtStream() throws IOException {
        Path file = dir.resolve("shell.rev");
        Files.write(file, REV_LIKE_ART);
        Map<String, Object> report = report(file.toString());
        assertEquals("quorlin.deep-inspect.evidence.v0", report.get("schemaVersion"));
        assertEquals("Rev", report.get("fileKind"));
        assertEquals(2.0, report.get("recordCount"));
        assertEquals("REV-ART/1.2/marker=ART/body=7", object(report, "format").get("profile"));
        assertEquals(2.0, object(report, "revSignals").get("revArtProbeRecordCount"));
    }

    @Test
    void corpusFileReportsItsRecords() {
        Corpus.require();
        List<String> files = Corpus.rivFiles();
        assertTrue(!files.isEmpty(), "corpus has .riv files");
        Map<String, Object> report = report(Corpus.riv(files.get(0)).toString());
        assertEquals("Rive", report.get("fileKind"));
        assertTrue((Double) report.get("recordCount") > 0);
        assertTrue(((String) object(report, "format").get("profile")).startsWith("RIVE/7."));
    }

    @Test
    void missingFileReportsTheReadFailure() {
        Map<String, Object> report = report(dir.resolve("absent.riv").toString());
        assertEquals("Unknown", report.get("fileKind"));
        assertEquals("UNKNOWN/0.0/body=0", object(report, "format").get("profile"));
        @SuppressWarnings("unchecked")
        List<Map<String, Object>> diagnostics = (List<Map<String, Object>>) report.get("diagnostics");
        assertEquals(1, diagnostics.size());
        assertEquals("deep_inspect.read_failed", diagnostics.get(0).get("code"));
    }
}
