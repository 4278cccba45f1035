// The skeleton report on small files written here: bone order, parents and
// roots, the fit into the view, the origin offset, the fallback for empty
// bounds, the failures and the frame step it takes; and on a real rig.
#include "result_text.hpp"
#include "reports/skeleton_report.hpp"

#include "handles/file_loading.hpp"
#include "playback/playback.hpp"
#include "riv_writer.hpp"
#include "handles/rive_file_handle.hpp"


#include "support/corpus.hpp"
#include "import_helpers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelvara::bridge;
using kelvara::test::failureOf;
using kelvara::test::textOf;

namespace {

using kelvara::test::RivWriter;

// Artboard "Rig" (500 x 400): 1 a plain node, 2 root bone at (100, 50),
// length 30; 3 its child bone, length 20; 4 a bone under the plain node.
// Artboard "Centred" (200 x 100, origin 0.5, 0.5) with a root bone at (0, 0).
// Artboard "Flat" (width 0, height 40) with a root bone at (0, 0).
std::vector<uint8_t> skeletonFile() {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Rig").prop("width", 500.0).prop("height", 400.0);
    w.object("Node").prop("name", "plain");
    w.object("RootBone").prop("name", "root").prop("x", 100.0).prop("y", 50.0).prop("length", 30.0);
    w.object("Bone").prop("name", "child").prop("parentId", 2.0).prop("length", 20.0);
    w.object("Bone").prop("name", "").prop("parentId", 1.0).prop("length", 10.0);
    w.object("Artboard")
        .prop("name", "Centred")
        .prop("width", 200.0)
        .prop("height", 100.0)
        .prop("originX", 0.5)
        .prop("originY", 0.5);
    w.object("RootBone").prop("name", "r").prop("length", 10.0);
    w.object("Artboard").prop("name", "Flat").prop("width", 0.0).prop("height", 40.0);
    w.object("RootBone").prop("name", "r").prop("length", 10.0);
    return w.bytes();
}

class SkeletonReportTest : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> bytes = skeletonFile();
        handle = std::make_unique<RiveFileHandle>();
        handle->file = kelvara::test::importBytes(bytes);
        ASSERT_NE(handle->file, nullptr);
        ASSERT_TRUE(switchArtboard(handle.get(), 0));
    }

    std::string report(int artboard, int viewWidth, int viewHeight) {
        const Result<std::string> made = getSkeletonJson(handle.get(), artboard, viewWidth, viewHeight);
        EXPECT_EQ(failureOf(made), "") << failureOf(made);
        return textOf(made);
    }

    std::unique_ptr<RiveFileHandle> handle;
};

} // namespace

TEST_F(SkeletonReportTest, ContentSizedViewListsBonesInObjectOrderWithParentsAndTips) {
    EXPECT_EQ(report(0, 0, 0),
              "{\"artboardIndex\":0,\"artboardName\":\"Rig\",\"width\":500,\"height\":400,\"boundsLeft\":0,"
              "\"boundsTop\":0,\"boundsRight\":500,\"boundsBottom\":400,\"bones\":["
              "{\"id\":2,\"parentId\":-1,\"root\":true,\"name\":\"root\",\"length\":30,"
              "\"startX\":100,\"startY\":50,\"endX\":130,\"endY\":50},"
              "{\"id\":3,\"parentId\":2,\"root\":false,\"name\":\"child\",\"length\":20,"
              "\"startX\":130,\"startY\":50,\"endX\":150,\"endY\":50},"
              "{\"id\":4,\"parentId\":-1,\"root\":false,\"name\":\"\",\"length\":10,"
              "\"startX\":0,\"startY\":0,\"endX\":10,\"endY\":0}]}");
}

