// The skeleton motion export: the sampling arithmetic on its own, a small
// hand-written rig whose every number is known, real files with bones checked
// against the reference player's poses, and the JNI failure texts.
#include "result_text.hpp"
#include "reports/skeleton_motion_export.hpp"

#include "nested_chain_files.hpp"
#include "riv_writer.hpp"

#include "rive/generated/bones/bone_base.hpp"
#include "rive/generated/transform_component_base.hpp"

#include "support/corpus.hpp"
#include "support/strict_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace kelvara::bridge;
using kelvara::test::failureOf;
using kelvara::test::textOf;

namespace {

using Json = kelvara::test::JsonValue;

// The reader is given compact JSON; the pretty-printed reference files go through compact first.
Json parse(const std::string& text) { return kelvara::test::parseJson(text); }

// Every fractional or exponent-form number of the document has at most seven
// significant digits (plain integers may be counts and ids of any size).
void expectSevenDigitNumbers(const Json& value) {
    // The check works on the number as written, because the parsed value no longer shows how many
    // digits the document used.
    if (value.kind == Json::Kind::number) {
        // No point and no exponent makes it a plain integer, so a ten-digit value such as
        // 4294967295 passes.
        if (value.text.find_first_of(".e") == std::string::npos)
            return;
        std::string digits;
        // Digits of the exponent do not count. Without an 'e' the search gives npos and substr
        // returns the whole text.
        for (const char c : value.text.substr(0, value.text.find('e'))) {
            if (c >= '0' && c <= '9')
                digits += c;
        }
        // Leading zeros only place the point: "0.0105" gives the digits 00105, the first nonzero
        // one at 2, so 5 - 2 = 3 are significant. A number made of zeros counts as one digit.
        // Trailing zeros do count.
        const std::size_t first = digits.find_first_not_of('0');
        const std::size_t significant = first == std::string::npos ? 1 : digits.size() - first;
        EXPECT_LE(significant, 7u) << value.text;
        return;
    }
    // Objects keep their values in members and arrays in items; a string or a literal has neither,
    // which ends the recursion.
    for (const auto& member : value.members)
        expectSevenDigitNumbers(member.second);
    for (const Json& item : value.items)
        expectSevenDigitNumbers(item);
}

// ---------------------------------------------------------------------------
// Sampling arithmetic.

struct SamplingCase {
    // The rows below are filled in by position, so the order of these fields is part of the table.
    const char* what;
    // What is asked for, before any clamping.
    float duration, sampleFps, speed;
    // The settings after clamping, and the length of the export in seconds of output, which is the
    // duration divided by the clamped speed.
    float fps, clampedSpeed, seconds;
    std::uint32_t frames;
    // The times of the last frame: in the output, in the animation, and as a share of the
    // animation's duration.
    float lastTime, lastPlayback, lastNormalized;
};

TEST(MotionSampling, ClampsTheSettingsAndCountsTheFrames) {
    // Comparisons with NaN are false, so where a NaN setting lands depends on how the clamp is
    // written. The rows pin it: the highest sample rate, the lowest speed, and a duration of 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The rate is held to 1..120, the speed to at least 0.001, and the count is the whole part of
    // seconds * rate, plus 1, up to 10000. Twice as fast: 1 / 2 = 0.5 s, 0.5 * 30 = 15, so 16
    // frames, the last at 15 / 30 = 0.5 s of output and 0.5 * 2 = 1 s of animation.
    const SamplingCase cases[] = {
        {"one second at 30 per second", 1.0f, 30.0f, 1.0f, 30.0f, 1.0f, 1.0f, 31, 1.0f, 1.0f, 1.0f},
        {"twice as fast", 1.0f, 30.0f, 2.0f, 30.0f, 2.0f, 0.5f, 16, 0.5f, 1.0f, 1.0f},
        {"sample rate 0 is 1", 2.0f, 0.0f, 1.0f, 1.0f, 1.0f, 2.0f, 3, 2.0f, 2.0f, 1.0f},
        {"sample rate 500 is 120", 0.5f, 500.0f, 1.0f, 120.0f, 1.0f, 0.5f, 61, 0.5f, 0.5f, 1.0f},
        {"sample rate NaN is 120", 0.5f, nan, 1.0f, 120.0f, 1.0f, 0.5f, 61, 0.5f, 0.5f, 1.0f},
        {"negative sample rate is 1", 1.0f, -5.0f, 1.0f, 1.0f, 1.0f, 1.0f, 2, 1.0f, 1.0f, 1.0f},
        {"speed 0 is the slowest", 0.0105f, 1.0f, 0.0f, 1.0f, 0.001f, 10.5f, 11, 10.0f, 0.01f, 0.01f / 0.0105f},
        {"negative speed is the slowest", 0.0105f, 1.0f, -3.0f, 1.0f, 0.001f, 10.5f, 11, 10.0f, 0.01f,
         0.01f / 0.0105f},
        {"speed NaN is the slowest", 0.0105f, 1.0f, nan, 1.0f, 0.001f, 10.5f, 11, 10.0f, 0.01f, 0.01f / 0.0105f},
        {"empty animation", 0.0f, 30.0f, 1.0f, 30.0f, 1.0f, 0.0f, 1, 0.0f, 0.0f, 0.0f},
        {"NaN duration", nan, 30.0f, 1.0f, 30.0f, 1.0f, 0.0f, 1, 0.0f, 0.0f, 0.0f},
        {"negative duration", -2.0f, 30.0f, 1.0f, 30.0f, 1.0f, 0.0f, 1, 0.0f, 0.0f, 0.0f},
        // Far beyond a 32-bit integer before the cap: still exactly 10000.
        {"very long", 1.0e9f, 120.0f, 0.001f, 120.0f, 0.001f, 1.0e12f, 10000, 9999.0f / 120.0f,
         0.001f * (9999.0f / 120.0f), 0.001f * (9999.0f / 120.0f) / 1.0e9f},
        {"endless", inf, 120.0f, 1.0f, 120.0f, 1.0f, inf, 10000, 9999.0f / 120.0f, 9999.0f / 120.0f, 0.0f},
        {"just under the cap", 9998.0f, 1.0f, 1.0f, 1.0f, 1.0f, 9998.0f, 9999, 9998.0f, 9998.0f, 1.0f},
        {"at the cap", 9999.0f, 1.0f, 1.0f, 1.0f, 1.0f, 9999.0f, 10000, 9999.0f, 9999.0f, 1.0f},
        {"past the cap", 10000.0f, 1.0f, 1.0f, 1.0f, 1.0f, 10000.0f, 10000, 9999.0f, 9999.0f, 0.9999f},
    };
    for (const SamplingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts at 0.25 s, so that a source time which forgot the start could not be
        // mistaken for the playback time.
        const MotionSampling sampling = motionSampling(c.duration, 0.25f, c.sampleFps, c.speed);
        // Clamping hands back the setting or the limit itself, so these two compare exactly; the
        // divided values below get the usual float tolerance.
        EXPECT_EQ(sampling.sampleFps, c.fps);
        EXPECT_EQ(sampling.playbackSpeed, c.clampedSpeed);
        EXPECT_FLOAT_EQ(sampling.exportSeconds, c.seconds);
        EXPECT_EQ(sampling.frameCount, c.frames);
        // The count is at least 1 even for an empty animation, so this unsigned subtraction cannot
        // wrap.
        const MotionSampleTime last = motionSampleTime(sampling, sampling.frameCount - 1);
        EXPECT_FLOAT_EQ(last.timeSeconds, c.lastTime);
        EXPECT_FLOAT_EQ(last.playbackTimeSeconds, c.lastPlayback);
        EXPECT_FLOAT_EQ(last.sourceTimeSeconds, 0.25f + c.lastPlayback);
        EXPECT_FLOAT_EQ(last.normalizedTime, c.lastNormalized);
        // The first frame sits exactly at the start for every row, the endless and the NaN
        // durations included.
        const MotionSampleTime first = motionSampleTime(sampling, 0);
        EXPECT_EQ(first.timeSeconds, 0.0f);
        EXPECT_EQ(first.sourceTimeSeconds, 0.25f);
    }
}

TEST(MotionSampling, TimesStopAtTheEndOfTheExport) {
    // 0.35 s at 10 per second: samples at 0, 0.1, 0.2, 0.3; none past the end.
    const MotionSampling sampling = motionSampling(0.35f, 0.0f, 10.0f, 1.0f);
    // 0.35 * 10 = 3.5, of which the whole part is 3, plus the frame at 0.
    ASSERT_EQ(sampling.frameCount, 4u);
    EXPECT_FLOAT_EQ(motionSampleTime(sampling, 3).timeSeconds, 0.3f);
    // The last frame need not reach 1: here it stops at 0.3 / 0.35, about 0.86 of the animation.
    EXPECT_FLOAT_EQ(motionSampleTime(sampling, 3).normalizedTime, 0.3f / 0.35f);
    // Index 9 is beyond the four frames and would be 0.9 s; the time is held at the length of the
    // export instead.
    EXPECT_FLOAT_EQ(motionSampleTime(sampling, 9).timeSeconds, 0.35f);
}

TEST(MotionFileName, TakesThePartAfterTheLastSeparator) {
    // Both kinds of slash separate on every platform, and the later one wins when they are mixed.
    // A path that ends in a separator has an empty file name.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/me/walk.riv", "walk.riv"},   {"C:\\art\\walk.riv", "walk.riv"}, {"a/b\\c.riv", "c.riv"},
        {"a\\b/c.riv", "c.riv"},             {"walk.riv", "walk.riv"},           {"/home/me/", ""},
        {"dir\\", ""},                       {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(motionFileName(path), name) << path;
}

TEST(EffectiveBoneName, FallsBackToTheId) {
    // Without a bone there is no id to fall back to, so the name is the bare word.
    EXPECT_EQ(effectiveBoneName(nullptr, nullptr), "Bone");
    rive::Bone unnamed;
    // This bone belongs to no artboard, and the fallback then uses id 0.
    EXPECT_EQ(effectiveBoneName(nullptr, &unnamed), "Bone 0");
    rive::Bone named;
    named.name("spine");
    EXPECT_EQ(effectiveBoneName(nullptr, &named), "spine");
}

// ---------------------------------------------------------------------------
// A hand-written rig.
//
// Ids: 0 artboard, 1 node "holder", 2 node "spacer", 3 root bone "root" (in
// holder), 4 node, 5 unnamed bone under 3, 6 event "ping", 7 bone "arm" under
// 3, 8 bone "hand" under 5, 9 plain bone "stray" under the spacer node, 10 open
// url event "site".

std::filesystem::path writeTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The process id is the only thing added, so two files of one process need different names.
    // The caller removes the file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kelvara-motion-" + std::to_string(::getpid()) + "-" + name);
    // The stream closes when the function returns, so the caller can read the whole file at once.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> rigBytes() {
    kelvara::test::RivWriter w;
    w.object("Backboard");
    // Seven digits is as much as the document's numbers keep, so this width has to come out whole
    // and not as an exponent.
    w.object("Artboard").prop("name", "Rig").prop("width", 1234567.0).prop("height", 300.0);
    // The offset of the holder makes local and world positions of the root bone differ.
    w.object("Node").prop("name", "holder").prop("parentId", 0.0).prop("x", 100.0).prop("y", 50.0);
    w.object("Node").prop("name", "spacer").prop("parentId", 0.0);
    w.object("RootBone").prop("name", "root").prop("parentId", 1.0).prop("x", 10.0).prop("y", 20.0).prop(
        "length", 40.0);
    w.object("Node").prop("name", "n4").prop("parentId", 0.0);
    // Has no name, so the export has to call it "Bone 5" after its id.
    w.object("Bone").prop("parentId", 3.0).prop("length", 25.0);
    // An event between the bones leaves a gap in their ids, so a position in the bone list cannot
    // pass for an id.
    w.object("Event").prop("name", "ping").prop("parentId", 0.0);
    w.object("Bone").prop("name", "arm").prop("parentId", 3.0).prop("length", 30.0).prop("rotation", 0.5);
    w.object("Bone").prop("name", "hand").prop("parentId", 5.0).prop("length", 5.0);
    // Its parent is a plain node, which makes it a second root of the bone hierarchy without being
    // a RootBone.
    w.object("Bone").prop("name", "stray").prop("parentId", 2.0).prop("length", 1.0);
    w.object("OpenUrlEvent").prop("name", "site").prop("parentId", 0.0);
    // 0: one second at 60 fps turning the root bone from 0 to 1 radian.
    w.object("LinearAnimation").prop("name", "swing").prop("fps", 60.0).prop("duration", 60.0);
    // Id 3 is the root bone, so the bones below it turn with it in world space while their local
    // values stay put.
    w.object("KeyedObject").prop("objectId", 3.0);
    w.object("KeyedProperty").prop("propertyKey", static_cast<double>(rive::TransformComponentBase::rotationPropertyKey));
    // The interpolation set here makes the turn even up to the next key, which is what lets the
    // sampling test expect i / 30 radians at frame i.
    w.object("KeyFrameDouble").prop("frame", 0.0).prop("value", 0.0).prop("interpolationType", 1.0);
    w.object("KeyFrameDouble").prop("frame", 60.0).prop("value", 1.0);
    // 1: empty, with a work area starting at frame 30.
    w.object("LinearAnimation")
        .prop("name", "still")
        .prop("fps", 60.0)
        .prop("duration", 60.0)
        .prop("workStart", 30.0)
        .prop("workEnd", 30.0)
        .propBool("enableWorkArea", true)
        .prop("loopValue", 7.0);
    // 2: 100000 seconds.
    w.object("LinearAnimation").prop("name", "forever").prop("fps", 60.0).prop("duration", 6000000.0).prop(
        "loopValue", 1.0);
    w.object("StateMachine").prop("name", "sm");
    // Conditions refer to inputs by their order here: "on" is 0, "level" 1, "go" 2.
    w.object("StateMachineBool").prop("name", "on").propBool("value", true);
    w.object("StateMachineNumber").prop("name", "level").prop("value", 2.5);
    w.object("StateMachineTrigger").prop("name", "go");
    w.object("StateMachineLayer").prop("name", "layer");
    w.object("EntryState");
    // States count from 0 within the layer: entry 0, any 1, animation 2, exit 3. This transition
    // goes from entry to the animation, the next one from the animation to exit.
    w.object("StateTransition").prop("stateToId", 2.0).prop("duration", 300.0).prop("exitTime", 50.0);
    w.object("AnyState");
    w.object("AnimationState").prop("animationId", 0.0);
    w.object("StateTransition").prop("stateToId", 3.0);
    // 0.1 has no exact float form; written with more than seven digits it would show the error,
    // which the state machine test looks for.
    w.object("TransitionNumberCondition").prop("inputId", 1.0).prop("opValue", 5.0).prop("value", 0.1);
    w.object("ExitState");
    return w.bytes();
}

// The tests share one rig file, written before the first and removed after the last. Each export
// opens it afresh by path, so no pose carries over from one test to another.
class MotionRig : public testing::Test {
protected:
    static void SetUpTestSuite() { path = new std::filesystem::path(writeTempFile("rig.riv", rigBytes())); }
    static void TearDownTestSuite() {
        std::filesystem::remove(*path);
        // The pointer lets the path live just as long as the suite; after this line it must not be
        // used.
        delete path;
        path = nullptr;
    }

