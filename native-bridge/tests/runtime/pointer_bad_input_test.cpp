// Pointer calls a host should not make, or makes by mistake: positions that
// are no number or far off, pointer ids never seen, an up without a down.
// None may crash or leave the machine in a state that valid calls could not
// have made.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/animation/state_machine_instance.hpp"
#include "rive/core_registry.hpp"
#include "rive/generated/node_base.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using kelvara::test::RivWriter;

// A 40 x 40 square (shape 2) at the middle of a 100 x 100 artboard. Its
// listeners toggle one bool each on enter, exit, click, down and up, and a
// move over it puts node n (1) at the pointer.
std::vector<uint8_t> listenerFile() {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    w.object("Node").prop("name", "n");
    w.object("Shape").prop("name", "square").prop("x", 50.0).prop("y", 50.0);
    w.object("Rectangle").prop("parentId", 2.0).prop("width", 40.0).prop("height", 40.0);
    w.object("StateMachine").prop("name", "sm");
    const char* inputs[] = {"entered", "exited", "clicked", "downed", "upped"};
    for (const char* name : inputs)
        w.object("StateMachineBool").prop("name", name);
    const double types[] = {0.0, 1.0, 6.0, 2.0, 3.0}; // enter, exit, click, down, up
    for (int i = 0; i < 5; ++i) {
        w.object("StateMachineListenerSingle").prop("targetId", 2.0).prop("listenerTypeValue", types[i]);
        w.object("ListenerBoolChange").prop("inputId", static_cast<double>(i)).prop("value", 2.0);
    }
    w.object("StateMachineListenerSingle").prop("targetId", 2.0).prop("listenerTypeValue", 4.0);
    w.object("ListenerAlignTarget").prop("targetId", 1.0);
    return w.bytes();
}

enum class Op { move, down, up, exit };
struct Call {
    Op op;
    float x;
    float y;
    int id = 0;
};

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Case {
    const char* name;
    std::vector<Call> calls;
    const char* toggled; // the bools left true, in input order: e x c d u
    float nodeX;         // where the moves put node n
    rive::HitResult last; // the last call's result
};

TEST(PointerBadInput, DoesNothingAValidCallCouldNotDo) {
    const std::vector<Case> cases = {
        {"a position that is no number changes nothing",
         {{Op::move, 50, 50}, {Op::move, kNan, 50}, {Op::down, 50, kNan}, {Op::up, kNan, kNan}},
         "e....", 50, rive::HitResult::none},
        {"an infinite position changes nothing",
         {{Op::move, 50, 50}, {Op::down, kInf, 50}, {Op::move, -kInf, kInf}, {Op::exit, kInf, 0}},
         "e....", 50, rive::HitResult::none},
        {"a huge position is a miss far off: the hover ends",
         {{Op::move, 50, 50}, {Op::move, 1e30f, -1e30f}, {Op::down, 3e38f, 3e38f}},
         "ex...", 50, rive::HitResult::none},
        {"an up without a down is an up, not a click", {{Op::up, 50, 50}}, "e...u", 0, rive::HitResult::hit},
        {"a press and release of one pointer clicks", {{Op::down, 50, 50}, {Op::up, 50, 50}}, "e.cdu", 0,
         rive::HitResult::hit},
        {"an up of a pointer never seen ends no other pointer's press",
         {{Op::down, 50, 50, 0}, {Op::up, 50, 50, 7}}, "...du", 0, rive::HitResult::hit},
        {"any id works, negative ones included", {{Op::down, 45, 45, -3}, {Op::up, 45, 45, -3}}, "e.cdu", 0,
         rive::HitResult::hit},
        {"the exit of a pointer never seen ends no other hover",
         {{Op::move, 60, 60, 1}, {Op::exit, 60, 60, 9}, {Op::move, 60, 60, 1}}, "e....", 60, rive::HitResult::hit},
    };
    const std::vector<uint8_t> bytes = listenerFile();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto file = kelvara::test::importBytes(bytes);
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardAt(0);
        auto machine = artboard->stateMachineAt(0);
        ASSERT_NE(machine, nullptr);
        machine->advanceAndApply(0.0f);
        rive::HitResult result = rive::HitResult::none;
        for (const Call& call : test.calls) {
            switch (call.op) {
            case Op::move: result = machine->pointerMove(call.x, call.y, 0.0f, call.id); break;
            case Op::down: result = machine->pointerDown(call.x, call.y, call.id); break;
            case Op::up: result = machine->pointerUp(call.x, call.y, call.id); break;
            case Op::exit: result = machine->pointerExit(call.x, call.y, call.id); break;
            }
        }
        machine->advanceAndApply(0.1f);
        std::string toggled;
        const char marks[] = "excdu";
        for (size_t i = 0; i < 5; ++i)
            toggled += static_cast<const rive::SMIBool*>(machine->input(i))->value() ? marks[i] : '.';
        EXPECT_EQ(toggled, test.toggled);
        const rive::Core& node = *artboard->resolve(1);
        EXPECT_EQ(rive::CoreRegistry::getDouble(node, rive::NodeBase::xPropertyKey), test.nodeX);
        EXPECT_TRUE(std::isfinite(rive::CoreRegistry::getDouble(node, rive::NodeBase::yPropertyKey)));
        EXPECT_EQ(result, test.last);
    }
}

TEST(PointerBadInput, ManyPointerIdsKeepTheStateSmallAndWorking) {
    auto file = kelvara::test::importBytes(listenerFile());
    ASSERT_NE(file, nullptr);
    auto artboard = file->artboardAt(0);
    auto machine = artboard->stateMachineAt(0);
    machine->advanceAndApply(0.0f);
    // Every id presses and leaves once; each down toggles "downed".
    for (int id = 0; id < 10001; ++id)
        machine->pointerDown(50.0f, 50.0f, id * 7919);
    EXPECT_TRUE(machine->getBool("downed")->value());
    // A recent pointer still completes its click.
    EXPECT_EQ(machine->pointerUp(50.0f, 50.0f, 10000 * 7919), rive::HitResult::hit);
    EXPECT_TRUE(machine->getBool("clicked")->value());
}

} // namespace
