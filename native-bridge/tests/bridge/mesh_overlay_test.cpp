// The mesh overlay's JNI entry: its three refusals and the text it hands on.
#include "reports/mesh_overlay_report.hpp"

#include "result_text.hpp"
#include "riv_writer.hpp"
#include "handles/rive_file_handle.hpp"

#include "tessivo/runtime_mesh_overlay_collector.hpp"
#include "import_helpers.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kelvara::bridge;
using kelvara::test::failureOf;
using kelvara::test::textOf;

namespace {

// Two artboards, A (200 x 100) active, B not.
std::vector<uint8_t> twoArtboards() {
    // Two artboards make index 1 valid but not live and index 2 the first one out of range, so the
    // two refusals can be told apart.
    kelvara::test::RivWriter writer;
    writer.object("Backboard");
    writer.object("Artboard").prop("name", "A").prop("width", 200.0).prop("height", 100.0);
    writer.object("Node").prop("name", "n").prop("parentId", 0.0);
    writer.object("Artboard").prop("name", "B").prop("width", 10.0).prop("height", 10.0);
    return writer.bytes();
}

// Each test starts from a fresh import with artboard 0 live, which is what the overlay needs to
// succeed.
class MeshOverlayEntry : public testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> bytes = twoArtboards();
        handle = std::make_unique<RiveFileHandle>();
        handle->file = kelvara::test::importBytes(bytes);
        ASSERT_NE(handle->file, nullptr);
        ASSERT_TRUE(switchArtboard(handle.get(), 0));
    }

    std::unique_ptr<RiveFileHandle> handle;
};

TEST_F(MeshOverlayEntry, RefusesWithItsTextsAndNull) {
    RiveFileHandle withoutFile;
    RiveFileHandle inspector; // a file but no live instance, as inspector handles are
    inspector.file = handle->file;
    // The last index is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int. With two artboards, -1 and 2 lie just outside the range on either side.
    const struct {
        RiveFileHandle* handle;
        int artboard;
        const char* message;
    } cases[] = {
        {nullptr, 0, "Invalid file handle"},
        {&withoutFile, 0, "Invalid file handle"},
        {handle.get(), -1, "Invalid artboard index"},
        {handle.get(), 2, "Invalid artboard index"},
        {handle.get(), -2147483647 - 1, "Invalid artboard index"},
        {handle.get(), 1, "Mesh overlay artboard is not active"}, // valid, but not the live one
        {&inspector, 0, "Mesh overlay artboard is not active"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(getMeshOverlayJson(c.handle, c.artboard, 100, 100)), c.message)
            << c.artboard;
    }
    // Asking for artboard 1 was refused, not met by making it live, so a report request cannot
    // disturb what is playing.
    EXPECT_EQ(handle->artboardIndex, 0); // never switched
}

TEST_F(MeshOverlayEntry, HandsOnTheCollectorsText) {
    const Result<std::string> text = getMeshOverlayJson(handle.get(), 0, 320, 240);
    ASSERT_TRUE(text.ok());
    const std::string& json = text.value();
    // The collector is called directly with the same arguments, so a difference would come from
    // the entry itself. The fragment checked next guards against both being wrong together.
    EXPECT_EQ(json, quorlin::tessivo::buildRuntimeMeshOverlayJson(handle->artboard.get(), 0, 320, 240));
    // An unavailable overlay is still a successful result: the status sits inside the JSON, and
    // the failure texts are kept for bad arguments.
    EXPECT_NE(json.find("\"status\":\"unavailable\",\"artboardIndex\":0,\"artboardName\":\"A\",\"width\":320,"
                        "\"height\":240,"),
              std::string::npos)
        << json;
}

} // namespace
