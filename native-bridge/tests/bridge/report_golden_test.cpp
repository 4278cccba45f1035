// Whole documents of every JSON report, pinned byte for byte: one table per
// report over a file written here (bones, a shape with a listener, an
// animation, a state machine, and values that are not finite) and a few
// corpus files. A row changes only when a report's output is meant to.
#include "deep_inspect/deep_inspect_json.hpp"
#include "handles/rive_file_handle.hpp"
#include "playback/playback.hpp"
#include "reports/pointer_hit_report.hpp"
#include "reports/skeleton_motion_export.hpp"
#include "reports/skeleton_report.hpp"
#include "reports/state_machine_graph_report.hpp"
#include "tessivo/runtime_mesh_overlay_collector.hpp"

#include "import_helpers.hpp"
#include "riv_writer.hpp"
#include "support/corpus.hpp"
#include "support/golden_document.hpp"

#include "rive/generated/transform_component_base.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

// JSON has no literal for NaN, so the bone length and the condition value that use this pin what
// the reports write in its place.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Artboard "Rig" (300 x 200): a root bone with a child and a bone of NaN
// length, a 40 x 40 box at (150, 100) and a name that needs escaping.
// Animation "swing" turns the root bone; machine "sm" has a number input,
// entry -> swing on a NaN condition, and a down listener on the box.
// Artboard "Empty" has nothing in it.
std::vector<std::uint8_t> goldenFile() {
    // parentId, objectId and targetId count the objects of an artboard in the order written, with
    // the artboard itself as 0: "root" is 1, "child" 2, the unnamed bone 3, the shape 4. An object
    // inserted in between shifts the later ids, and every reference to them has to follow.
    kelvara::test::RivWriter w;
    w.object("Backboard");
    // The quote and the tab need a JSON escape, and the last two bytes are one UTF-8 character, so
    // the digests also pin how names are escaped.
    w.object("Artboard").prop("name", "Rig \"one\"\t\xc3\xa9").prop("width", 300.0).prop("height", 200.0);
    w.object("RootBone").prop("name", "root").prop("x", 50.0).prop("y", 60.0).prop("length", 40.0);
    w.object("Bone").prop("name", "child").prop("parentId", 1.0).prop("length", 30.0).prop("rotation", 0.25);
    w.object("Bone").prop("name", "").prop("parentId", 2.0).prop("length", kNaN);
    // (150, 100) is the middle of the 300 x 200 artboard, which is the first point
    // PointerHitReport probes.
    w.object("Shape").prop("name", "box").prop("x", 150.0).prop("y", 100.0);
    w.object("Rectangle").prop("parentId", 4.0).prop("width", 40.0).prop("height", 40.0);
    w.object("LinearAnimation").prop("name", "swing").prop("fps", 60.0).prop("duration", 30.0);
    // Keyed objects belong to the animation written just before them, keyed properties to the
    // keyed object, and key frames to the property, so the order of these lines is their
    // structure.
    w.object("KeyedObject").prop("objectId", 1.0);
    w.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::TransformComponentBase::rotationPropertyKey));
    w.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0).prop("interpolationType", 1.0);
    // Frame 30 at 60 per second is half a second in. One third has no finite decimal form, so the
    // digests also depend on how numbers are rounded.
    w.object("KeyFrameDouble").prop("frame", 30.0).prop("value", 1.0 / 3.0);
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineNumber").prop("name", "level").prop("value", 2.5);
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    // The transition leaves the state written just before it. stateToId counts the states of the
    // layer: entry 0, any 1, exit 2, animation 3, so this one goes from entry to the animation.
    w.object("StateTransition").prop("stateToId", 3.0).prop("duration", 300.0).prop("exitTime", 50.0);
    w.object("TransitionNumberCondition").prop("inputId", 0.0).prop("opValue", 4.0).prop("value", kNaN);
    w.object("AnyState");
    w.object("ExitState");
    // The animation index counts from 0 within the artboard, so this state plays "swing".
    w.object("AnimationState").prop("animationId", 0.0);
    w.object("StateMachineListenerSingle").prop("targetId", 4.0).prop("listenerTypeValue", 2.0);
    // A second artboard ends the first one. It must stay last, because the reports are asked for
    // artboard 0.
    w.object("Artboard").prop("name", "Empty").prop("width", 10.0).prop("height", 10.0);
    return w.bytes();
}

