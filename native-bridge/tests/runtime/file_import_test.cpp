// Import results: what fails a whole file and what only drops a record.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/rive.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

using kelvara::test::importBytes;
using kelvara::test::RivWriter;

// Builds small Rive files in memory, record by record, and imports them to see which damage fails
// the whole import and which records are merely dropped. This helper gives the usual starting
// point, a backboard with one 100 by 50 artboard, which the cases extend, cut or patch as raw
// bytes. Two tables pair such bytes with the expected outcome: a result code and no file object,
// or success and an artboard count. The later tests import one file and read back names, sizes,
// state machines and animations. Record order matters throughout, because a record attaches to
// what was opened before it.
RivWriter artboardFile(uint64_t major = 7, uint64_t minor = 3, uint64_t fileId = 0) {
    RivWriter writer(major, minor, fileId);
    writer.object("Backboard").object("Artboard").prop("name", "Artboard").prop("width", 100.0).prop("height", 50.0);
    return writer;
}

// The layer is the last record written and so still open: state records that a case appends land
// in it, numbered from 0 in the order they are written.
RivWriter layerFile() {
    RivWriter writer = artboardFile();
    writer.object("StateMachine").prop("name", "Machine").object("StateMachineLayer").prop("name", "Layer");
    return writer;
}

// The bytes are held as a function, so a file is built when its case runs and not when the table
// is made.
struct FailureCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    rive::ImportResult expected;
};

