package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.quorlin.kelvara.tools.HeadlessGl;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.function.ToLongFunction;
import java.util.stream.Collectors;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The three loads, destroyFile and getAnimationNames on real and broken files:
 * which files cannot be opened, which fail to import, and what a render load
 * needs beyond an import. Render loads run under a headless GL context.
 */
class FileLoadingTest {
    /** A runtime header (major 7) with no properties and no objects: imports, but has no artboard. */
    private static final byte[] NO_ARTBOARD = {'R', 'I', 'V', 'E', 7, 0, 0, 0};

    @TempDir
    static Path dir;

    private static HeadlessGl gl;
    private static long context;

    @BeforeAll
    static void makeContext() {
        gl = HeadlessGl.makeCurrent();
        context = RiveBridge.createContext();
        assertNotEquals(0L, context);
    }

    @AfterAll
    static void dropContext() {
        RiveBridge.destroyContext(context);
        gl.close();
    }

    private static String file(String name, byte[] bytes) throws IOException {
        Path path = dir.resolve(name);
        Files.write(path, bytes);
        return path.toString();
    }

    /** Every load, as a function from path to handle. */
    private static Map<String, ToLongFunction<String>> loads() {
        return Map.of(
                "loadFile", path -> RiveBridge.loadFile(context, path),
                "loadFileWithAssets", path -> RiveBridge.loadFileWithAssets(context, path,
                        new String[] {"a.png"}, new byte[][] {{1, 2}}),
                "loadFileForInspector", RiveBridge::loadFileForInspector);
    }

    private static void assertRaises(Class<? extends Throwable> type, String message, String load, Runnable call) {
        Throwable thrown = assertThrows(Throwable.class, call::run, load);
        assertSame(type, thrown.getClass(), () -> load + ": " + thrown);
        assertEquals(message, thrown.getMessage(), load);
    }

    @Test
    void pathsThatAreNotRegularFilesCannotBeOpened() throws IOException {
        Path directory = Files.createDirectories(dir.resolve("folder.riv"));
        List<String> paths = List.of(dir.resolve("missing.riv").toString(), directory.toString(), "/dev/null",
                "/dev/zero", "");
        loads().forEach((load, call) -> {
            for (String path : paths) {
                assertRaises(FileNotFoundException.class, path, load + "(" + path + ")",
                        () -> call.applyAsLong(path));
            }
        });
        for (String path : paths) {
            assertArrayEquals(new String[0], RiveBridge.getAnimationNames(path), path);
        }
    }

    @Test
    void unreadableBytesFailTheImport() throws IOException {
        List<String> paths = List.of(
                file("empty.riv", new byte[0]),
                file("text.riv", "not a rive file".getBytes(StandardCharsets.US_ASCII)),
                file("major6.riv", new byte[] {'R', 'I', 'V', 'E', 6, 0, 0, 0}),
                file("cut.riv", new byte[] {'R', 'I', 'V', 'E', 7}));
        loads().forEach((load, call) -> {
            for (String path : paths) {
                assertRaises(RuntimeException.class, "File::import failed", load + "(" + path + ")",
                        () -> call.applyAsLong(path));
            }
        });
        for (String path : paths) {
            assertArrayEquals(new String[0], RiveBridge.getAnimationNames(path), path);
        }
    }

    @Test
    void aFileWithoutArtboardsCannotBeRenderedButCanBeInspected() throws IOException {
        String path = file("no-artboard.riv", NO_ARTBOARD);
        assertRaises(RuntimeException.class, "No default artboard", "loadFile",
                () -> RiveBridge.loadFile(context, path));
        assertRaises(RuntimeException.class, "No default artboard", "loadFileWithAssets",
                () -> RiveBridge.loadFileWithAssets(context, path, null, null));
        long inspector = RiveBridge.loadFileForInspector(path);
        assertNotEquals(0L, inspector);
        assertEquals(0, RiveBridge.getArtboardCount(inspector));
        assertEquals(0, RiveBridge.getAssetCount(inspector));
        RiveBridge.destroyFile(inspector);
        assertArrayEquals(new String[0], RiveBridge.getAnimationNames(path));
    }

    @Test
    void withoutAContextNothingIsRead() {
        String missing = dir.resolve("missing.riv").toString();
        assertEquals(0L, RiveBridge.loadFile(0, missing));
        assertEquals(0L, RiveBridge.loadFileWithAssets(0, missing, new String[] {"a"}, new byte[][] {{1}}));
    }

    @Test
    void nullPathsFailQuietly() {
        assertEquals(0L, RiveBridge.loadFile(context, null));
        assertEquals(0L, RiveBridge.loadFileWithAssets(context, null, null, null));
        assertEquals(0L, RiveBridge.loadFileForInspector(null));
        assertArrayEquals(new String[0], RiveBridge.getAnimationNames(null));
    }