    static Json exportJson(int animation, float fps, float speed) {
        const Result<std::string> exported = exportSkeletonMotionJson(path->string(), 0, animation, fps, speed, "1.2.3");
        // An assertion that ends the test needs a function returning void, so a failure here is
        // recorded and the caller still gets whatever an empty text parses to.
        EXPECT_EQ(failureOf(exported), "") << failureOf(exported);
        return parse(textOf(exported));
    }

    static std::filesystem::path* path;
};

// A static member that is not inline needs this one definition outside its class.
std::filesystem::path* MotionRig::path = nullptr;

TEST_F(MotionRig, WritesTheDocumentInItsKeyOrder) {
    // This test needs the raw text for its byte comparison, so it calls the export itself instead
    // of exportJson.
    const Result<std::string> exported = exportSkeletonMotionJson(path->string(), 0, 0, 30.0f, 1.0f, "1.2.3");
    ASSERT_EQ(failureOf(exported), "");
    const Json doc = parse(textOf(exported));
    // The reader keeps keys in document order, so comparing the lists catches a key that moved as
    // well as one that was added or lost.
    EXPECT_EQ(doc.keys(), (std::vector<std::string>{"schemaVersion", "kind", "generator", "source", "export",
                                                    "artboard", "animation", "stateMachines", "coordinateSystems",
                                                    "skeleton", "frames"}));
    EXPECT_EQ(doc["schemaVersion"].text, "quorlin-motion-v1");
    EXPECT_EQ(doc["kind"].text, "quorlin.motion.skeleton");
    // The path, file name and size are taken from the file at run time, the rest is literal.
    // "swing" sets no work area, and its two bounds come out as 4294967295. The path goes in
    // unescaped, so it must not contain characters that JSON escapes.
    const std::string head = "{\"schemaVersion\":\"quorlin-motion-v1\",\"kind\":\"quorlin.motion.skeleton\","
                             "\"generator\":{\"name\":\"Lumarist\",\"version\":\"1.2.3\"},\"source\":{\"type\":"
                             "\"rive\",\"path\":\"" + path->string() + "\",\"fileName\":\"" +
                             path->filename().string() + "\",\"sizeBytes\":" +
                             std::to_string(std::filesystem::file_size(*path)) +
                             ",\"runtimeVersion\":7,\"license\":{\"source\":\"user-local\",\"redistributable\":"
                             "false,\"commercialUse\":\"unknown\"}},\"export\":{\"mode\":\"linearAnimation\","
                             "\"sampleFps\":30,\"playbackSpeed\":1,\"durationSeconds\":1,\"frameCount\":31,"
                             "\"includeRestPose\":true,\"includeWorldMatrices\":true,\"includeLocalTransforms\":true,"
                             "\"includeSegments\":true},\"artboard\":{\"index\":0,\"name\":\"Rig\","
                             "\"width\":1234567,\"height\":300,\"bounds\":{\"left\":0,\"top\":0,"
                             "\"right\":1234567,\"bottom\":300}},\"animation\":{\"index\":0,\"name\":\"swing\","
                             "\"durationSeconds\":1,\"fps\":60,\"durationFrames\":60,\"speed\":1,"
                             "\"rawDurationSeconds\":1,\"workStart\":4294967295,\"workEnd\":4294967295,"
                             "\"enableWorkArea\":false,\"quantize\":false,\"loop\":\"oneShot\"},";
    EXPECT_EQ(textOf(exported).substr(0, head.size()), head);
    // The comma in front and the "skeleton" key behind pin the place of this block along with its
    // contents.
    EXPECT_NE(textOf(exported).find(",\"coordinateSystems\":{\"primary\":\"artboardWorld\",\"units\":"
                                 "\"riveArtboardUnits\",\"origin\":\"riveArtboard\",\"yAxis\":\"down\","
                                 "\"screenCoordinates\":\"not included in v1 primary frames\"},\"skeleton\":"),
              std::string::npos);
    expectSevenDigitNumbers(doc);
}

TEST_F(MotionRig, DescribesTheSkeleton) {
    // Taken by value, because the document it comes from is a temporary that is gone after this
    // statement.
    const Json skeleton = exportJson(0, 30.0f, 1.0f)["skeleton"];
    EXPECT_EQ(skeleton.keys(), (std::vector<std::string>{"boneCount", "rootIds", "nodes", "bones"}));
    EXPECT_EQ(skeleton["boneCount"].integer(), 5);
    // Roots are bones without a bone above them: 3 sits in a node and 9 in the spacer.
    ASSERT_EQ(skeleton["rootIds"].items.size(), 2u);
    EXPECT_EQ(skeleton["rootIds"][0].integer(), 3);
    EXPECT_EQ(skeleton["rootIds"][1].integer(), 9);

    struct Expected {
        int id;
        const char* name;
        const char* path;
        int parent;
        std::vector<int> children;
        int depth;
        // The two lists use "root" differently: in nodes it means that no bone is above, in bones
        // that the object is a RootBone. Only "stray" tells them apart.
        bool rootNode, rootBone;
    };
    // In file order, which is also the order of both lists in the document. The path joins
    // effective names from the root down, so "hand" is at root/Bone 5/hand with depth 2.
    const Expected expected[] = {
        {3, "root", "root", -1, {5, 7}, 0, true, true},
        {5, "Bone 5", "root/Bone 5", 3, {8}, 1, false, false},
        {7, "arm", "root/arm", 3, {}, 1, false, false},
        {8, "hand", "root/Bone 5/hand", 5, {}, 2, false, false},
        // A plain bone under a node is a root of the hierarchy, not a root bone.
        {9, "stray", "stray", -1, {}, 0, true, false},
    };
    const Json& nodes = skeleton["nodes"];
    const Json& bones = skeleton["bones"];
    // The loop indexes both lists by position, so a wrong size has to stop the test first.
    ASSERT_EQ(nodes.items.size(), std::size(expected));
    ASSERT_EQ(bones.items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        const Json& node = nodes[i];
        EXPECT_EQ(node.keys(), (std::vector<std::string>{"id", "type", "name", "path", "parentId", "childrenIds",
                                                         "depth", "root", "length", "rest"}));
        EXPECT_EQ(node["id"].integer(), e.id);
        EXPECT_EQ(node["type"].text, "bone");
        EXPECT_EQ(node["name"].text, e.name);
        EXPECT_EQ(node["path"].text, e.path);
        // -1 stands for no parent bone. The root bone shows it although its node parent has id 1,
        // since only bones count.
        EXPECT_EQ(node["parentId"].integer(), e.parent);
        std::vector<int> children;
        for (const Json& child : node["childrenIds"].items)
            children.push_back(static_cast<int>(child.integer()));
        EXPECT_EQ(children, e.children);
        EXPECT_EQ(node["depth"].integer(), e.depth);
        EXPECT_EQ(node["root"].boolean(), e.rootNode);
        const Json& bone = bones[i];
        EXPECT_EQ(bone.keys(), (std::vector<std::string>{"id", "name", "parentId", "root", "length", "rest"}));
        EXPECT_EQ(bone["id"].integer(), e.id);
        EXPECT_EQ(bone["name"].text, e.name);
        EXPECT_EQ(bone["root"].boolean(), e.rootBone);
        // Compared as text, so both lists have to print the length the same way.
        EXPECT_EQ(bone["length"].text, node["length"].text);
    }

    // Rest poses: root at holder (100, 50) + (10, 20), its unnamed child at
    // the root's tip, the arm turned by 0.5 there too.
    const Json& root = nodes[0]["rest"];
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"id", "local", "world", "segment", "worldTransform"}));
    EXPECT_EQ(root["local"].keys(), (std::vector<std::string>{"x", "y", "rotation", "scaleX", "scaleY"}));
    EXPECT_EQ(root["local"]["x"].number(), 10.0);
    // The holder's 100 plus the bone's own 10; without rotation the segment then ends 40 further
    // along x, at 150.
    EXPECT_EQ(root["world"]["x"].number(), 110.0);
    EXPECT_EQ(root["world"]["y"].number(), 70.0);
    EXPECT_EQ(root["segment"]["endX"].number(), 150.0);
    EXPECT_EQ(root["segment"]["endY"].number(), 70.0);
    const Json& child = nodes[1]["rest"];
    // A bone starts where its parent ends, so its local x is the parent's length of 40. Its own 25
    // takes the segment from 150 to 175.
    EXPECT_EQ(child["local"]["x"].number(), 40.0);
    EXPECT_EQ(child["local"]["y"].number(), 0.0);
    EXPECT_EQ(child["segment"]["startX"].number(), 150.0);
    EXPECT_EQ(child["segment"]["endX"].number(), 175.0);
    const Json& arm = nodes[2]["rest"];
    EXPECT_NEAR(arm["world"]["rotation"].number(), 0.5, 1e-6);
    // Turned by 0.5 the arm's 30 units become about 26.33 along x and 14.38 along y, from its
    // start at (150, 70).
    EXPECT_NEAR(arm["segment"]["endX"].number(), 150.0 + 30.0 * std::cos(0.5), 1e-4);
    EXPECT_NEAR(arm["segment"]["endY"].number(), 70.0 + 30.0 * std::sin(0.5), 1e-4);
    // The six values are the two axis columns and then the translation: cos, sin, -sin, cos, x, y
    // for a plain rotation. Slot 4 is therefore the arm's start, 150.
    const Json& matrix = arm["worldTransform"];
    ASSERT_EQ(matrix.items.size(), 6u);
    EXPECT_NEAR(matrix[0].number(), std::cos(0.5), 1e-6);
    EXPECT_NEAR(matrix[1].number(), std::sin(0.5), 1e-6);
    EXPECT_NEAR(matrix[2].number(), -std::sin(0.5), 1e-6);
    EXPECT_EQ(matrix[4].number(), 150.0);
}

