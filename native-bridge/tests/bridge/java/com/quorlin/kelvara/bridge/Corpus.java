package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * The shared corpus of real .riv files and its reference data, read where they
 * lie (never copied). The folder comes from the environment variable
 * KELVARA_SHARED_DIR, else from the system property kelvara.shared.dir.
 */
final class Corpus {
    private Corpus() {}

    static Path sharedDir() {
        String fromEnvironment = System.getenv("KELVARA_SHARED_DIR");
        if (fromEnvironment != null && !fromEnvironment.isEmpty()) {
            return Path.of(fromEnvironment);
        }
        return Path.of(System.getProperty("kelvara.shared.dir", "../shared"));
    }

    static Path rivDir() {
        return sharedDir().resolve("corpus").resolve("riv");
    }

    static Path goldenDir() {
        return sharedDir().resolve("corpus").resolve("golden");
    }

    /** Skips the calling test when the corpus is not beside the project. */
    static void require() {
        assumeTrue(Files.isDirectory(rivDir()),
                () -> "corpus folder not found under " + sharedDir() + " (set KELVARA_SHARED_DIR): skipping corpus checks");
    }

    /** Every .riv file of the corpus as a path relative to rivDir(), with '/' separators, sorted. */
    static List<String> rivFiles() {
        Path root = rivDir();
        try (Stream<Path> walk = Files.walk(root)) {
            return walk.filter(p -> Files.isRegularFile(p) && p.toString().endsWith(".riv"))
                    .map(p -> root.relativize(p).toString().replace('\\', '/'))
                    .sorted()
                    .collect(Collectors.toList());
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }

    static Path riv(String relative) {
        return rivDir().resolve(relative);
    }

    /** The reference data of a corpus file: golden/<path without .riv>.json. */
    static Path golden(String relative) {
        return goldenDir().resolve(relative.substring(0, relative.length() - ".riv".length()) + ".json");
    }
}