TEST(FileImport, RejectsUnreadableFilesWithNoFileObject) {
    const rive::ImportResult malformed = rive::ImportResult::malformed;
    // Two results are told apart: a wrong major version gives unsupportedVersion, on either side
    // of 7, while the other damage here gives malformed.
    const std::vector<FailureCase> cases = {
        {"header not RIVE", [] { return std::vector<uint8_t>{'R', 'I', 'V', 'X', 7, 3, 0, 0}; }, malformed},
        {"fewer than four bytes", [] { return std::vector<uint8_t>{'R', 'I', 'V'}; }, malformed},
        {"empty input", [] { return std::vector<uint8_t>{}; }, malformed},
        {"major version 6", [] { return artboardFile(6).bytes(); }, rive::ImportResult::unsupportedVersion},
        {"major version 8", [] { return artboardFile(8).bytes(); }, rive::ImportResult::unsupportedVersion},
        {"header cut in the file id", [] { return std::vector<uint8_t>{'R', 'I', 'V', 'E', 7, 3, 0x80}; }, malformed},
        {"string cut by the end of input",
         [] {
             auto bytes = artboardFile().bytes();
             // The three bytes are the record's terminating zero and two of the four bytes of
             // height, so the reader finds half a float and then the end.
             bytes.resize(bytes.size() - 3); // inside the last record's float
             return bytes;
         },
         malformed},
        {"varuint cut by the end of input",
         [] {
             auto bytes = artboardFile().bytes();
             // 0x80 has its continuation bit set, which promises another byte. It follows a
             // finished record, so the input ends in the middle of the next type key.
             bytes.push_back(0x80);
             return bytes;
         },
         malformed},
        {"record without its terminating zero",
         [] {
             auto bytes = artboardFile().bytes();
             // Without the zero the reader still expects a property key after height. A file may
             // end between records, but not inside one.
             bytes.pop_back();
             return bytes;
         },
         malformed},
        {"property key 65536 in a record",
         [] { return artboardFile().rawVarUintProperty(65536, 1, -1).bytes(); }, malformed},
        {"property key 65536 in the table of contents",
         [] { return artboardFile().rawVarUintProperty(65536, 1, 0).bytes(); }, malformed},
        {"property key known neither to the runtime nor to the table of contents",
         [] { return artboardFile().rawVarUintProperty(60000, 1, -1).bytes(); }, malformed},
        {"file id 2^31", [] { return artboardFile(7, 3, 1ull << 31).bytes(); }, malformed},
        {"keyed property with no animation open",
         [] {
             // A keyed object without an animation is dropped, as the success table shows, but a
             // keyed property without one fails the file. The same property after a
             // LinearAnimation record imports, so the open animation is what decides.
             return artboardFile()
                 .object("Node")
                 .object("KeyedObject")
                 .prop("objectId", 1.0)
                 .object("KeyedProperty")
                 .prop("propertyKey", 13.0)
                 .bytes();
         },
         malformed},
        {"transition to a state outside its layer",
         [] {
             // The layer holds three states, entry 0, any 1 and exit 2. Target 7 lies past the
             // last index, and the import fails instead of leaving the transition without a
             // target.
             return layerFile()
                 .object("EntryState")
                 .object("StateTransition")
                 .prop("stateToId", 7.0)
                 .object("AnyState")
                 .object("ExitState")
                 .bytes();
         },
         malformed},
        {"layer without an entry state",
         [] { return layerFile().object("AnyState").object("ExitState").bytes(); }, malformed},
        {"drawable with a blend mode outside the known ones",
         [] { return artboardFile().object("Shape").prop("blendModeValue", 99.0).bytes(); }, malformed},
        {"constraint under a container that is not a transform",
         [] {
             // Ids count the artboard's objects in written order, with the artboard itself as 0.
             // The constraint's parent 2 is therefore the fill, which can hold children but has no
             // transform to constrain.
             return artboardFile()
                 .object("Shape")                                // 1
                 .object("Fill").prop("parentId", 1.0)           // 2
                 .object("TranslationConstraint").prop("parentId", 2.0)
                 .bytes();
         },
         malformed},
    };
    for (const FailureCase& c : cases) {
        // Starts as success, the opposite of what the cases expect, so an import that leaves the
        // result unwritten is caught.
        rive::ImportResult result = rive::ImportResult::success;
        rive::rcp<rive::File> file = importBytes(c.bytes(), &result);
        // The file pointer and the result are checked separately, since a caller may look at just
        // one of them. Both are non-fatal checks, so the remaining cases still run, and the case
        // name in the message tells which one failed.
        EXPECT_FALSE(file) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

// Artboards is the count after dropping. Zero is a valid outcome: the import still succeeds and
// returns a file object, but that file has no default artboard.
struct SuccessCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    size_t artboards;
};

TEST(FileImport, AcceptsFilesWithUnknownOrDroppedRecords) {
    const std::vector<SuccessCase> cases = {
        {"empty body", [] { return RivWriter().bytes(); }, 0},
        {"backboard only", [] { return RivWriter().object("Backboard").bytes(); }, 0},
        {"no backboard: artboards are dropped",
         [] { return RivWriter().object("Artboard").object("Node").bytes(); }, 0},
        {"any minor version", [] { return artboardFile(7, 99).bytes(); }, 1},
        {"largest file id", [] { return artboardFile(7, 3, (1ull << 31) - 1).bytes(); }, 1},
        {"unknown record type described by the table of contents",
         [] { return artboardFile().objectKey(9999).rawVarUintProperty(60000, 5, 0).object("Node").bytes(); }, 1},
        {"record of an abstract type", [] { return artboardFile().objectKey(10).object("Node").bytes(); }, 1},
        {"keyed object with no animation open",
         [] { return artboardFile().object("KeyedObject").prop("objectId", 0.0).bytes(); }, 1},
        {"keyed property with an animation but no keyed object",
         [] {
             // The animation is open here but no keyed object is, so the keyed property has
             // nothing to join and is dropped. The artboard and its animation stay, hence a count
             // of 1.
             return artboardFile().object("LinearAnimation").object("KeyedProperty").prop("propertyKey", 13.0).bytes();
         },
         1},
        {"asset contents with no asset open",
         [] { return artboardFile().object("FileAssetContents").propBytes("bytes", {1, 2, 3}).bytes(); }, 1},
        {"keyframe with no keyed property open",
         [] { return artboardFile().object("KeyFrameDouble").prop("value", 2.0).bytes(); }, 1},
        {"two artboards", [] { return artboardFile().object("Artboard").prop("name", "Second").bytes(); }, 2},
    };
    for (const SuccessCase& c : cases) {
        // Starts as malformed, so success has to be written by the import itself.
        rive::ImportResult result = rive::ImportResult::malformed;
        rive::rcp<rive::File> file = importBytes(c.bytes(), &result);
        // Fatal, because the checks below dereference the file. A failure here ends the test, and
        // the cases after it do not run.
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(result, rive::ImportResult::success) << c.name;
        EXPECT_EQ(file->artboardCount(), c.artboards) << c.name;
        // Checks both directions at once: the default artboard must be null when the count is 0
        // and must not be null otherwise.
        EXPECT_EQ(file->artboard() == nullptr, c.artboards == 0) << c.name;
    }
}

TEST(FileImport, ReadsPropertiesAfterSkippedOnes) {
    // An unknown key (skipped by the table of contents, as a string) and an
    // older alternate key (skipped by its own type) sit before known ones.
    RivWriter writer;
    // The -1 adds no table of contents entry, so the reader has to know from key 9 alone how long
    // its value is.
    writer.object("Backboard").object("Artboard").rawVarUintProperty(9, 0, -1);
    std::vector<uint8_t> bytes = writer.bytes();
    // Replace the varuint written for key 9 by a float, as files store it.
    bytes.pop_back(); // record terminator
    // With the terminator and the value gone, key 9 is the last byte, and whatever is appended
    // next is read as its value.
    bytes.pop_back(); // the varuint value 0
    // These are the little-endian bytes of the float 1.0. Were key 9 read as a varuint, the first
    // zero would be its value and the second would end the record, so the name would be lost.
    bytes.insert(bytes.end(), {0, 0, 0x80, 0x3F});
    RivWriter::writeVarUint(bytes, static_cast<uint64_t>(RivWriter::propertyKey("Artboard", "name")));
    // A string is stored as its byte length, here 2, followed by the characters without a closing
    // zero.
    bytes.insert(bytes.end(), {2, 'O', 'K'});
    // Puts back the terminator that was popped above; without it the import would fail as
    // malformed.
    bytes.push_back(0);
    rive::rcp<rive::File> file = importBytes(bytes);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->artboardCount(), 1u);
    EXPECT_EQ(file->artboard()->name(), "OK");

    RivWriter tocWriter;
    // The runtime does not know key 60000, so its table of contents entry must tell the reader how
    // to step over the value. Width comes after it and reads 42 only if the skip ended on the
    // right byte.
    tocWriter.object("Backboard").object("Artboard").rawVarUintProperty(60000, 3, 0).prop("width", 42.0);
    file = importBytes(tocWriter.bytes());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->artboard()->width(), 42.0f);
}