TEST_F(MotionRig, SamplesTheAnimationAtEvenTimes) {
    const Json doc = exportJson(0, 30.0f, 1.0f);
    const Json& frames = doc["frames"];
    // One second at 30 per second, with both ends sampled.
    ASSERT_EQ(frames.items.size(), 31u);
    for (std::size_t i = 0; i < frames.items.size(); ++i) {
        const Json& frame = frames[i];
        ASSERT_EQ(frame.keys(), (std::vector<std::string>{"index", "timeSeconds", "sourceTimeSeconds",
                                                          "playbackTimeSeconds", "timelineTimeSeconds",
                                                          "normalizedTime", "bones"}));
        EXPECT_EQ(frame["index"].integer(), static_cast<long long>(i));
        EXPECT_NEAR(frame["timeSeconds"].number(), i / 30.0, 1e-6);
        // Compared as text: the two keys hold one value and have to be printed alike.
        EXPECT_EQ(frame["timelineTimeSeconds"].text, frame["sourceTimeSeconds"].text);
        ASSERT_EQ(frame["bones"].items.size(), 5u);
        // The root turns from 0 to 1 radian over the second; the arm keeps its 0.5 on top.
        const double turn = i / 30.0;
        // Bones come in the order of the skeleton's nodes: 0 is the root, 1 its unnamed child, 2
        // the arm.
        EXPECT_NEAR(frame["bones"][0]["local"]["rotation"].number(), turn, 1e-5);
        EXPECT_NEAR(frame["bones"][2]["world"]["rotation"].number(), turn + 0.5, 1e-5);
        // The child hangs at the root's tip, which moves on a circle of 40 around (110, 70): at
        // the last frame its x is 110 + 40 * cos(1), about 131.61. Seven digits leave four
        // decimals at this size, hence the wider tolerance.
        EXPECT_NEAR(frame["bones"][1]["segment"]["startX"].number(), 110.0 + 40.0 * std::cos(turn), 1e-3);
    }
    const Json& last = frames[30];
    // The text is compared to show that the last sample lands on the end itself and not on
    // something like 0.9999999.
    EXPECT_EQ(last["timeSeconds"].text, "1");
    EXPECT_EQ(last["playbackTimeSeconds"].text, "1");
    EXPECT_EQ(last["normalizedTime"].text, "1");
    // The rest poses were taken before the animation touched the rig.
    EXPECT_EQ(doc["skeleton"]["nodes"][0]["rest"]["local"]["rotation"].text, "0");

    // Double speed halves the output and not the animation: 0.5 s at 30 per second is 15 + 1
    // frames, and the last one still shows the pose at 1 s.
    const Json fast = exportJson(0, 30.0f, 2.0f);
    ASSERT_EQ(fast["frames"].items.size(), 16u);
    EXPECT_EQ(fast["export"]["durationSeconds"].text, "0.5");
    EXPECT_EQ(fast["frames"][15]["timeSeconds"].text, "0.5");
    EXPECT_EQ(fast["frames"][15]["playbackTimeSeconds"].text, "1");
    EXPECT_NEAR(fast["frames"][15]["bones"][0]["local"]["rotation"].number(), 1.0, 1e-6);
}