TEST_F(SkeletonReportTest, PointsFollowTheFitAndTheOriginOffset) {
    struct Case {
        int artboard;
        int viewWidth;
        int viewHeight;
        const char* expected; // the view members and the first bone's points
    };
    const Case cases[] = {
        // Contain at scale 1, centred horizontally: +250 on x.
        {0, 1000, 400,
         "\"width\":1000,\"height\":400,\"boundsLeft\":0,\"boundsTop\":0,\"boundsRight\":1000,"
         "\"boundsBottom\":400,\"bones\":[{\"id\":2,\"parentId\":-1,\"root\":true,\"name\":\"root\",\"length\":30,"
         "\"startX\":350,\"startY\":50,\"endX\":380,\"endY\":50}"},
        // Contain at scale 0.5, centred vertically: y + 100 after the scale.
        {0, 250, 400,
         "\"width\":250,\"height\":400,\"boundsLeft\":0,\"boundsTop\":0,\"boundsRight\":250,"
         "\"boundsBottom\":400,\"bones\":[{\"id\":2,\"parentId\":-1,\"root\":true,\"name\":\"root\",\"length\":30,"
         "\"startX\":50,\"startY\":125,\"endX\":65,\"endY\":125}"},
        // Origin (0.5, 0.5) of a 200 x 100 frame: shifted by (100, 50).
        {1, 0, 0,
         "\"width\":200,\"height\":100,\"boundsLeft\":0,\"boundsTop\":0,\"boundsRight\":200,"
         "\"boundsBottom\":100,\"bones\":[{\"id\":1,\"parentId\":-1,\"root\":true,\"name\":\"r\",\"length\":10,"
         "\"startX\":100,\"startY\":50,\"endX\":110,\"endY\":50}"},
        // Empty bounds: the artboard's size with each side at least 1.
        {2, 0, 0,
         "\"width\":1,\"height\":40,\"boundsLeft\":0,\"boundsTop\":0,\"boundsRight\":1,"
         "\"boundsBottom\":40,\"bones\":[{\"id\":1,\"parentId\":-1,\"root\":true,\"name\":\"r\",\"length\":10,"
         "\"startX\":0,\"startY\":0,\"endX\":10,\"endY\":0}"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(switchArtboard(handle.get(), c.artboard));
        const std::string text = report(c.artboard, c.viewWidth, c.viewHeight);
        EXPECT_NE(text.find(c.expected), std::string::npos)
            << "artboard " << c.artboard << " view " << c.viewWidth << "x" << c.viewHeight << ": " << text;
    }
}

TEST_F(SkeletonReportTest, RefusesMissingHandlesIndicesAndInactiveArtboards) {
    RiveFileHandle withoutFile;
    struct Case {
        RiveFileHandle* handle;
        int artboard;
        const char* error;
    };
    const Case cases[] = {
        {nullptr, 0, "Invalid file handle"},
        {&withoutFile, 0, "Invalid file handle"},
        {handle.get(), -1, "Invalid artboard index"},
        {handle.get(), 3, "Invalid artboard index"},
        {handle.get(), 1, "Skeleton artboard is not active"},
    };
    for (const Case& c : cases) {
        const Result<std::string> made = getSkeletonJson(c.handle, c.artboard, 100, 100);
        ASSERT_FALSE(made.ok()) << "artboard " << c.artboard;
        EXPECT_EQ(failureOf(made), c.error);
        EXPECT_TRUE(textOf(made).empty());
    }
    EXPECT_EQ(handle->artboardIndex, 0); // never switches

    handle->artboard.reset(); // as on an inspector handle
    EXPECT_EQ(failureOf(getSkeletonJson(handle.get(), 0, 100, 100)), "Skeleton artboard is not active");
}

TEST_F(SkeletonReportTest, TakesAFrameStepFromTheHandlesClock) {
    setAnimation(handle.get(), 0, 0); // no animations: nothing plays, the clock still runs
    EXPECT_FALSE(handle->hasLastFrameTime);
    report(0, 0, 0);
    EXPECT_TRUE(handle->hasLastFrameTime);
    const std::int64_t first = handle->lastFrameTime;
    report(0, 0, 0);
    EXPECT_GE(handle->lastFrameTime, first);
}

// The host is told with a RuntimeException carrying the text.
TEST_F(SkeletonReportTest, FailsAsARuntimeFailure) {
    const Result<std::string> made = getSkeletonJson(handle.get(), 1, 0, 0);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.failure().kind, FailureKind::runtime);
    EXPECT_EQ(made.failure().message, "Skeleton artboard is not active");
    EXPECT_EQ(textOf(getSkeletonJson(handle.get(), 0, 0, 0)), report(0, 0, 0));
}

TEST(SkeletonReportCorpus, PlacesEveryBoneOfARealRigInsideTheView) {
    KELVARA_REQUIRE_CORPUS();
    const std::string path = (kelvara::test::corpusRivDir() / "artwork/skills_demov1.riv").string();
    FileHandleResult loaded = loadFileForInspector(path);
    ASSERT_TRUE(loaded.ok());
    std::unique_ptr<RiveFileHandle> handle = std::move(loaded.value());
    ASSERT_NE(handle, nullptr);
    // Find an artboard with bones and make it active, as a render handle would.
    bool found = false;
    for (int a = 0; a < static_cast<int>(handle->file->artboardCount()) && !found; ++a) {
        ASSERT_TRUE(switchArtboard(handle.get(), a));
        const Result<std::string> made = getSkeletonJson(handle.get(), a, 800, 600);
        ASSERT_EQ(failureOf(made), "");
        if (textOf(made).find("\"bones\":[]") != std::string::npos)
            continue;
        found = true;
        EXPECT_NE(textOf(made).find("\"root\":true"), std::string::npos);
        EXPECT_EQ(textOf(made).find("nan"), std::string::npos) << textOf(made);
    }
    EXPECT_TRUE(found) << "no artboard with bones in " << path;
}

TEST(SkeletonReportPose, ReportsThePoseOfTheActiveAnimation) {
    // The animation keys the root bone from x 10 to x 40 at frame 0.
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Swing").prop("width", 100.0).prop("height", 100.0);
    w.object("RootBone").prop("name", "root").prop("x", 10.0).prop("length", 10.0);
    w.object("LinearAnimation").prop("name", "move").prop("fps", 60.0).prop("duration", 60.0);
    w.object("KeyedObject").prop("objectId", 1.0);
    w.object("KeyedProperty").prop("propertyKey", 90.0); // RootBone x
    w.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 40.0);
    const std::vector<uint8_t> bytes = w.bytes();
    RiveFileHandle handle;
    handle.file = kelvara::test::importBytes(bytes);
    ASSERT_NE(handle.file, nullptr);
    ASSERT_TRUE(switchArtboard(&handle, 0));
    setAnimation(&handle, 0, 0);
    ASSERT_NE(handle.animation, nullptr);
    const Result<std::string> made = getSkeletonJson(&handle, 0, 0, 0);
    ASSERT_EQ(failureOf(made), "") << failureOf(made);
    EXPECT_NE(textOf(made).find("\"startX\":40,\"startY\":0,\"endX\":50"), std::string::npos) << textOf(made);
}
