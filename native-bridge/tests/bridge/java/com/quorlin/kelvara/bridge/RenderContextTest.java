package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;

import com.quorlin.kelvara.tools.HeadlessGl;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;

/** createContext and destroyContext with and without a current GL context. */
class RenderContextTest {
    private static void assertMakeContextFails() {
        RuntimeException e = assertThrows(RuntimeException.class, RiveBridge::createContext);
        assertSame(RuntimeException.class, e.getClass());
        assertEquals("RenderContextGLImpl::MakeContext() failed", e.getMessage());
    }

    @Test
    void withoutCurrentGlContextCreationRaises() {
        assertMakeContextFails();
    }

    @Test
    void currentGlContextGivesIndependentContexts() {
        try (HeadlessGl gl = HeadlessGl.makeCurrent()) {
            long first = RiveBridge.createContext();
            long second = RiveBridge.createContext();
            assertNotEquals(0L, first);
            assertNotEquals(0L, second);
            assertNotEquals(first, second);
            RiveBridge.destroyContext(first);
            // The second one survives the first one's destruction.
            RiveBridge.destroyContext(second);
        }
    }

    @Test
    void creationFailsAgainOnceTheGlContextIsReleased() {
        try (HeadlessGl gl = HeadlessGl.makeCurrent()) {
            RiveBridge.destroyContext(RiveBridge.createContext());
        }
        assertMakeContextFails();
    }

    @Test
    void destroyingNothingIsANoOp() {
        assertDoesNotThrow(() -> RiveBridge.destroyContext(0));
        String sample = Path.of(System.getProperty("kelvara.samples.dir", "samples"), "sample.riv").toString();
        try (HeadlessGl gl = HeadlessGl.makeCurrent()) {
            long live = RiveBridge.createContext();
            RiveBridge.destroyContext(0);
            // The live context is untouched: it still loads and draws the project's sample.
            long file = RiveBridge.loadFile(live, sample);
            assertNotEquals(0L, file, sample);
            byte[] frame = RiveBridge.renderFrame(live, file, 16, 16);
            assertNotNull(frame);
            assertEquals(16 * 16 * 4, frame.length);
            RiveBridge.destroyFile(file);
            RiveBridge.destroyContext(live);
        }
    }
}