TEST_F(MotionRig, EmptyAndEndlessAnimations) {
    // The work area starts and ends at frame 30, so nothing is left to play and a single frame is
    // written.
    const Json still = exportJson(1, 30.0f, 1.0f);
    // The loop value 7 of this animation is none of the known kinds.
    EXPECT_EQ(still["animation"]["loop"].text, "unknown");
    EXPECT_EQ(still["animation"]["enableWorkArea"].text, "true");
    ASSERT_EQ(still["frames"].items.size(), 1u);
    const Json& only = still["frames"][0];
    EXPECT_EQ(only["timeSeconds"].text, "0");
    EXPECT_EQ(only["playbackTimeSeconds"].text, "0");
    // The start of the work area, 30 / 60 = 0.5 s, is where the source time begins, while the
    // playback time stays 0.
    EXPECT_EQ(only["sourceTimeSeconds"].text, "0.5");
    EXPECT_EQ(only["timelineTimeSeconds"].text, "0.5");
    EXPECT_EQ(only["normalizedTime"].text, "0");

    // 6000000 / 60 = 100000 s, which at 120 per second would be over twelve million frames; the
    // cap leaves 10000.
    const Json forever = exportJson(2, 120.0f, 1.0f);
    EXPECT_EQ(forever["animation"]["loop"].text, "loop");
    EXPECT_EQ(forever["export"]["frameCount"].text, "10000");
    EXPECT_EQ(forever["frames"].items.size(), 10000u);
    // The last index, 9999, divided by 120. The capped export stops there and is not stretched
    // over the whole animation.
    EXPECT_EQ(forever["frames"][9999]["timeSeconds"].text, "83.325");
}