    @Test
    void corpusFilesLoadForRenderingWithAnyAssetArrays() {
        Corpus.require();
        String path = Corpus.riv("unit/image_fit_alignment_3.riv").toString();
        byte[][][] byteArrays = {null, {}, {{1, 2, 3}}, {{1}, null, {}, {4, 5}}};
        String[][] nameArrays = {null, {}, {"a/b.png"}, {"x.png", "y.png", null}, {"", "dir/", "c.png"}};
        for (String[] names : nameArrays) {
            for (byte[][] bytes : byteArrays) {
                long file = RiveBridge.loadFileWithAssets(context, path, names, bytes);
                assertNotEquals(0L, file);
                RiveBridge.destroyFile(file);
            }
        }
        long file = RiveBridge.loadFile(context, path);
        assertNotEquals(0L, file);
        // Only inspector handles record embedded bytes.
        assertEquals(1, RiveBridge.getAssetCount(file));
        assertNull(RiveBridge.getAssetBytes(file, 0));
        RiveBridge.destroyFile(file);

        long inspector = RiveBridge.loadFileForInspector(path);
        byte[] embedded = RiveBridge.getAssetBytes(inspector, 0);
        assertNotNull(embedded);
        assertEquals(0x89, embedded[0] & 0xff, "a PNG signature");
        RiveBridge.destroyFile(inspector);
    }

    @Test
    void animationNamesAreThoseOfTheDefaultArtboard() {
        Corpus.require();
        assertArrayEquals(new String[] {"Child", "Parent", "All"},
                RiveBridge.getAnimationNames(Corpus.riv("unit/semantic/tabtest.riv").toString()));
        // The default artboard of this file has no animations.
        assertArrayEquals(new String[0],
                RiveBridge.getAnimationNames(Corpus.riv("unit/artboardclipping.riv").toString()));
    }

    /** Entry point of the child JVM whose log lines are read. */
    public static final class LogProbe {
        public static void main(String[] args) {
            String plain = args[0];
            String hosted = args[1];
            String key = args[2];
            byte[] png = {(byte) 0x89, 'P', 'N', 'G', 1, 2, 3};
            try (HeadlessGl current = HeadlessGl.makeCurrent()) {
                long renderContext = RiveBridge.createContext();
                RiveBridge.destroyFile(RiveBridge.loadFile(renderContext, plain));
                RiveBridge.destroyFile(RiveBridge.loadFileWithAssets(renderContext, hosted,
                        new String[] {"unused.png", key}, new byte[][] {{1}, png}));
                RiveBridge.destroyContext(renderContext);
            }
            RiveBridge.destroyFile(RiveBridge.loadFileForInspector(plain));
        }
    }

    @Test
    void loadsLogTheirPathsAndTheAssetsTheyServe() throws Exception {
        Corpus.require();
        String plain = Corpus.riv("unit/semantic/tabtest.riv").toString();
        String hosted = Corpus.riv("unit/hosted_image_file.riv").toString();
        long inspector = RiveBridge.loadFileForInspector(hosted);
        String url = RiveBridge.getAssetCdnUrl(inspector, 0);
        String uuid = RiveBridge.getAssetCdnUuid(inspector, 0);
        RiveBridge.destroyFile(inspector);
        assertTrue(url.endsWith("/" + uuid), url);

        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        ProcessBuilder builder = new ProcessBuilder(java,
                "-D" + RiveBridge.LIBRARY_PROPERTY + "=" + System.getProperty(RiveBridge.LIBRARY_PROPERTY),
                "-D" + HeadlessGl.LIBRARY_PROPERTY + "=" + System.getProperty(HeadlessGl.LIBRARY_PROPERTY),
                "-cp", System.getProperty("kelvara.test.classpath"),
                LogProbe.class.getName(), plain, hosted, uuid);
        builder.environment().put("KELVARA_NATIVE_LOG", "1");
        builder.redirectOutput(ProcessBuilder.Redirect.DISCARD);
        Process child = builder.start();
        String stderr = new String(child.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), () -> "probe failed:\n" + stderr);

        List<String> lines = stderr.lines()
                .filter(line -> line.startsWith("RiveBridge: ") && !line.contains("context created")
                        && !line.contains("gladLoadCustomLoader"))
                // Whether the image decodes is the render context's business.
                .map(line -> line.replaceFirst(" decoded=[01] ", " decoded=? "))
                .collect(Collectors.toList());
        // The asset is served under its bare uuid but logged under its full CDN key.
        assertEquals(List.of(
                        "RiveBridge: loaded " + plain + ", animations=3",
                        "RiveBridge: render asset " + url + " decoded=? bytes=7",
                        "RiveBridge: loaded with assets " + hosted + ", animations=1",
                        "RiveBridge: inspector loaded " + plain),
                lines);
    }
}
