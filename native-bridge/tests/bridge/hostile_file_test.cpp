// Small crafted files that once took the process down or without bound:
// trees deep enough to overflow a thread's stack, skeletons whose motion
// export would need gigabytes, and numbers JSON has no spelling for.
#include "playback/playback.hpp"
#include "result_text.hpp"
#include "reports/pointer_hit_report.hpp"
#include "many_listeners_file.hpp"
#include "riv_writer.hpp"
#include "handles/rive_file_handle.hpp"
#include "reports/skeleton_motion_export.hpp"

#include "rive/generated/transform_component_base.hpp"

#include "support/strict_json.hpp"
#include "import_helpers.hpp"

#include <gtest/gtest.h>

#include <malloc.h>
#include <pthread.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace kelvara::bridge;
using kelvara::test::failureOf;
using kelvara::test::textOf;

namespace {

using kelvara::test::RivWriter;

// Runs body on a thread with a small stack, as JVM threads have: recursion
// over a file's depth shows there at depths a test's main thread survives.
void onSmallStack(const std::function<void()>& body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A chain of depth nodes under the artboard, a shape at its bottom, and a
// machine whose pointer listener targets the chain's top.
std::vector<uint8_t> deepChainFile(int depth) {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 100.0);
    for (int i = 0; i < depth; ++i)
        w.object("Node").prop("parentId", static_cast<double>(i));
    w.object("Shape").prop("parentId", static_cast<double>(depth)).prop("x", 50.0).prop("y", 50.0);
    w.object("Rectangle").prop("parentId", static_cast<double>(depth + 1)).prop("width", 20.0).prop("height", 20.0);
    w.object("StateMachine").prop("name", "sm");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    w.object("AnyState");
    w.object("ExitState");
    w.object("StateMachineListenerSingle").prop("targetId", 1.0).prop("listenerTypeValue", 2.0);
    return w.bytes();
}

// A chain of depth bones (named, so every path is long) and one animation
// turning the first of them.
std::vector<uint8_t> boneChainFile(int depth) {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Rig").prop("width", 100.0).prop("height", 100.0);
    w.object("RootBone").prop("name", "bone-0").prop("parentId", 0.0).prop("length", 1.0);
    for (int i = 1; i < depth; ++i)
        w.object("Bone").prop("name", "bone-" + std::to_string(i)).prop("parentId", static_cast<double>(i)).prop(
            "length", 1.0);
    w.object("LinearAnimation").prop("name", "turn").prop("fps", 60.0).prop("duration", 60.0);
    w.object("KeyedObject").prop("objectId", 1.0);
    w.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::TransformComponentBase::rotationPropertyKey));
    w.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0);
    w.object("KeyFrameDouble").prop("frame", 60.0).prop("value", 1.0);
    return w.bytes();
}

std::unique_ptr<RiveFileHandle> imported(const std::vector<uint8_t>& bytes) {
    auto handle = std::make_unique<RiveFileHandle>();
    handle->file = kelvara::test::importBytes(bytes);
    return handle;
}

class TempFile {
public:
    TempFile(const std::string& name, const std::vector<uint8_t>& bytes)
        : m_path(std::filesystem::temp_directory_path() /
                 ("kelvara-hostile-" + std::to_string(::getpid()) + "-" + name)) {
        std::ofstream out(m_path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
    }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

} // namespace

TEST(HostileFile, DeepChainUnderAPointerListenerStaysOnTheStack) {
    const std::vector<uint8_t> bytes = deepChainFile(30000);
    std::string report;
    bool active = false;
    onSmallStack([&] {
        std::unique_ptr<RiveFileHandle> handle = imported(bytes);
        if (handle->file == nullptr || !switchArtboard(handle.get(), 0))
            return;
        activateStateMachine(handle.get(), 0, false);
        active = handle->stateMachine != nullptr;
        report = debugPointerHitReport(handle.get(), 0, 0, 50.0f, 50.0f);
    });
    EXPECT_TRUE(active);
    const kelvara::test::JsonValue parsed = kelvara::test::parseJson(report);
    EXPECT_EQ(parsed["status"].text, "ok");
}

TEST(HostileFile, NonFiniteCoordinatesGiveNullInThePointerHitReport) {
    std::unique_ptr<RiveFileHandle> handle = imported(deepChainFile(2));
    ASSERT_NE(handle->file, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string report = debugPointerHitReport(handle.get(), 0, 0, nan, -inf);
    const kelvara::test::JsonValue parsed = kelvara::test::parseJson(report);
    EXPECT_EQ(parsed["x"].text, "null");
    EXPECT_EQ(parsed["y"].text, "null");
    EXPECT_EQ(parsed["status"].text, "ok");
}

// Every listener over every shape would be 16 million links (130 MB) here;
// starting the machine stays within a fixed budget and the report still runs.
TEST(HostileFile, ManyListenersOverManyShapesStartWithinAMemoryBudget) {
    std::unique_ptr<RiveFileHandle> handle = imported(kelvara::test::manyListenersFile(4000, 4000));
    ASSERT_NE(handle->file, nullptr);
    ASSERT_TRUE(switchArtboard(handle.get(), 0));
    const size_t before = ::mallinfo2().uordblks;
    activateStateMachine(handle.get(), 0, false);
    const size_t after = ::mallinfo2().uordblks;
    ASSERT_NE(handle->stateMachine, nullptr);
    EXPECT_LT(after > before ? after - before : 0, size_t(64) << 20);
    const kelvara::test::JsonValue parsed =
        kelvara::test::parseJson(debugPointerHitReport(handle.get(), 0, 0, 9.0f, 9.0f));
    EXPECT_EQ(parsed["status"].text, "ok");
}

// A 10,000-deep chain has paths of ~500 MB in all; the export stops at its
// document limit with a failure instead.
TEST(HostileFile, MotionExportOfAHugeSkeletonFailsClearly) {
    const TempFile deep("deep.riv", boneChainFile(10000));
    const Result<std::string> exported = exportSkeletonMotionJson(deep.path(), 0, 0, 60.0f, 1.0f, "1");
    ASSERT_FALSE(exported.ok());
    EXPECT_EQ(failureOf(exported), "Skeleton motion export exceeds 256 MiB");
    EXPECT_TRUE(textOf(exported).empty());
}

// The caller's NaN or infinite speed still gives a document that parses; the
// motion schema's numbers are written as 0 where they are not finite.
TEST(HostileFile, MotionExportWithNonFiniteSettingsIsValidJson) {
    const TempFile small("small.riv", boneChainFile(3));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float fps;
        float speed;
    } settings[] = {{nan, inf}, {-inf, nan}, {inf, -inf}};
    for (const auto& setting : settings) {
        const Result<std::string> exported = exportSkeletonMotionJson(small.path(), 0, 0, setting.fps, setting.speed, "1");
        ASSERT_EQ(failureOf(exported), "");
        EXPECT_NO_THROW(kelvara::test::parseJson(textOf(exported))) << textOf(exported).substr(0, 2000);
    }
}
