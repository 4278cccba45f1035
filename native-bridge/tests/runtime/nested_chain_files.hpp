// Crafted files of one long chain: each level holds the next. Walks over
// such a chain that go back up it (or down it) from every level take
// quadratic time, and recursive ones run out of stack.
#pragma once

#include "riv_writer.hpp"

#include <cstdint>
#include <vector>

namespace kelvara::test {

namespace chain_detail {
// A 100 x 100 rectangle shape at (50, 50) under parent: Shape, Rectangle,
// Fill, SolidColor (4 objects, the shape first).
inline void square(RivWriter& w, double parent, double shape) {
    w.object("Shape").prop("parentId", parent).prop("x", 50.0).prop("y", 50.0);
    w.object("Rectangle").prop("parentId", shape).prop("width", 100.0).prop("height", 100.0);
    w.object("Fill").prop("parentId", shape);
    w.object("SolidColor").prop("parentId", shape + 2.0).prop("colorValue", double(0xFF00FF00u));
}

inline void artboard(RivWriter& w) {
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 200.0).prop("height", 200.0).propBool("clip", false);
}
} // namespace chain_detail

// levels nested nodes, each holding a square shape and the next node; a
// state machine with one pointer-down listener on each shape. Node of level
// i: id 1 + 5i, its shape 2 + 5i.
inline std::vector<uint8_t> nestedListenerTargetsFile(int levels) {
    RivWriter w;
    chain_detail::artboard(w);
    for (int i = 0; i < levels; ++i) {
        const double node = 1.0 + 5.0 * i;
        w.object("Node").prop("parentId", i == 0 ? 0.0 : node - 5.0);
        chain_detail::square(w, node, node + 1.0);
    }
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    for (int i = 0; i < levels; ++i)
        w.object("StateMachineListenerSingle").prop("targetId", 2.0 + 5.0 * i).prop("listenerTypeValue", 2.0);
    return w.bytes();
}

// levels nested nodes, each clipped by its own square (a ClippingShape under
// the node, sourcing the node's shape): the shape of level i is drawn
// through i + 1 clips. Node of level i: id 1 + 6i.
inline std::vector<uint8_t> nestedClipsFile(int levels) {
    RivWriter w;
    chain_detail::artboard(w);
    for (int i = 0; i < levels; ++i) {
        const double node = 1.0 + 6.0 * i;
        w.object("Node").prop("parentId", i == 0 ? 0.0 : node - 6.0);
        w.object("ClippingShape").prop("parentId", node).prop("sourceId", node + 2.0);
        chain_detail::square(w, node, node + 2.0);
    }
    return w.bytes();
}

// links nodes, each (but the first) with a translation constraint that
// follows the node before it; one square shape, under the last node, and a
// linear animation that moves the first node.
inline std::vector<uint8_t> constraintChainFile(int links) {
    RivWriter w;
    chain_detail::artboard(w);
    for (int i = 0; i < links; ++i) {
        const double node = 1.0 + 2.0 * i;
        w.object("Node").prop("parentId", 0.0).prop("x", 10.0);
        w.object("TranslationConstraint").prop("parentId", node).prop("targetId", i == 0 ? node : node - 2.0);
    }
    chain_detail::square(w, 2.0 * links - 1.0, 2.0 * links + 1.0);
    w.object("LinearAnimation").prop("name", "move").prop("fps", 60.0).prop("duration", 60.0);
    w.object("KeyedObject").prop("objectId", 1.0);
    w.object("KeyedProperty").prop("propertyKey", RivWriter::propertyKey("Node", "x"));
    w.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0);
    w.object("KeyFrameDouble").prop("frame", 60.0).prop("value", 100.0);
    return w.bytes();
}

// levels nested layout components, the innermost holding a square shape
// (green); the outermost has a red fill, its box drawn under its content.
// Layout of level i: id 1 + 2i, its style 2 + 2i.
inline std::vector<uint8_t> nestedLayoutsFile(int levels) {
    RivWriter w;
    chain_detail::artboard(w);
    for (int i = 0; i < levels; ++i) {
        const double layout = 1.0 + 2.0 * i;
        w.object("LayoutComponent").prop("parentId", i == 0 ? 0.0 : layout - 2.0).prop("width", 100.0)
            .prop("height", 100.0).prop("styleId", layout + 1.0);
        w.object("LayoutComponentStyle").prop("parentId", layout);
    }
    chain_detail::square(w, 2.0 * levels - 1.0, 2.0 * levels + 1.0);
    w.object("Fill").prop("parentId", 1.0);
    w.object("SolidColor").prop("parentId", 2.0 * levels + 5.0).prop("colorValue", double(0xFFFF0000u));
    return w.bytes();
}

} // namespace kelvara::test
