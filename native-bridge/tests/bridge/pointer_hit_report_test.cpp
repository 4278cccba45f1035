// The pointer-hit diagnosis on small files written here: which listeners a
// point reaches, the grid scan around it, and what the report leaves on the
// handle; and on a real file with listeners.
#include "reports/pointer_hit_report.hpp"

#include "handles/file_loading.hpp"
#include "nested_chain_files.hpp"
#include "riv_writer.hpp"
#include "handles/rive_file_handle.hpp"


#include "support/corpus.hpp"
#include "import_helpers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

using kelvara::test::RivWriter;

constexpr int kChainLength = 16;

// Artboard A (200 x 100):
//   1 group (node) > 2 box (shape at 50,50) > 3 its 20 x 20 rectangle
//   4 .. 19 a chain of 16 nodes; under the last one, at depth 16 from the
//   chain's top, a shape (20) and a node (21) holding a shape at depth 17 (22).
// Machine "sm": listeners on the box (down), the group (click), a missing id
// (up), the chain's top (move) and the box for events only. Machine "quiet"
// has no listeners. Machine "depths" has listeners on the chain's second node,
// the chain's top and the artboard. Artboard B has one machine.
std::vector<uint8_t> pointerFile() {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 200.0).prop("height", 100.0);
    w.object("Node").prop("name", "group");
    w.object("Shape").prop("name", "box").prop("parentId", 1.0).prop("x", 50.0).prop("y", 50.0);
    w.object("Rectangle").prop("parentId", 2.0).prop("width", 20.0).prop("height", 20.0);
    for (int i = 0; i < kChainLength; ++i)
        w.object("Node").prop("parentId", i == 0 ? 0.0 : static_cast<double>(3 + i));
    const double chainEnd = 3 + kChainLength;
    w.object("Shape").prop("name", "depth 16").prop("parentId", chainEnd);
    w.object("Node").prop("parentId", chainEnd);
    w.object("Shape").prop("name", "depth 17").prop("parentId", chainEnd + 2);
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    w.object("StateMachineListenerSingle").prop("targetId", 2.0).prop("listenerTypeValue", 2.0);
    w.object("StateMachineListenerSingle").prop("targetId", 1.0).prop("listenerTypeValue", 6.0);
    w.object("StateMachineListenerSingle").prop("targetId", 999.0).prop("listenerTypeValue", 3.0);
    w.object("StateMachineListenerSingle").prop("targetId", 4.0).prop("listenerTypeValue", 4.0);
    w.object("StateMachineListenerSingle").prop("targetId", 2.0).prop("listenerTypeValue", 5.0);
    w.object("StateMachine").prop("name", "quiet");
    w.object("StateMachine").prop("name", "depths");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    for (const double target : {5.0, 4.0, 0.0})
        w.object("StateMachineListenerSingle").prop("targetId", target).prop("listenerTypeValue", 2.0);
    w.object("Artboard").prop("name", "B").prop("width", 10.0).prop("height", 10.0);
    w.object("StateMachine").prop("name", "only");
    return w.bytes();
}

// The listener entry of slot index, cut out of the report.
std::string listenerEntry(const std::string& report, int index) {
    const std::string start = "{\"index\":" + std::to_string(index) + ",";
    const std::size_t at = report.find(start);
    if (at == std::string::npos)
        return "";
    return report.substr(at, report.find('}', at) - at + 1);
}

class PointerHitReport : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> bytes = pointerFile();
        handle = std::make_unique<RiveFileHandle>();
        handle->file = kelvara::test::importBytes(bytes);
        ASSERT_NE(handle->file, nullptr);
        ASSERT_TRUE(switchArtboard(handle.get(), 0));
    }

    std::unique_ptr<RiveFileHandle> handle;
};

} // namespace

TEST_F(PointerHitReport, InvalidRequestsEndWithTheirStatusAfterTheOpeningMembers) {
    EXPECT_EQ(debugPointerHitReport(nullptr, 0, 0, 1.5f, -2.0f),
              "{\"artboardIndex\":0,\"stateMachineIndex\":0,\"x\":1.5,\"y\":-2,\"status\":\"invalid-artboard\"}");
    EXPECT_EQ(debugPointerHitReport(handle.get(), 2, 0, 0.0f, 0.0f),
              "{\"artboardIndex\":2,\"stateMachineIndex\":0,\"x\":0,\"y\":0,\"status\":\"invalid-artboard\"}");
    EXPECT_EQ(debugPointerHitReport(handle.get(), -1, 0, 0.0f, 0.0f),
              "{\"artboardIndex\":-1,\"stateMachineIndex\":0,\"x\":0,\"y\":0,\"status\":\"invalid-artboard\"}");
    EXPECT_EQ(handle->artboardIndex, 0);

    EXPECT_EQ(debugPointerHitReport(handle.get(), 0, -1, 0.0f, 0.0f),
              "{\"artboardIndex\":0,\"stateMachineIndex\":-1,\"x\":0,\"y\":0,\"status\":\"invalid-state-machine\"}");
    // A valid other artboard with a machine index equal to its count: the
    // switch stays.
    EXPECT_EQ(debugPointerHitReport(handle.get(), 1, 1, 1234567.0f, 0.00001f),
              "{\"artboardIndex\":1,\"stateMachineIndex\":1,\"x\":1.23457e+06,\"y\":1e-05,"
              "\"status\":\"invalid-state-machine\"}");
    EXPECT_EQ(handle->artboardIndex, 1);
    EXPECT_EQ(handle->stateMachine, nullptr);
}