// Corpus files with bones, meshes, images, listeners and state machines.
const char* const kCorpusFiles[] = {"artwork/skills_demov1.riv", "artwork/coin_demo.riv", "unit/light_switch.riv",
                                    "artwork/tape.riv", "unit/jellyfish_test.riv"};

struct Input {
    // The key that expectTable looks up in its table; for a corpus file it is also the path below
    // the corpus folder.
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The fixture, then every corpus file that is present.
std::vector<Input> inputs() {
    // The written file is there with or without a corpus, so each table has at least one input to
    // check.
    std::vector<Input> all{{"fixture", goldenFile()}};
    if (!kelvara::test::corpusRivDir().empty()) {
        for (const char* name : kCorpusFiles) {
            const auto bytes = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / name);
            all.push_back({name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        }
    }
    return all;
}

// The input as input.riv in a folder of its own, removed with it.
class TempInput {
public:
    // The process id keeps test processes running at the same time apart, and the counter keeps
    // apart the inputs of one process.
    explicit TempInput(const Input& input)
        : m_dir(std::filesystem::temp_directory_path() /
                ("kelvara-golden-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count))) {
        // An output stream does not create missing folders, so this has to come before the write.
        std::filesystem::create_directories(m_dir);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when the constructor returns.
        std::ofstream(path(), std::ios::binary)
            .write(reinterpret_cast<const char*>(input.bytes.data()), static_cast<std::streamsize>(input.bytes.size()));
    }
    ~TempInput() { std::filesystem::remove_all(m_dir); }
    std::string path() const { return (m_dir / "input.riv").string(); }

private:
    static inline int s_count = 0;
    std::filesystem::path m_dir;
};

// The document with every copy of text replaced, so a temporary path does not
// change its digest.
std::string withoutText(std::string document, const std::string& text) {
    // The search goes on from where the replacement starts. That ends because a path from
    // TempInput contains a separator and so cannot match inside "$INPUT"; an empty text would
    // match at the same place for ever.
    for (std::size_t at = document.find(text); at != std::string::npos; at = document.find(text, at))
        document.replace(at, text.size(), "$INPUT");
    return document;
}

// A live handle on artboard 0 of the input.
std::unique_ptr<RiveFileHandle> liveHandle(const Input& input) {
    auto handle = std::make_unique<RiveFileHandle>();
    handle->file = kelvara::test::importBytes(input.bytes);
    // The file has to be set before an artboard is switched to, and the test order keeps a failed
    // import from reaching switchArtboard. Callers get null for either failure and otherwise a
    // handle whose artboard they can use directly.
    if (handle->file == nullptr || !switchArtboard(handle.get(), 0))
        return nullptr;
    return handle;
}

// Runs make on every input and holds each document to its row (by input name).
void expectTable(const std::vector<std::pair<std::string, std::string>>& table,
                 const std::function<std::string(const Input&)>& make) {
    const std::vector<Input> all = inputs();
    // One input means the corpus folder was not found. The test says so and goes on instead of
    // skipping, since the written file can still be checked.
    if (all.size() == 1)
        std::cout << "corpus folder not found under " << kelvara::test::sharedDir().string()
                  << ": only the written file is checked\n";
    for (const Input& input : all) {
        // Stays in place for an input that has no row, so a new input cannot pass without a
        // digest. A row that has no input is simply not looked at.
        std::string expected = "(no row)";
        for (const auto& [name, digest] : table)
            if (name == input.name)
                expected = digest;
        kelvara::test::expectGoldenDocument(input.name, make(input), expected);
    }
}

} // namespace

TEST(ReportGolden, SkeletonReport) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"fixture", "511 21a866445340745e"},
        {"artwork/skills_demov1.riv", "2546 e33bd322a14023c0"},
        {"artwork/coin_demo.riv", "152 bd1898ce040092af"},
        {"unit/light_switch.riv", "151 7ab4b7baf683493f"},
        {"artwork/tape.riv", "528 5996fbaddd122aaa"},
        {"unit/jellyfish_test.riv", "7272 9fb98cd36dfdbfb6"},
    };
    expectTable(table, [](const Input& input) {
        const auto handle = liveHandle(input);
        if (handle == nullptr)
            return std::string("no file");
        const Result<std::string> made = getSkeletonJson(handle.get(), 0, 640, 480);
        // A refused report becomes an empty document, which stays distinct from the "no file" of
        // an input that did not load.
        return made.ok() ? made.value() : std::string();
    });
}

