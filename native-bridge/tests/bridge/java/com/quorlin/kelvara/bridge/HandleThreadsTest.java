package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;

/**
 * Handles on the host's threads: handles of their own run side by side, and
 * one handle shared by threads the host did not serialise raises
 * IllegalStateException for the call that found it in use, never crashes.
 */
class HandleThreadsTest {
    private static final String FILE = "unit/light_switch.riv";
    private static final int ROUNDS = 300;

    /** One round of calls that change and read the handle's state machine. */
    private static void round(long file) {
        RiveBridge.setStateMachine(file, 0, 0);
        RiveBridge.setSMInputBool(file, 0, "On", true);
        RiveBridge.pointerDown(file, 10f, 10f);
        RiveBridge.getStateMachineGraphJson(file, 0, 0);
        RiveBridge.debugPointerHitJson(file, 0, 0, 10f, 10f);
    }

    private static void runThreads(List<Runnable> bodies) throws InterruptedException {
        List<Thread> threads = new ArrayList<>();
        for (Runnable body : bodies) {
            threads.add(new Thread(body));
        }
        threads.forEach(Thread::start);
        for (Thread thread : threads) {
            thread.join();
        }
    }

    @Test
    void manyHandlesOnManyThreadsRunClean() throws InterruptedException {
        Corpus.require();
        ConcurrentLinkedQueue<Throwable> failures = new ConcurrentLinkedQueue<>();
        List<Runnable> bodies = new ArrayList<>();
        for (int t = 0; t < 8; ++t) {
            bodies.add(() -> {
                long file = RiveBridge.loadFileForInspector(Corpus.riv(FILE).toString());
                try {
                    for (int i = 0; i < ROUNDS; ++i) {
                        round(file);
                    }
                } catch (Throwable e) {
                    failures.add(e);
                } finally {
                    RiveBridge.destroyFile(file);
                }
            });
        }
        runThreads(bodies);
        assertTrue(failures.isEmpty(), () -> "failures: " + failures);
    }

    @Test
    void oneHandleOnTwoThreadsRaisesInsteadOfRacing() throws InterruptedException {
        Corpus.require();
        long file = RiveBridge.loadFileForInspector(Corpus.riv(FILE).toString());
        assertNotEquals(0L, file);
        ConcurrentLinkedQueue<Throwable> unexpected = new ConcurrentLinkedQueue<>();
        AtomicInteger refused = new AtomicInteger();
        List<Runnable> bodies = new ArrayList<>();
        for (int t = 0; t < 2; ++t) {
            bodies.add(() -> {
                for (int i = 0; i < ROUNDS; ++i) {
                    try {
                        round(file);
                    } catch (IllegalStateException e) {
                        if ("File handle is in use by another call".equals(e.getMessage())) {
                            refused.incrementAndGet();
                        } else {
                            unexpected.add(e);
                        }
                    } catch (Throwable e) {
                        unexpected.add(e);
                    }
                }
            });
        }
        runThreads(bodies);
        assertTrue(unexpected.isEmpty(), () -> "unexpected: " + unexpected);
        // Whether the threads met is up to the scheduler; the handle still
        // answers whole afterwards either way.
        assertEquals(1, RiveBridge.getArtboardCount(file));
        RiveBridge.destroyFile(file);
    }

    @Test
    void destroyWhileAnotherThreadCallsLeavesAHandleThatAnswersAsZero() throws InterruptedException {
        Corpus.require();
        for (int attempt = 0; attempt < 20; ++attempt) {
            long file = RiveBridge.loadFileForInspector(Corpus.riv(FILE).toString());
            ConcurrentLinkedQueue<Throwable> unexpected = new ConcurrentLinkedQueue<>();
            Runnable caller = () -> {
                for (int i = 0; i < 50; ++i) {
                    try {
                        round(file);
                    } catch (IllegalStateException e) {
                        // Met the other call: allowed.
                    } catch (RuntimeException e) {
                        // Destroyed: answered as handle 0 is.
                        if (!"Invalid state machine index".equals(e.getMessage())) {
                            unexpected.add(e);
                        }
                    }
                }
            };
            runThreads(List.of(caller, () -> RiveBridge.destroyFile(file)));
            assertTrue(unexpected.isEmpty(), () -> "unexpected: " + unexpected);
        }
    }
}