TEST_F(PointerHitReport, PointOverTheBoxReachesItsListenersAndCountsShapesDownToLevelSixteen) {
    const std::string report = debugPointerHitReport(handle.get(), 0, 0, 50.0f, 50.0f);
    const std::string head = "{\"artboardIndex\":0,\"stateMachineIndex\":0,\"x\":50,\"y\":50,\"status\":\"ok\","
                             "\"artboardBounds\":{\"minX\":0,\"minY\":0,\"maxX\":200,\"maxY\":100},"
                             "\"frameOrigin\":true,\"originX\":0,\"originY\":0,\"layoutWidth\":200,"
                             "\"layoutHeight\":100,\"stateMachineHitTest\":true,\"scan\":{\"radius\":100,\"step\":10,"
                             "\"hitCount\":";
    EXPECT_EQ(report.substr(0, head.size()), head) << report;
    EXPECT_NE(report.find(",\"listenerCount\":5,\"listeners\":[{\"index\":0,"), std::string::npos) << report;
    EXPECT_EQ(report.substr(report.size() - 2), "]}");

    EXPECT_EQ(listenerEntry(report, 0),
              "{\"index\":0,\"targetId\":2,\"targetResolved\":true,\"targetKind\":\"Shape\",\"hasDown\":true,"
              "\"hasUp\":false,\"hasMove\":false,\"hasClick\":false,\"hasPointerHitTypes\":true,"
              "\"targetShapeCount\":1,\"targetShapeHitCount\":1,\"shapeHitTest\":true}");
    EXPECT_EQ(listenerEntry(report, 1),
              "{\"index\":1,\"targetId\":1,\"targetResolved\":true,\"targetKind\":\"ContainerComponent\","
              "\"hasDown\":false,\"hasUp\":false,\"hasMove\":false,\"hasClick\":true,\"hasPointerHitTypes\":true,"
              "\"targetShapeCount\":1,\"targetShapeHitCount\":1}");
    EXPECT_EQ(listenerEntry(report, 2),
              "{\"index\":2,\"targetId\":999,\"targetResolved\":false,\"targetKind\":\"null\",\"hasDown\":false,"
              "\"hasUp\":true,\"hasMove\":false,\"hasClick\":false,\"hasPointerHitTypes\":true}");
    // The chain's shape at level 16 counts, the one at level 17 does not;
    // neither has a path, so neither holds the point.
    EXPECT_EQ(listenerEntry(report, 3),
              "{\"index\":3,\"targetId\":4,\"targetResolved\":true,\"targetKind\":\"ContainerComponent\","
              "\"hasDown\":false,\"hasUp\":false,\"hasMove\":true,\"hasClick\":false,\"hasPointerHitTypes\":true,"
              "\"targetShapeCount\":1,\"targetShapeHitCount\":0}");
    EXPECT_NE(listenerEntry(report, 4).find("\"hasPointerHitTypes\":false,\"targetShapeCount\":1"),
              std::string::npos);
}

TEST_F(PointerHitReport, ShapeCountsStopSixteenLevelsBelowEachListenersOwnTarget) {
    // One subtree reached from targets at different levels: from the chain's
    // second node both chain shapes are within reach, from its top only the
    // first, and from the artboard (the chain one level down) neither.
    const std::string report = debugPointerHitReport(handle.get(), 0, 2, 50.0f, 50.0f);
    EXPECT_NE(listenerEntry(report, 0).find("\"targetShapeCount\":2,\"targetShapeHitCount\":0}"), std::string::npos)
        << report;
    EXPECT_NE(listenerEntry(report, 1).find("\"targetShapeCount\":1,\"targetShapeHitCount\":0}"), std::string::npos)
        << report;
    EXPECT_NE(listenerEntry(report, 2).find("\"targetShapeCount\":1,\"targetShapeHitCount\":1}"), std::string::npos)
        << report;
}

TEST_F(PointerHitReport, ScanCountsGridHitsAndTakesTheTopmostLeftmostFirst) {
    // Grid points at 45 and 55 on both axes fall inside the box (40 to 60).
    const std::string report = debugPointerHitReport(handle.get(), 0, 0, 75.0f, 65.0f);
    EXPECT_NE(report.find("\"stateMachineHitTest\":false,\"scan\":{\"radius\":100,\"step\":10,\"hitCount\":4,"
                          "\"firstHitX\":45,\"firstHitY\":45}"),
              std::string::npos)
        << report;
    EXPECT_NE(listenerEntry(report, 0).find("\"targetShapeHitCount\":0,\"shapeHitTest\":false}"), std::string::npos);
}