TEST(ReportGolden, SkeletonMotionExport) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"fixture", "10433 e5ccee868c277527"},
        {"artwork/skills_demov1.riv", "91869 1231539137632198"},
        {"artwork/coin_demo.riv", "3746 710edc90b00c691c"},
        {"unit/light_switch.riv", "4813 5b8a1a18a8c50c59"},
        {"artwork/tape.riv", "31100 daf314c85d32a272"},
        {"unit/jellyfish_test.riv", "271811 e2209852297f9cd7"},
    };
    expectTable(table, [](const Input& input) {
        // The export reads from a path and not from a handle, so the bytes go through disk. The
        // folder lives until the lambda returns, after the export is done with it.
        const TempInput file(input);
        // Twelve samples per second at normal speed: "swing" lasts 30 / 60 = 0.5 s, which gives
        // 0.5 * 12 + 1 = 7 frames for the fixture.
        const Result<std::string> made = exportSkeletonMotionJson(file.path(), 0, 0, 12.0f, 1.0f, "golden");
        // The document quotes its source path, which differs from run to run and has to go before
        // the digest is taken. A failure is pinned by its message.
        return !made.ok() ? made.failure().message : withoutText(made.value(), file.path());
    });
}

TEST(ReportGolden, StateMachineGraph) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"fixture", "648 ff0cf5d4aec62dff"},
        {"artwork/skills_demov1.riv", "2517 b8e0ce439f76798e"},
        {"artwork/coin_demo.riv", "576 ea5d4e1fb43d49ff"},
        {"unit/light_switch.riv", "1518 bff487985dcb51ab"},
        {"artwork/tape.riv", "0 e3b0c44298fc1c14"},
        {"unit/jellyfish_test.riv", "7863 1903a4745eefab43"},
    };
    expectTable(table, [](const Input& input) {
        const auto handle = liveHandle(input);
        std::string all;
        // The number of machines is not asked for: indices go up until the report refuses one. The
        // fixture gives a document for 0 and stops at 1. A file without machines, or one that did
        // not load, gives an empty text.
        for (int machine = 0; handle != nullptr; ++machine) {
            const Result<std::string> made = getStateMachineGraphJson(handle.get(), 0, machine);
            if (!made.ok())
                break;
            all += made.value() + "\n";
        }
        return all;
    });
}