TEST_F(MotionRig, ListsStateMachinesWithTransitionTiming) {
    const Json machines = exportJson(0, 30.0f, 1.0f)["stateMachines"];
    ASSERT_EQ(machines.items.size(), 1u);
    const Json& sm = machines[0];
    EXPECT_EQ(sm.keys(), (std::vector<std::string>{"index", "name", "inputs", "events", "layers"}));
    EXPECT_EQ(sm["name"].text, "sm");
    const Json& inputs = sm["inputs"];
    ASSERT_EQ(inputs.items.size(), 3u);
    EXPECT_EQ(inputs[0]["type"].text, "Boolean");
    EXPECT_EQ(inputs[0]["default"].text, "true");
    EXPECT_EQ(inputs[1]["type"].text, "Number");
    EXPECT_EQ(inputs[1]["default"].text, "2.5");
    EXPECT_EQ(inputs[2]["type"].text, "Trigger");
    // A trigger holds no value, so the key is left out altogether instead of being null or false.
    EXPECT_FALSE(inputs[2].has("default"));
    // The events are children of the artboard and not of the machine, yet they are listed with it,
    // in file order.
    const Json& events = sm["events"];
    ASSERT_EQ(events.items.size(), 2u);
    EXPECT_EQ(events[0]["name"].text, "ping");
    EXPECT_EQ(events[0]["type"].text, "General");
    // The index is the position in this list; the id of the same event in the file is 10.
    EXPECT_EQ(events[1]["index"].integer(), 1);
    EXPECT_EQ(events[1]["type"].text, "OpenURL");
    // The edges of all states of a layer are in one list: entry to animation first, then animation
    // to exit.
    const Json& edges = sm["layers"][0]["edges"];
    ASSERT_EQ(edges.items.size(), 2u);
    EXPECT_EQ(edges[0].keys(),
              (std::vector<std::string>{"id", "fromNodeId", "toNodeId", "disabled", "pauseOnExit", "enableExitTime",
                                        "enableEarlyExit", "durationIsPercentage", "duration", "exitTime",
                                        "conditionCount", "conditions"}));
    EXPECT_EQ(edges[0]["duration"].text, "300");
    EXPECT_EQ(edges[0]["exitTime"].text, "50");
    // The shared condition writer follows the document's seven digits.
    EXPECT_EQ(edges[1]["conditions"][0]["value"].text, "0.1");
}