TEST_F(PointerHitReport, MachineWithoutListenersHitsNothing) {
    const std::string report = debugPointerHitReport(handle.get(), 0, 1, 50.0f, 50.0f);
    EXPECT_NE(report.find("\"stateMachineHitTest\":false,\"scan\":{\"radius\":100,\"step\":10,\"hitCount\":0},"
                          "\"listenerCount\":0,\"listeners\":[]}"),
              std::string::npos)
        << report;
}

TEST_F(PointerHitReport, ActivatesTheMachineAsSetStateMachineDoes) {
    handle->hasLastFrameTime = true;
    handle->hasPointerEpoch = true;
    // Unlike setStateMachine, the report writes no log lines even with the log on.
    setenv("KELVARA_NATIVE_LOG", "1", 1);
    testing::internal::CaptureStderr();
    debugPointerHitReport(handle.get(), 0, 1, 0.0f, 0.0f);
    const std::string reportLog = testing::internal::GetCapturedStderr();
    unsetenv("KELVARA_NATIVE_LOG");
    EXPECT_EQ(reportLog, "");
    ASSERT_NE(handle->stateMachine, nullptr);
    EXPECT_EQ(handle->stateMachine->name(), "quiet");
    EXPECT_EQ(handle->stateMachineIndex, 1);
    EXPECT_FALSE(handle->hasLastFrameTime);
    EXPECT_FALSE(handle->hasPointerEpoch);
    EXPECT_FALSE(handle->stateMachine->settlesStepwise());

    // An inspector-like handle without an active instance gets one, and it
    // stays. (A machine never outlives its artboard instance: drop it first.)
    releaseActiveRuntime(handle.get());
    handle->artboard.reset();
    handle->artboardIndex = -1;
    const std::string report = debugPointerHitReport(handle.get(), 1, 0, 0.0f, 0.0f);
    EXPECT_NE(report.find("\"status\":\"ok\""), std::string::npos) << report;
    EXPECT_EQ(handle->artboardIndex, 1);
    EXPECT_NE(handle->artboard, nullptr);
}

TEST(PointerHitReportNested, ListenersOnDeeplyNestedTargetsShareOneWalkOfTheirAncestors) {
    // Each listener's shape sits one level below the one before: tested
    // through all its ancestors anew, 20,000 levels took minutes.
    constexpr int kLevels = 20000;
    RiveFileHandle handle;
    handle.file = kelvara::test::importBytes(kelvara::test::nestedListenerTargetsFile(kLevels));
    ASSERT_NE(handle.file, nullptr);
    const std::string report = debugPointerHitReport(&handle, 0, 0, 100.0f, 100.0f);
    EXPECT_NE(report.find("\"stateMachineHitTest\":true"), std::string::npos);
    EXPECT_NE(report.find("\"listenerCount\":" + std::to_string(kLevels)), std::string::npos);
    const std::string last = listenerEntry(report, kLevels - 1);
    EXPECT_NE(last.find("\"targetShapeHitCount\":1"), std::string::npos) << last;
    EXPECT_NE(last.find("\"shapeHitTest\":true"), std::string::npos) << last;
}

TEST(PointerHitReportCorpus, ReportsEveryListenerOfARealMachine) {
    KELVARA_REQUIRE_CORPUS();
    const std::string path = (kelvara::test::corpusRivDir() / "artwork/coin_demo.riv").string();
    FileHandleResult loaded = loadFileForInspector(path);
    ASSERT_TRUE(loaded.ok());
    std::unique_ptr<RiveFileHandle> handle = std::move(loaded.value());
    ASSERT_NE(handle, nullptr);
    ASSERT_GT(handle->file->artboardCount(), 0u);
    std::unique_ptr<rive::ArtboardInstance> probe = handle->file->artboardAt(0);
    ASSERT_NE(probe, nullptr);
    ASSERT_GT(probe->stateMachineCount(), 0u);
    const float x = probe->width() / 2;
    const float y = probe->height() / 2;

    const std::string report = debugPointerHitReport(handle.get(), 0, 0, x, y);
    ASSERT_NE(report.find("\"status\":\"ok\""), std::string::npos) << report;
    const std::size_t listeners = handle->stateMachine->stateMachine()->listenerCount();
    EXPECT_NE(report.find("\"listenerCount\":" + std::to_string(listeners) + ",\"listeners\":["), std::string::npos);
    for (std::size_t j = 0; j < listeners; ++j)
        EXPECT_FALSE(listenerEntry(report, static_cast<int>(j)).empty()) << "listener " << j;
    // The first hit of the scan is one the machine reports as a hit.
    const std::size_t first = report.find("\"firstHitX\":");
    if (first != std::string::npos) {
        const float fx = std::stof(report.substr(first + 12));
        const float fy = std::stof(report.substr(report.find("\"firstHitY\":") + 12));
        EXPECT_TRUE(handle->stateMachine->hitTest(fx, fy));
    }
}
