package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.quorlin.kelvara.tools.HeadlessGl;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The bridge's log lines on standard error, read from a child JVM that makes
 * one context under a current GL context and fails to make one without.
 */
class BridgeLogTest {
    /** Entry point of the child JVM. */
    public static final class Probe {
        public static void main(String[] args) {
            try (HeadlessGl gl = HeadlessGl.makeCurrent()) {
                RiveBridge.destroyContext(RiveBridge.createContext());
            }
            try {
                RiveBridge.createContext();
            } catch (RuntimeException expected) {
                // Without a GL context only the loader line is logged.
            }
        }
    }

    private static List<String> bridgeLinesWith(String logValue) throws IOException, InterruptedException {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        ProcessBuilder builder = new ProcessBuilder(java,
                "-D" + RiveBridge.LIBRARY_PROPERTY + "=" + System.getProperty(RiveBridge.LIBRARY_PROPERTY),
                "-D" + HeadlessGl.LIBRARY_PROPERTY + "=" + System.getProperty(HeadlessGl.LIBRARY_PROPERTY),
                "-cp", System.getProperty("kelvara.test.classpath"),
                Probe.class.getName());
        Map<String, String> environment = builder.environment();
        environment.remove("KELVARA_NATIVE_LOG");
        if (logValue != null) {
            environment.put("KELVARA_NATIVE_LOG", logValue);
        }
        builder.redirectOutput(ProcessBuilder.Redirect.DISCARD);
        Process child = builder.start();
        String stderr = new String(child.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, child.waitFor(), () -> "probe failed:\n" + stderr);
        // The GL driver may add lines of its own; only the bridge's are compared.
        return stderr.lines().filter(line -> line.contains("RiveBridge")).collect(Collectors.toList());
    }

    @Test
    void valueOneLogsTheContextLines() throws Exception {
        assertEquals(List.of(
                        "RiveBridge: gladLoadCustomLoader=1",
                        "RiveBridge: GL context created",
                        "RiveBridge: gladLoadCustomLoader=1"),
                bridgeLinesWith("1"));
    }

    @ParameterizedTest
    @ValueSource(strings = {"", "11", "true", " 1", "0"})
    void anyOtherValueLogsNothing(String value) throws Exception {
        assertEquals(List.of(), bridgeLinesWith(value));
    }

    @Test
    void unsetLogsNothing() throws Exception {
        assertEquals(List.of(), bridgeLinesWith(null));
    }
}
