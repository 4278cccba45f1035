package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.quorlin.kelvara.tools.HeadlessGl;
import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** renderFrame: argument checks, the frame's layout and the pictures against the reference frames. */
class RenderFrameTest {
    private static final int SIZE = 256;
    // A pixel differs when a colour channel is off by more than this; a frame
    // matches when at most MAX_DIFFERING_SHARE of its pixels differ
    // (anti-aliasing and gradient rasterisation are not the reference's).
    private static final int CHANNEL_TOLERANCE = 48;
    private static final double MAX_DIFFERING_SHARE = 0.02;
    // Corpus files whose first frame matches today; raise it as drawing grows.
    private static final int MATCHING_FRAMES_FLOOR = 153;
    private static final String SQUARE_FILE = "unit/parity/Knight_square_2.riv";

    private HeadlessGl gl;
    private long context;

    @BeforeEach
    void openContext() {
        gl = HeadlessGl.makeCurrent();
        context = RiveBridge.createContext();
    }

    @AfterEach
    void closeContext() {
        RiveBridge.destroyContext(context);
        gl.close();
    }

    private long load(String relative) {
        long file = RiveBridge.loadFile(context, Corpus.riv(relative).toString());
        assertNotEquals(0L, file, relative);
        return file;
    }

    @Test
    void invalidArgumentsGiveNoFrame() {
        Corpus.require();
        long file = load(SQUARE_FILE);
        try {
            assertNull(RiveBridge.renderFrame(0, file, SIZE, SIZE));
            assertNull(RiveBridge.renderFrame(context, 0, SIZE, SIZE));
            assertNull(RiveBridge.renderFrame(context, file, 0, SIZE));
            assertNull(RiveBridge.renderFrame(context, file, SIZE, -1));
            // width * height * 4 past the largest Java array
            assertNull(RiveBridge.renderFrame(context, file, 65536, 65536));
        } finally {
            RiveBridge.destroyFile(file);
        }
    }

    @Test
    void inspectorHandlesAreNotDrawn() {
        Corpus.require();
        long file = RiveBridge.loadFileForInspector(Corpus.riv(SQUARE_FILE).toString());
        assertNotEquals(0L, file);
        try {
            RiveBridge.setAnimation(file, 0, 0);
            assertNull(RiveBridge.renderFrame(context, file, SIZE, SIZE));
        } finally {
            RiveBridge.destroyFile(file);
        }
    }

    @Test
    void uncoveredPixelsShowTheClearColourAndSizesMayChange() {
        Corpus.require();
        long file = load(SQUARE_FILE);
        try {
            // A square artboard in a wide frame leaves bars left and right.
            byte[] wide = RiveBridge.renderFrame(context, file, 2 * SIZE, SIZE);
            assertNotNull(wide);
            assertEquals(2 * SIZE * SIZE * 4, wide.length);
            for (int y : new int[] {0, SIZE / 2, SIZE - 1}) {
                for (int x : new int[] {0, SIZE / 4, 2 * SIZE - 1}) {
                    int i = (y * 2 * SIZE + x) * 4;
                    assertArrayEquals(new byte[] {30, 30, 30, (byte) 255},
                            new byte[] {wide[i], wide[i + 1], wide[i + 2], wide[i + 3]}, "pixel " + x + "," + y);
                }
            }
            // A new size after an old one still gives a full frame.
            byte[] small = RiveBridge.renderFrame(context, file, 64, 32);
            assertEquals(64 * 32 * 4, small.length);
        } finally {
            RiveBridge.destroyFile(file);
        }
    }

    /** Share of pixels whose colour differs from the reference beyond the tolerance. */
    private static double differingShare(byte[] rgba, BufferedImage golden) {
        int differing = 0;
        for (int y = 0; y < SIZE; y++) {
            for (int x = 0; x < SIZE; x++) {
                int argb = golden.getRGB(x, y);
                int i = (y * SIZE + x) * 4;
                int diff = Math.max(Math.abs((rgba[i] & 0xFF) - ((argb >> 16) & 0xFF)),
                        Math.max(Math.abs((rgba[i + 1] & 0xFF) - ((argb >> 8) & 0xFF)),
                                Math.abs((rgba[i + 2] & 0xFF) - (argb & 0xFF))));
                if (diff > CHANNEL_TOLERANCE) {
                    differing++;
                }
            }
        }
        return differing / (double) (SIZE * SIZE);
    }

    @Test
    void firstFramesMatchTheReferenceFramesWithinTolerance() throws IOException {
        Corpus.require();
        int compared = 0;
        int matched = 0;
        List<String> differing = new ArrayList<>();
        for (String relative : Corpus.rivFiles()) {
            Path goldenPath = Corpus.goldenDir()
                    .resolve(relative.substring(0, relative.length() - ".riv".length()) + ".t0.00.png");
            if (!Files.exists(goldenPath)) {
                continue;
            }
            BufferedImage golden = ImageIO.read(goldenPath.toFile());
            compared++;
            long file = RiveBridge.loadFile(context, Corpus.riv(relative).toString());
            if (file == 0) {
                differing.add(relative + " (not loaded)");
                continue;
            }
            try {
                byte[] frame = RiveBridge.renderFrame(context, file, SIZE, SIZE);
                if (frame == null) {
                    differing.add(relative + " (no frame)");
                    continue;
                }
                double share = differingShare(frame, golden);
                if (share <= MAX_DIFFERING_SHARE) {
                    matched++;
                } else {
                    differing.add(String.format("%s (%.1f%% of pixels)", relative, share * 100));
                }
            } finally {
                RiveBridge.destroyFile(file);
            }
        }
        System.out.println("first frame within tolerance for " + matched + " of " + compared + " corpus files");
        differing.forEach(line -> System.out.println("  differs: " + line));
        assertTrue(compared > 0);
        assertTrue(matched >= MATCHING_FRAMES_FLOOR, matched + " matching frames, expected at least " + MATCHING_FRAMES_FLOOR);
    }
}