TEST_F(MotionRig, FailuresNameTheirCause) {
    const std::filesystem::path empty = writeTempFile("empty.riv", {});
    // Starts like a .riv file and then breaks off, so it gets past reading and fails in the
    // import.
    const std::filesystem::path junk = writeTempFile("junk.riv", {'R', 'I', 'V', 'E', 0xff, 0xff});
    struct Case {
        std::string path;
        int artboard, animation;
        const char* text;
    };
    // The checks run in the order file, import, artboard, animation, and each has its own text.
    // Missing, empty and folder paths all count as unreadable. The rig has one artboard and three
    // animations, so 1 and 3 are the first indices past the end.
    const Case cases[] = {
        {"", 0, 0, "Unable to read .riv file for skeleton export"},
        {"/nonexistent/walk.riv", 0, 0, "Unable to read .riv file for skeleton export"},
        {empty.string(), 0, 0, "Unable to read .riv file for skeleton export"},
        {std::filesystem::temp_directory_path().string(), 0, 0, "Unable to read .riv file for skeleton export"},
        {junk.string(), 0, 0, "File::import failed for skeleton export"},
        {path->string(), -1, 0, "Invalid artboard index for skeleton export"},
        {path->string(), 1, 0, "Invalid artboard index for skeleton export"},
        {path->string(), 0, -1, "Invalid animation index for skeleton export"},
        {path->string(), 0, 3, "Invalid animation index for skeleton export"},
    };
    for (const Case& c : cases) {
        const Result<std::string> exported = exportSkeletonMotionJson(c.path, c.artboard, c.animation, 30.0f, 1.0f, "");
        ASSERT_FALSE(exported.ok()) << c.path;
        EXPECT_EQ(failureOf(exported), c.text) << c.path << " " << c.artboard << " " << c.animation;
        // A failure carries no partial document.
        EXPECT_TRUE(textOf(exported).empty());
    }
    std::filesystem::remove(empty);
    std::filesystem::remove(junk);
}