TEST(FileImport, StopsCleanlyAtARecordBoundary) {
    std::vector<uint8_t> bytes = artboardFile().object("Node").prop("name", "kept").bytes();
    // The longer file below begins with these same records, so this size marks the exact end of
    // the first node.
    const size_t full = bytes.size();
    bytes = artboardFile().object("Node").prop("name", "kept").object("Node").prop("name", "more").bytes();
    // Cuts the second node away whole, terminator included. Input that ends between records counts
    // as complete, unlike the cut records in the failure table.
    bytes.resize(full);
    rive::rcp<rive::File> file = importBytes(bytes);
    ASSERT_TRUE(file);
    EXPECT_NE(file->artboard()->find<rive::Node>("kept"), nullptr);
    EXPECT_EQ(file->artboard()->find<rive::Node>("more"), nullptr);
}

// Two of the three artboards share a name on purpose, so the lookup by name has to choose between
// them.
TEST(FileImport, DefaultArtboardIsTheFirstAndLookupsFindByName) {
    rive::rcp<rive::File> file =
        importBytes(artboardFile().object("Artboard").prop("name", "Second").object("Artboard").prop("name", "Second").bytes());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->artboardCount(), 3u);
    EXPECT_EQ(file->artboard(), file->artboard(size_t(0)));
    // With duplicate names the first in file order wins: index 1, not 2.
    EXPECT_EQ(file->artboard("Second"), file->artboard(size_t(1)));
    EXPECT_EQ(file->artboard("missing"), nullptr);
    // Three artboards have indices 0 to 2, so 3 is one past the end and gives null, both for the
    // definition here and for a new instance below.
    EXPECT_EQ(file->artboard(size_t(3)), nullptr);
    EXPECT_EQ(file->artboardAt(3), nullptr);
    EXPECT_EQ(file->artboard()->width(), 100.0f);
    EXPECT_EQ(file->artboard()->height(), 50.0f);
}