TEST(ReportGolden, PointerHitReport) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"fixture", "1135 09c1c755262863d9"},
        {"artwork/skills_demov1.riv", "650 15977ec24e6a11e9"},
        {"artwork/coin_demo.riv", "1146 03287144d3b7847f"},
        {"unit/light_switch.riv", "1139 a056a50d6cf4bc2a"},
        {"artwork/tape.riv", "180 170875bebe495427"},
        {"unit/jellyfish_test.riv", "4714 ec9df40019f5c0fb"},
    };
    expectTable(table, [](const Input& input) {
        const auto handle = liveHandle(input);
        if (handle == nullptr)
            return std::string("no file");
        // The points scale with the artboard. On the fixture the first is (150, 100), the middle
        // of the box, and the second (150 * 0.2, 100 * 1.7) = (30, 170), well outside it.
        const float x = handle->artboard->width() / 2;
        const float y = handle->artboard->height() / 2;
        return debugPointerHitReport(handle.get(), 0, 0, x, y) + "\n" +
               debugPointerHitReport(handle.get(), 0, 0, x * 0.2f, y * 1.7f);
    });
    // No handle, indices out of range and a NaN coordinate in one call: the report answers with a
    // document even then, and that document is pinned too.
    kelvara::test::expectGoldenDocument(
        "refused", debugPointerHitReport(nullptr, 3, -1, std::numeric_limits<float>::quiet_NaN(), 1.5f),
                                        "87 95f5ea6a71f709b7");
}

TEST(ReportGolden, MeshOverlay) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"fixture", "817 0865b667b03f0bab"},
        {"artwork/skills_demov1.riv", "6425 56ccbbeebcc7e2d8"},
        {"artwork/coin_demo.riv", "815 03ba80682d9cb70c"},
        {"unit/light_switch.riv", "814 7d9fe02196720dc3"},
        {"artwork/tape.riv", "24832 bc218c9bf08a4dd8"},
        {"unit/jellyfish_test.riv", "311870 a37567c6ea562d16"},
    };
    expectTable(table, [](const Input& input) {
        const auto handle = liveHandle(input);
        // This report takes the artboard itself, so the null check on the handle has to come
        // before the access.
        return handle == nullptr ? std::string("no file")
                                 : quorlin::tessivo::buildRuntimeMeshOverlayJson(handle->artboard.get(), 0, 512, 384);
    });
}

TEST(ReportGolden, DeepInspect) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"fixture", "10965 561aa044c9dcd118"},
        {"artwork/skills_demov1.riv", "21039 5e89584453bb1c3c"},
        {"artwork/coin_demo.riv", "10977 a252e00ed840783f"},
        {"unit/light_switch.riv", "10970 77aed0dcc3f5022c"},
        {"artwork/tape.riv", "25673 d882326238657b1f"},
        {"unit/jellyfish_test.riv", "200504 2847408166581d20"},
    };
    expectTable(table, [](const Input& input) {
        const TempInput file(input);
        return withoutText(deep_inspect::buildDeepInspectJson(file.path()), file.path());
    });
    // Revision runs: name anchors, and a rev-like ART stream of four records.
    const std::string anchors("xx\x08RootBone\x04Mesh\x06Tendon");
    // In the first input each name follows a byte holding its length, such as 8 before "RootBone".
    // The .rev names only label the rows: TempInput calls every file input.riv, so the contents
    // alone can tell these from a .riv file.
    const Input revInputs[] = {
        {"anchors.rev", std::vector<std::uint8_t>(anchors.begin(), anchors.end())},
        {"art.rev", {1, 2, 3, 3, 'A', 'R', 'T', 1, 0, 25, 0, 26, 0, 30, 0}},
    };
    // Matched to revInputs by position, so both lists have to change together.
    const char* const revDigests[] = {"11734 adcca8a606309b76", "11584 fd6dcff6efb77dbc"};
    for (std::size_t i = 0; i < std::size(revInputs); ++i) {
        const TempInput file(revInputs[i]);
        kelvara::test::expectGoldenDocument(revInputs[i].name, deep_inspect::buildDeepInspectJson(file.path()),
                                            revDigests[i]);
    }
    // The message carries quotes and a line break, which must be escaped for the failure document
    // to remain valid JSON.
    kelvara::test::expectGoldenDocument("exception", deep_inspect::deepInspectFailureJson("boom \"quoted\"\n"),
                                        "353 55d7b073b9749227");
}