// What the host hands over unset: a null version is an empty one, a null
// path an unreadable file.
TEST_F(MotionRig, EmptyArgumentsGiveTheDocumentOrTheFailure) {
    // Animation 1 writes a single frame, which is enough to look at the version.
    const std::string unversioned = textOf(exportSkeletonMotionJson(path->string(), 0, 1, 30.0f, 1.0f, ""));
    EXPECT_NE(unversioned.find("\"version\":\"\""), std::string::npos);
    EXPECT_EQ(failureOf(exportSkeletonMotionJson("", 0, 0, 30.0f, 1.0f, "")),
              "Unable to read .riv file for skeleton export");
    EXPECT_EQ(failureOf(exportSkeletonMotionJson(path->string(), 0, 5, 30.0f, 1.0f, "9.9")),
              "Invalid animation index for skeleton export");
}

// ---------------------------------------------------------------------------
// Real files with bones, against the reference player's poses.

std::string readText(const std::filesystem::path& path) {
    // A missing file reads as an empty text, so the caller checks first that it exists.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compact JSON for the reader above (the reference files are pretty-printed).
std::string compact(const std::string& text) {
    std::string out;
    // Blanks may be dropped only between tokens; inside a string they are part of the value, such
    // as a bone name with a space.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            out += c;
            // An escape is copied together with the character after it, so the \" in "a \" b" does
            // not end the string. The bound keeps a backslash at the very end of the text from
            // reading past it.
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
            out += c;
        }
    }
    return out;
}

TEST(MotionChain, ALongConstraintChainExportsInOnePassPerSample) {
    // 100,000 nodes each following the one before: ordering them once took
    // minutes, for the export as for the first frame.
    const std::filesystem::path path =
        writeTempFile("chain.riv", kelvara::test::constraintChainFile(100000));
    const Result<std::string> exported = exportSkeletonMotionJson(path.string(), 0, 0, 10.0f, 1.0f, "1.2.3");
    // Removed before the checks, so a failing one does not leave the large file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(exported.ok());
    EXPECT_FALSE(exported.value().empty());
}

