package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.quorlin.kelvara.tools.HeadlessGl;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * Playback, inputs, pointer events and view-model setters through the JNI
 * methods, on a corpus file whose artboard has a default view model
 * (numbers xPos, yPos, rotation and a trigger) and a state machine.
 */
class PlaybackBridgeTest {
    private static final String FILE = "unit/artboard_opacity_and_transform_test.riv";

    private static HeadlessGl gl;
    private static long context;
    private long file;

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

    @BeforeEach
    void load() {
        Corpus.require();
        file = RiveBridge.loadFile(context, Corpus.riv(FILE).toString());
        assertNotEquals(0L, file);
    }

    @AfterEach
    void destroy() {
        RiveBridge.destroyFile(file);
    }

    @Test
    void settersNeedTheViewModelThatSetStateMachineBinds() {
        assertFalse(RiveBridge.setViewModelNumber(file, "yPos", 5f));
        assertEquals("No ViewModel instance is bound to the active state machine",
                RiveBridge.getLastViewModelApplyError(file));

        RiveBridge.setStateMachine(file, 0, 0);
        assertTrue(RiveBridge.setViewModelNumber(file, "yPos", 5f));
        assertEquals("", RiveBridge.getLastViewModelApplyError(file));
        assertTrue(RiveBridge.fireViewModelTrigger(file, "triggerProperty"));

        assertFalse(RiveBridge.setViewModelBool(file, "yPos", true));
        assertEquals("ViewModel property 'yPos' is missing or is not Boolean",
                RiveBridge.getLastViewModelApplyError(file));
        assertFalse(RiveBridge.setViewModelNumber(file, "nope", 1f));
        assertEquals("ViewModel property path is not nested and is not Number",
                RiveBridge.getLastViewModelApplyError(file));
        assertFalse(RiveBridge.setViewModelString(file, "yPos", null));
        assertEquals("Missing ViewModel string value", RiveBridge.getLastViewModelApplyError(file));
        assertFalse(RiveBridge.setViewModelEnum(file, null, "a"));
        assertEquals("Missing ViewModel property path", RiveBridge.getLastViewModelApplyError(file));
    }

    @Test
    void playbackCallsAndInputsAreSilentForUnknownNamesAndIndices() {
        RiveBridge.setStateMachine(file, 0, 0);
        RiveBridge.setSMInputBool(file, 0, "no such input", true);
        RiveBridge.setSMInputNumber(file, 0, null, 1f);
        RiveBridge.fireSMTrigger(file, 0, "no such trigger");
        assertFalse(RiveBridge.pointerDown(file, -10000f, -10000f));
        assertFalse(RiveBridge.pointerMove(file, -10000f, -10000f));
        assertFalse(RiveBridge.pointerUp(file, -10000f, -10000f));
        RiveBridge.setAnimation(file, 0, 999);
        RiveBridge.setStateMachine(file, 0, 999);
        RiveBridge.setAnimationSpeed(file, 2f);
        RiveBridge.pauseAnimation(file);
        RiveBridge.resumeAnimation(file);
        // Frames still render after every switch.
        assertNotNull(RiveBridge.renderFrame(context, file, 8, 8));
    }

    @Test
    void nullHandlesAreIgnored() {
        RiveBridge.setAnimation(0L, 0, 0);
        RiveBridge.setStateMachine(0L, 0, 0);
        RiveBridge.setSMInputBool(0L, 0, "x", true);
        RiveBridge.fireSMTrigger(0L, 0, "x");
        assertFalse(RiveBridge.pointerDown(0L, 0f, 0f));
        assertFalse(RiveBridge.setViewModelBool(0L, "x", true));
        assertEquals("", RiveBridge.getLastViewModelApplyError(0L));
    }
}