// The first artboard has no animation or state machine and receives a generated one; the second
// has an animation and no state machine, and must be left as it is.
TEST(FileImport, ArtboardsWithoutAnimationsGetTheAutoStateMachine) {
    rive::rcp<rive::File> file = importBytes(artboardFile()
                                                 .object("Artboard")
                                                 .prop("name", "Animated")
                                                 .object("LinearAnimation")
                                                 .prop("name", "Spin")
                                                 .bytes());
    ASSERT_TRUE(file);
    const rive::Artboard* still = file->artboard(size_t(0));
    // Fatal, since the next lines dereference state machine 0.
    ASSERT_EQ(still->stateMachineCount(), 1u);
    EXPECT_EQ(still->stateMachine(0)->name(), "Auto Generated State Machine");
    EXPECT_EQ(still->stateMachine(0)->inputCount(), 0u);
    // The generated machine is also the default, so a host that asks for the default index gets
    // something to play.
    EXPECT_EQ(still->defaultStateMachineIndex(), 0);
    const rive::Artboard* animated = file->artboard(size_t(1));
    EXPECT_EQ(animated->stateMachineCount(), 0u);
    ASSERT_EQ(animated->animationCount(), 1u);
    EXPECT_EQ(animated->animation(0)->name(), "Spin");
    // -1 means there is no default state machine. Callers have to test for it before using the
    // value as an index.
    EXPECT_EQ(animated->defaultStateMachineIndex(), -1);
}

// Records join what was opened last: inputs, layers and listeners the machine, states the layer, a
// transition the state before it, and a condition its transition. Moving a line in this chain
// changes what it belongs to.
TEST(FileImport, StateMachineDefinitions) {
    rive::rcp<rive::File> file = importBytes(artboardFile()
                                                 .object("StateMachine")
                                                 .object("StateMachineBool").prop("name", "on").propBool("value", true)
                                                 .objectKey(9999) // unknown input kind keeps its slot
                                                 .object("StateMachineNumber").prop("name", "level").prop("value", 2.5)
                                                 .object("StateMachineTrigger").prop("name", "go")
                                                 .object("StateMachineLayer")
                                                 .object("EntryState")
                                                 .object("StateTransition").prop("stateToId", 2.0)
                                                 .object("TransitionBoolCondition").prop("inputId", 0.0)
                                                 .object("AnyState")
                                                 .object("AnimationState")
                                                 .object("ExitState")
                                                 .objectKey(9999) // unknown state kind keeps its slot
                                                 .object("StateMachineListenerSingle").prop("listenerTypeValue", 2.0)
                                                 .object("ListenerBoolChange").prop("inputId", 0.0)
                                                 .bytes());
    ASSERT_TRUE(file);
    const rive::StateMachine* machine = file->artboard()->stateMachine(0);
    ASSERT_NE(machine, nullptr);
    // Three known inputs and one unknown make four slots. Ids in files are positions, so closing
    // the gap would turn input 2 into input 1 and redirect conditions that name it.
    ASSERT_EQ(machine->inputCount(), 4u);
    EXPECT_TRUE(machine->input(0)->is<rive::StateMachineBool>());
    EXPECT_TRUE(machine->input(0)->as<rive::StateMachineBool>()->value());
    // The unknown input is a null entry, so code that walks the inputs must check each pointer
    // before using it.
    EXPECT_EQ(machine->input(1), nullptr);
    EXPECT_FLOAT_EQ(machine->input(2)->as<rive::StateMachineNumber>()->value(), 2.5f);
    EXPECT_TRUE(machine->input(3)->is<rive::StateMachineTrigger>());
    // The lookup by name gets past the null slot at index 1 and returns the same object as the
    // lookup by index.
    EXPECT_EQ(machine->input("level"), machine->input(2));
    ASSERT_EQ(machine->layerCount(), 1u);
    const rive::StateMachineLayer* layer = machine->layer(0);
    // The states are entry 0, any 1, animation 2, exit 3 and the unknown one at 4, which is null
    // like the unknown input.
    ASSERT_EQ(layer->stateCount(), 5u);
    EXPECT_EQ(layer->state(4), nullptr);
    ASSERT_EQ(layer->state(0)->transitionCount(), 1u);
    // The stored stateToId 2 has been resolved to a pointer to the third state of the same layer,
    // the animation state.
    EXPECT_EQ(layer->state(0)->transition(0)->stateTo(), layer->state(2));
    EXPECT_EQ(layer->state(0)->transition(0)->conditionCount(), 1u);
    EXPECT_EQ(layer->entryState(), layer->state(0));
    EXPECT_EQ(layer->exitState(), layer->state(3));
    ASSERT_EQ(machine->listenerCount(), 1u);
    EXPECT_EQ(machine->listener(0)->listenerInputType(), rive::ListenerType::down);
    // Stored listener type 2 reads back as down, and hasListener answers true for that type and
    // false for up.
    EXPECT_TRUE(machine->listener(0)->hasListener(rive::ListenerType::down));
    EXPECT_FALSE(machine->listener(0)->hasListener(rive::ListenerType::up));
    EXPECT_EQ(machine->listener(0)->actionCount(), 1u);
}