TEST(MotionCorpus, MatchesTheReferencePoses) {
    KELVARA_REQUIRE_CORPUS();
    // Files whose default artboard plays its first animation, with bones that have unique names.
    for (const char* name : {"unit/off_road_car", "unit/parity/Halloween_v3"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path riv = kelvara::test::corpusRivDir() / (std::string(name) + ".riv");
        const std::filesystem::path pose = kelvara::test::corpusGoldenDir() / (std::string(name) + ".pose.json");
        // Both files are needed; a missing one stops the test here and does not show up as a
        // mismatch later.
        ASSERT_TRUE(std::filesystem::exists(riv) && std::filesystem::exists(pose));
        // Four samples per second meet the reference times 0, 0.25, 0.5, 1 and 2 s.
        const Result<std::string> exported = exportSkeletonMotionJson(riv.string(), 0, 0, 4.0f, 1.0f, "test");
        ASSERT_EQ(failureOf(exported), "") << failureOf(exported);
        const Json doc = parse(textOf(exported));
        expectSevenDigitNumbers(doc);
        const Json& skeleton = doc["skeleton"];
        const std::size_t boneCount = skeleton["nodes"].items.size();
        ASSERT_GT(boneCount, 0u);
        EXPECT_EQ(skeleton["boneCount"].integer(), static_cast<long long>(boneCount));
        const Json& frames = doc["frames"];
        EXPECT_EQ(doc["export"]["frameCount"].integer(), static_cast<long long>(frames.items.size()));
        const double seconds = doc["animation"]["durationSeconds"].number();
        // Holds for speed 1 and below the cap of 10000 frames: an animation of 2 s gives 4 * 2 + 1
        // = 9.
        EXPECT_EQ(frames.items.size(), static_cast<std::size_t>(std::floor(4.0 * seconds)) + 1);

        // The hierarchy agrees with itself.
        std::map<long long, const Json*> byId;
        // The map points into doc, which has to stay alive and unchanged while it is used.
        for (const Json& node : skeleton["nodes"].items)
            byId[node["id"].integer()] = &node;
        std::set<long long> roots;
        for (const Json& node : skeleton["nodes"].items) {
            const long long parent = node["parentId"].integer();
            if (parent == -1) {
                roots.insert(node["id"].integer());
                EXPECT_EQ(node["depth"].integer(), 0);
                continue;
            }
            // A parent id has to name a bone of the list. Stopping here also keeps the lookup
            // below from adding an empty entry and following a null pointer.
            ASSERT_TRUE(byId.count(parent));
            const Json& up = *byId[parent];
            EXPECT_EQ(node["depth"].integer(), up["depth"].integer() + 1);
            EXPECT_EQ(node["path"].text, up["path"].text + "/" + node["name"].text);
            // The link has to hold both ways: the child names its parent, and the parent lists the
            // child.
            bool listed = false;
            for (const Json& child : up["childrenIds"].items)
                listed = listed || child.integer() == node["id"].integer();
            EXPECT_TRUE(listed) << node["name"].text;
        }
        std::set<long long> rootIds;
        for (const Json& id : skeleton["rootIds"].items)
            rootIds.insert(id.integer());
        // Compared as sets, so the order of rootIds does not matter here.
        EXPECT_EQ(rootIds, roots);

        const Json reference = parse(compact(readText(pose)));
        // The reference poses are keyed by name, so a name that several components share cannot be
        // matched to one bone.
        std::set<std::string> skipped;
        for (const Json& duplicate : reference["skippedDuplicateNames"].items)
            skipped.insert(duplicate.text);
        std::size_t compared = 0;
        for (const Json& step : reference["main"]["steps"].items) {
            const double t = step["t"].number();
            // Frame i is at i / 4 s, so 0.25 is frame 1 and 2 is frame 8. Rounding keeps a time
            // read slightly low from falling to the frame before.
            const std::size_t frameIndex = static_cast<std::size_t>(std::lround(t * 4.0));
            // A reference time after the end of a shorter animation has no frame to compare with.
            if (frameIndex >= frames.items.size())
                continue;
            const Json& bones = frames[frameIndex]["bones"];
            for (std::size_t b = 0; b < boneCount; ++b) {
                // Frames give bones in the order of the skeleton's nodes, so one index serves for
                // both the name and the pose.
                const std::string& boneName = skeleton["nodes"][b]["name"].text;
                if (skipped.count(boneName) || !step["transforms"].has(boneName))
                    continue;
                const Json& want = step["transforms"][boneName];
                const Json& got = bones[b]["worldTransform"];
                for (std::size_t k = 0; k < 6; ++k) {
                    // The first four slots are rotation and scale, near 1 in size; the last two
                    // are positions in artboard units and get ten times the room.
                    const double tolerance = k < 4 ? 2e-3 : 2e-2;
                    EXPECT_NEAR(got[k].number(), want[k].number(), tolerance)
                        << boneName << " at t=" << t << " slot " << k;
                }
                ++compared;
            }
        }
        // Unmatched names and late steps are passed over silently, so without this count the test
        // could succeed without comparing anything.
        EXPECT_GT(compared, 0u) << "no bone of the reference poses was compared";
    }
}

TEST(MotionCorpus, EveryFileWithBonesExports) {
    KELVARA_REQUIRE_CORPUS();
    for (const char* name : {"unit/complex_ik_dependency.riv", "unit/ik_over_distance_constraint.riv",
                             "unit/lock_icon_demo.riv", "artwork/skills_demov1.riv",
                             "artwork/falling.riv"}) {
        SCOPED_TRACE(name);
        const std::string path = (kelvara::test::corpusRivDir() / name).string();
        const Result<std::string> exported = exportSkeletonMotionJson(path, 0, 0, 10.0f, 1.0f, "test");
        // An artboard without animations is the one failure accepted here; a file that could not
        // be read or imported has another text and fails the test.
        if (!exported.ok()) {
            // Files without animations on their first artboard.
            EXPECT_EQ(failureOf(exported), "Invalid animation index for skeleton export");
            continue;
        }
        const Json doc = parse(textOf(exported));
        const std::size_t boneCount = doc["skeleton"]["bones"].items.size();
        // Each frame lists all bones, the ones the animation leaves alone too, since readers match
        // frames to the skeleton by position.
        for (const Json& frame : doc["frames"].items)
            ASSERT_EQ(frame["bones"].items.size(), boneCount);
    }
}

} // namespace
