package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.quorlin.kelvara.tools.HeadlessGl;
import org.junit.jupiter.api.Test;

/**
 * Handles that are no longer (or never were) live for their kind are answered
 * as handle 0 is, and frames the GL context cannot hold are refused before
 * anything is allocated.
 */
class HandleLifecycleTest {
    private static final String FILE = "unit/parity/Knight_square_2.riv";

    private static void assertAnsweredAsNoFile(long file) {
        for (Runnable call : new Runnable[] {
                () -> RiveBridge.getArtboardCount(file), () -> RiveBridge.getSkeletonJson(file, 0, 64, 64)}) {
            RuntimeException e = assertThrows(RuntimeException.class, call::run);
            assertEquals("Invalid file handle", e.getMessage());
        }
        assertFalse(RiveBridge.pointerDown(file, 1f, 1f));
        RiveBridge.setStateMachine(file, 0, 0);
        RiveBridge.setAnimationSpeed(file, 2f);
        assertEquals("", RiveBridge.getLastViewModelApplyError(file));
    }

    @Test
    void staleAndMistypedHandlesAreAnsweredAsZero() {
        Corpus.require();
        try (HeadlessGl gl = HeadlessGl.makeCurrent()) {
            long context = RiveBridge.createContext();
            long file = RiveBridge.loadFile(context, Corpus.riv(FILE).toString());
            assertNotEquals(0L, file);
            assertNotNull(RiveBridge.renderFrame(context, file, 32, 32));

            // A handle of the other kind.
            assertNull(RiveBridge.renderFrame(file, file, 32, 32));
            assertNull(RiveBridge.renderFrame(context, context, 32, 32));
            assertEquals(0L, RiveBridge.loadFile(file, Corpus.riv(FILE).toString()));
            assertAnsweredAsNoFile(context);
            RiveBridge.destroyContext(file);
            RiveBridge.destroyFile(context);
            assertNotNull(RiveBridge.renderFrame(context, file, 32, 32));

            // Destroyed handles, destroyed again.
            RiveBridge.destroyFile(file);
            RiveBridge.destroyFile(file);
            assertAnsweredAsNoFile(file);
            assertNull(RiveBridge.renderFrame(context, file, 32, 32));

            long second = RiveBridge.loadFile(context, Corpus.riv(FILE).toString());
            RiveBridge.destroyContext(context);
            RiveBridge.destroyContext(context);
            assertNull(RiveBridge.renderFrame(context, second, 32, 32));
            assertEquals(0L, RiveBridge.loadFile(context, Corpus.riv(FILE).toString()));
            RiveBridge.destroyFile(second);
        }
    }

    @Test
    void framesBeyondTheGlLimitOrWithoutAContextAreNull() {
        Corpus.require();
        long context;
        long file;
        try (HeadlessGl gl = HeadlessGl.makeCurrent()) {
            context = RiveBridge.createContext();
            file = RiveBridge.loadFile(context, Corpus.riv(FILE).toString());
            assertNotEquals(0L, file);
            // Past any GL texture limit, yet within the largest Java array.
            assertNull(RiveBridge.renderFrame(context, file, 1 << 17, 16));
            assertNull(RiveBridge.renderFrame(context, file, 16, 1 << 17));
            assertNotNull(RiveBridge.renderFrame(context, file, 16, 16));
        }
        // No GL context current any more.
        assertNull(RiveBridge.renderFrame(context, file, 16, 16));
        try (HeadlessGl gl = HeadlessGl.makeCurrent()) {
            RiveBridge.destroyFile(file);
            RiveBridge.destroyContext(context);
        }
    }
}
