package com.quorlin.kelvara.bridge;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.Callable;
import java.util.stream.Stream;
import org.junit.jupiter.api.DynamicTest;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestFactory;

/**
 * The state-machine graph through the JNI surface: the shape of the report for
 * every machine of the corpus, and the one failure it raises.
 */
class StateMachineGraphTest {
    private static final String INVALID_STATE_MACHINE = "Invalid state machine index";
    private static final List<String> REPORT_KEYS =
            List.of("artboardIndex", "stateMachineIndex", "stateMachineName", "layers");
    private static final List<String> LAYER_KEYS = List.of("index", "name", "nodes", "edges");
    private static final List<String> EDGE_KEYS = List.of("id", "fromNodeId", "toNodeId", "disabled", "pauseOnExit",
            "enableExitTime", "enableEarlyExit", "durationIsPercentage", "conditionCount", "conditions");
    private static final List<String> INPUT_KEYS = List.of("type", "inputId", "inputName");
    private static final List<String> VALUE_KEYS = List.of("type", "inputId", "inputName", "operator");
    private static final List<String> NUMBER_KEYS = List.of("type", "inputId", "inputName", "operator", "value");
    private static final Set<String> OPERATORS = Set.of("Equal", "NotEqual", "LessThanOrEqual",
            "GreaterThanOrEqual", "LessThan", "GreaterThan", "Unknown");

    @SuppressWarnings("unchecked")
    private static Map<String, Object> map(Object value) {
        return (Map<String, Object>) value;
    }

    @SuppressWarnings("unchecked")
    private static List<Object> list(Object value) {
        return (List<Object>) value;
    }

    private static int integer(Object value) {
        double number = (Double) value;
        assertEquals(Math.rint(number), number, "not an integer: " + number);
        return (int) number;
    }

    private static void checkCondition(Map<String, Object> condition, List<String> inputNames, String where) {
        String type = (String) condition.get("type");
        List<String> keys = new ArrayList<>(condition.keySet());
        switch (type) {
            case "Boolean" -> assertEquals(VALUE_KEYS, keys, where);
            case "Number" -> assertEquals(NUMBER_KEYS, keys, where);
            case "Trigger" -> assertEquals(INPUT_KEYS, keys, where);
            case "ViewModel", "Scripted" -> assertEquals(List.of("type"), keys, where);
            default -> throw new AssertionError(where + ": condition type " + type);
        }
        if (condition.containsKey("inputId")) {
            int id = integer(condition.get("inputId"));
            String expected = id >= 0 && id < inputNames.size() ? inputNames.get(id) : "";
            assertEquals(expected, condition.get("inputName"), where);
        }
        if (condition.containsKey("operator")) {
            assertTrue(OPERATORS.contains(condition.get("operator")), where);
        }
    }

    private static void checkLayer(Map<String, Object> layer, int i, List<String> inputNames, String where) {
        assertEquals(LAYER_KEYS, new ArrayList<>(layer.keySet()), where);
        assertEquals(i, integer(layer.get("index")), where);
        Set<String> nodeIds = new HashSet<>();
        int lastIndex = -1;
        for (Object item : list(layer.get("nodes"))) {
            Map<String, Object> node = map(item);
            List<String> keys = new ArrayList<>(node.keySet());
            assertEquals(List.of("id", "index", "name", "type"), keys.subList(0, 4), where);
            int index = integer(node.get("index"));
            assertTrue(index > lastIndex, where + ": node order");
            lastIndex = index;
            String id = "l" + i + "s" + index;
            assertEquals(id, node.get("id"), where);
            assertTrue(nodeIds.add(id), where + ": repeated node " + id);
            String type = (String) node.get("type");
            if (type.equals("Animation") && node.containsKey("animationName")) {
                assertEquals(node.get("animationName"), node.get("name"), where + " " + id);
            } else if (type.equals("Animation")) {
                assertEquals("Animation " + index, node.get("name"), where + " " + id);
            } else if (type.equals("Blend")) {
                assertEquals("Blend " + index, node.get("name"), where + " " + id);
                assertEquals(List.of("blendAnimationCount"), keys.subList(4, keys.size()), where + " " + id);
            } else {
                assertTrue(Set.of("Entry", "Any", "Exit").contains(type), where + " " + id + ": " + type);
                assertEquals(type, node.get("name"), where + " " + id);
                assertEquals(4, keys.size(), where + " " + id);
            }
        }
        Set<String> edgeIds = new HashSet<>();
        for (Object item : list(layer.get("edges"))) {
            Map<String, Object> edge = map(item);
            assertEquals(EDGE_KEYS, new ArrayList<>(edge.keySet()), where);
            String from = (String) edge.get("fromNodeId");
            String id = (String) edge.get("id");
            assertTrue(nodeIds.contains(from), where + ": edge from " + from);
            assertTrue(id.matches(java.util.regex.Pattern.quote(from) + "t\\d+"), where + ": edge " + id);
            assertTrue(edgeIds.add(id), where + ": repeated edge " + id);
            String to = (String) edge.get("toNodeId");
            assertTrue(to.isEmpty() || nodeIds.contains(to), where + ": edge " + id + " to " + to);
            for (String flag : EDGE_KEYS.subList(3, 8)) {
                assertTrue(edge.get(flag) instanceof Boolean, where + ": " + id + " " + flag);
            }
            List<Object> conditions = list(edge.get("conditions"));
            assertTrue(conditions.size() <= integer(edge.get("conditionCount")), where + ": " + id);
            for (Object condition : conditions) {
                checkCondition(map(condition), inputNames, where + " " + id);
            }
        }
    }