TEST(FileImport, AnimationDefinitions) {
    rive::rcp<rive::File> file = importBytes(artboardFile()
                                                 .object("LinearAnimation")
                                                 .prop("name", "Walk")
                                                 .prop("fps", 24.0)
                                                 .prop("duration", 60.0)
                                                 .prop("speed", -2.0)
                                                 .prop("loopValue", 2.0)
                                                 .object("LinearAnimation")
                                                 .prop("name", "Work area")
                                                 .prop("fps", 10.0)
                                                 .prop("duration", 100.0)
                                                 .prop("workStart", 20.0)
                                                 .prop("workEnd", 50.0)
                                                 .propBool("enableWorkArea", true)
                                                 .bytes());
    ASSERT_TRUE(file);
    const rive::LinearAnimation* walk = file->artboard()->animation(0);
    EXPECT_EQ(walk->name(), "Walk");
    EXPECT_EQ(walk->fps(), 24u);
    EXPECT_EQ(walk->duration(), 60u);
    // 60 frames at 24 per second last 2.5 seconds. The speed of -2 does not enter into it: the
    // duration is in the animation's own time.
    EXPECT_FLOAT_EQ(walk->durationSeconds(), 2.5f);
    EXPECT_EQ(walk->loop(), rive::Loop::pingPong);
    EXPECT_FLOAT_EQ(walk->speed(), -2.0f);
    const rive::LinearAnimation* work = file->artboard()->animation("Work area");
    ASSERT_NE(work, nullptr);
    // Frame 20 at 10 frames per second is 2 seconds.
    EXPECT_FLOAT_EQ(work->startSeconds(), 2.0f);
    // With the work area enabled the duration runs from frame 20 to frame 50, which is 3 seconds,
    // not the 10 seconds of the full 100 frames.
    EXPECT_FLOAT_EQ(work->durationSeconds(), 3.0f);

    std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(0);
    ASSERT_NE(instance, nullptr);
    // A backwards animation starts at its end; a work area at its start.
    EXPECT_FLOAT_EQ(instance->animationAt(0)->time(), 2.5f);
    EXPECT_FLOAT_EQ(instance->animationAt(1)->time(), 2.0f);
    // There are two animations, so index 2 is past the end and gives null.
    EXPECT_EQ(instance->animationAt(2), nullptr);
    // The artboard instance plays the file's own animation definition, not a copy: the pointers
    // are equal.
    EXPECT_EQ(instance->animationAt(0)->animation(), walk);
}

} // namespace
