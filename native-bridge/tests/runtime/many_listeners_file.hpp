// A crafted file of many shapes under many pointer listeners: every listener
// targets the artboard, so each one covers every shape.
#pragma once

#include "riv_writer.hpp"

#include <cstdint>
#include <vector>

namespace kelvara::test {

// `shapes` 8x8 rectangles in rows of 100 and `listeners` pointer-down
// listeners on the artboard itself.
inline std::vector<uint8_t> manyListenersFile(int shapes, int listeners) {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 1000.0).prop("height", 1000.0);
    for (int i = 0; i < shapes; ++i) {
        const double shape = 1.0 + 4.0 * i;
        w.object("Shape").prop("parentId", 0.0).prop("x", 5.0 + (i % 100) * 10.0).prop("y", 5.0 + (i / 100) * 10.0);
        w.object("Rectangle").prop("parentId", shape).prop("width", 8.0).prop("height", 8.0);
        w.object("Fill").prop("parentId", shape);
        w.object("SolidColor").prop("parentId", shape + 2.0);
    }
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    for (int i = 0; i < listeners; ++i)
        w.object("StateMachineListenerSingle").prop("targetId", 0.0).prop("listenerTypeValue", 2.0);
    return w.bytes();
}

} // namespace kelvara::test