    private static void checkFile(String relative) {
        long file = RiveBridge.loadFileForInspector(Corpus.riv(relative).toString());
        assertTrue(file != 0, relative);
        try {
            for (int a = 0; a < RiveBridge.getArtboardCount(file); a++) {
                for (int s = 0; s < RiveBridge.getStateMachineCount(file, a); s++) {
                    String where = relative + " artboard " + a + " machine " + s;
                    String text = RiveBridge.getStateMachineGraphJson(file, a, s);
                    assertTrue(text.indexOf('\n') < 0 && text.indexOf('\r') < 0, where + ": one line");
                    Map<String, Object> report = map(MiniJson.parse(text));
                    assertEquals(REPORT_KEYS, new ArrayList<>(report.keySet()), where);
                    assertEquals(a, integer(report.get("artboardIndex")), where);
                    assertEquals(s, integer(report.get("stateMachineIndex")), where);
                    assertEquals(RiveBridge.getStateMachineName(file, a, s), report.get("stateMachineName"), where);
                    List<String> inputNames = new ArrayList<>();
                    for (int n = 0; n < RiveBridge.getSMInputCount(file, a, s); n++) {
                        inputNames.add(RiveBridge.getSMInputName(file, a, s, n));
                    }
                    List<Object> layers = list(report.get("layers"));
                    for (int i = 0; i < layers.size(); i++) {
                        checkLayer(map(layers.get(i)), i, inputNames, where + " layer " + i);
                    }
                }
            }
        } finally {
            RiveBridge.destroyFile(file);
        }
    }

    @TestFactory
    Stream<DynamicTest> everyCorpusMachineGivesAWellFormedGraph() {
        Corpus.require();
        return Corpus.rivFiles().stream().map(relative -> DynamicTest.dynamicTest(relative, () -> checkFile(relative)));
    }

    @Test
    void theLightSwitchMachineRoutesEntryOnItsInput() {
        Corpus.require();
        long file = RiveBridge.loadFileForInspector(Corpus.riv("unit/light_switch.riv").toString());
        try {
            Map<String, Object> report = map(MiniJson.parse(RiveBridge.getStateMachineGraphJson(file, 0, 0)));
            Map<String, Object> layer = map(list(report.get("layers")).get(0));
            List<Object> edges = list(layer.get("edges"));
            assertEquals(4, edges.size());
            Map<String, Object> firstFromEntry = map(edges.get(2));
            assertEquals("l0s3t0", firstFromEntry.get("id"));
            assertEquals("l0s1", firstFromEntry.get("toNodeId"));
            assertEquals(Map.of("type", "Boolean", "inputId", 0.0, "inputName", "On", "operator", "Equal"),
                    map(list(firstFromEntry.get("conditions")).get(0)));
        } finally {
            RiveBridge.destroyFile(file);
        }
    }

    private static void assertRaises(String name, Callable<Object> call) {
        Throwable thrown = assertThrows(Throwable.class, call::call, name);
        assertSame(RuntimeException.class, thrown.getClass(), thrown::toString);
        assertEquals(INVALID_STATE_MACHINE, thrown.getMessage(), name);
    }

    @Test
    void missingDefinitionsRaiseTheOneMessage() {
        Corpus.require();
        long file = RiveBridge.loadFileForInspector(Corpus.riv("unit/light_switch.riv").toString());
        try {
            int artboards = RiveBridge.getArtboardCount(file);
            int machines = RiveBridge.getStateMachineCount(file, 0);
            assertRaises("handle 0", () -> RiveBridge.getStateMachineGraphJson(0, 0, 0));
            assertRaises("artboard -1", () -> RiveBridge.getStateMachineGraphJson(file, -1, 0));
            assertRaises("artboard count", () -> RiveBridge.getStateMachineGraphJson(file, artboards, 0));
            assertRaises("machine -1", () -> RiveBridge.getStateMachineGraphJson(file, 0, -1));
            assertRaises("machine count", () -> RiveBridge.getStateMachineGraphJson(file, 0, machines));
        } finally {
            RiveBridge.destroyFile(file);
        }
    }
}
