/*
 * Turns one linear animation of a .riv file into a JSON text of bone poses.
 * exportSkeletonMotionJson loads the file, settles the artboard in its rest pose, collects the
 * bones, clamps the sampling settings and passes all of it to motionDocument. One live artboard
 * instance is shared by the whole run and is posed in place, so the rest poses must be written
 * before the first frame moves it. Each frame gets its times from motionSampleTime, poses the
 * artboard and reads the bones back. Size checks along the way end the run with a failure instead
 * of a cut-off document.
 */
#include "reports/skeleton_motion_export.hpp"

#include "rive_preview/core/json_stream.hpp"

#include "handles/inspector_asset_loader.hpp"
#include "reports/report_text.hpp"
#include "reports/state_machine_graph_report.hpp"

#include "rive/animation/artboard_stepping.hpp"
#include "rive/animation/linear_animation.hpp"
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine.hpp"
#include "rive/animation/state_machine_bool.hpp"
#include "rive/animation/state_machine_input.hpp"
#include "rive/animation/state_machine_number.hpp"
#include "rive/animation/state_machine_trigger.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/event.hpp"
#include "rive/file.hpp"
#include "rive/generated/bones/bone_base.hpp"
#include "rive/generated/bones/root_bone_base.hpp"
#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/no_op_factory.hpp"
#include "rive/open_url_event.hpp"
#include "rive/span.hpp"
#include "rive/view_placement.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace kelvara::bridge {

namespace {

constexpr float maxSampleFps = 120.0f;
// Keeps the division in motionSampling finite for ordinary lengths. At this speed a 2 s animation
// stretches to 2000 s of export, which at 60 samples per second would be about 120000 frames, so
// the frame cap takes over.
constexpr float minPlaybackSpeed = 0.001f;
// At 120 samples per second the last permitted frame, index 9999, lies at about 83.3 s of export
// time. Longer exports end there.
constexpr std::uint32_t maxFrameCount = 10000;
// The largest document made: a bigger one would cost gigabytes of memory
// here and in the JVM (a Java string cannot even hold more than 2^31 chars).
constexpr std::size_t maxDocumentBytes = std::size_t{256} << 20;
// Used for both size failures: bone paths that are too long and a document that is too long. The
// number in the text is written by hand and must follow maxDocumentBytes.
constexpr const char* kTooLarge = "Skeleton motion export exceeds 256 MiB";
// Advance flags of the pose passes.
constexpr std::uint32_t poseAdvanceFlags =
    rive::AdvanceFlag::AdvanceNested | rive::AdvanceFlag::Animate | rive::AdvanceFlag::NewFrame;
// Breaks the build if the runtime renumbers its flags, since the pose passes would otherwise
// silently advance in another way.
static_assert(poseAdvanceFlags == 0x0b, "pose passes advance as a frame of linear playback");

using quorlin::rive_preview::JsonStream;
using quorlin::rive_preview::NonFiniteNumber;

// Widening to double is exact. How many digits appear is decided by the stream, not here.
void writeFloat(JsonStream& json, const char* key, float value) { json.member(key, static_cast<double>(value)); }

void writeIntVectorJson(JsonStream& json, const std::vector<int>& values) {
    json.beginArray();
    for (const int value : values)
        json.value(value);
    json.endArray();
}

// A bone's local translation: a root bone has its own, any other bone sits at
// the tip of its parent bone.
float boneLocalX(const rive::Bone& bone) {
    if (bone.is<rive::RootBone>())
        return bone.as<rive::RootBone>()->x();
    // A bone whose parent is not a bone has no tip to sit on and gets 0.
    const rive::Component* parent = bone.parent();
    return parent != nullptr && parent->is<rive::Bone>() ? parent->as<rive::Bone>()->length() : 0.0f;
}

// A parent's tip lies on the parent's own x axis, so a bone that is not a root bone has no y
// offset.
float boneLocalY(const rive::Bone& bone) {
    return bone.is<rive::RootBone>() ? bone.as<rive::RootBone>()->y() : 0.0f;
}

// Reads the transform the artboard holds at this moment, so updateComponents must have run since
// the last change of pose.
rive::Mat2D boneWorld(rive::Artboard& artboard, const rive::Bone& bone) {
    rive::Mat2D world;
    artboard.worldTransform(&bone, world);
    return world;
}

// Writes the pose the artboard has now. The same function therefore serves rest poses and frames,
// and the caller decides which one it gets by what it did to the artboard before.
void writeBonePoseJson(JsonStream& json, rive::Artboard& artboard, const SkeletonBone& entry) {
    const rive::Bone& bone = *entry.bone;
    const rive::Mat2D m = boneWorld(artboard, bone);
    const rive::Vec2D start = m * rive::Vec2D{0.0f, 0.0f};
    // The bone runs from its origin along its local x axis, so the tip is the point (length, 0)
    // carried into artboard space, with scale and skew of the ancestors included.
    const rive::Vec2D tip = m * rive::Vec2D{bone.length(), 0.0f};
    json.beginObject().member("id", entry.id).key("local").beginObject();
    writeFloat(json, "x", boneLocalX(bone));
    writeFloat(json, "y", boneLocalY(bone));
    writeFloat(json, "rotation", bone.rotation());
    writeFloat(json, "scaleX", bone.scaleX());
    writeFloat(json, "scaleY", bone.scaleY());
    json.endObject().key("world").beginObject();
    writeFloat(json, "x", m.tx());
    writeFloat(json, "y", m.ty());
    // The angle in radians of the transformed x axis. With xx = 0 and xy = 1 it is pi/2, a quarter
    // turn. Unlike the local rotation it stays within -pi to pi, so it can jump between two frames
    // of a steady spin.
    writeFloat(json, "rotation", std::atan2(m.xy(), m.xx()));
    json.endObject().key("segment").beginObject();
    writeFloat(json, "startX", start.x);
    writeFloat(json, "startY", start.y);
    writeFloat(json, "endX", tip.x);
    writeFloat(json, "endY", tip.y);
    json.endObject().key("worldTransform").beginArray();
    for (int i = 0; i < 6; ++i)
        json.value(static_cast<double>(m[i]));
    json.endArray().endObject();
}

// The artboard's events, written once and repeated in every state machine.
std::string artboardEventsJson(const rive::Artboard& artboard) {
    // A stream of its own, because the finished text is later spliced into another one. Only
    // integers and strings go in, so the number format of the main document does not matter here.
    JsonStream json(NonFiniteNumber::zero);
    json.beginArray();
    std::size_t index = 0;
    for (const rive::Event* event : artboard.find<rive::Event>()) {
        json.beginObject().member("index", index++).member("name", event->name());
        json.member("type", event->is<rive::OpenUrlEvent>() ? "OpenURL" : "General").endObject();
    }
    json.endArray();
    return json.take();
}

const char* inputType(const rive::StateMachineInput* input) {
    if (input == nullptr)
        return "Unknown";
    if (input->is<rive::StateMachineBool>())
        return "Boolean";
    if (input->is<rive::StateMachineNumber>())
        return "Number";
    if (input->is<rive::StateMachineTrigger>())
        return "Trigger";
    return "Unknown";
}

// Only booleans and numbers carry a "default" member. Triggers and unknown inputs leave it out. A
// null input still gets an entry with an empty name, so the positions in the array match the
// indexes of the machine.
void writeInputJson(JsonStream& json, const rive::StateMachineInput* input, std::size_t index) {
    json.beginObject().member("index", index).member("name", input != nullptr ? input->name() : std::string());
    json.member("type", inputType(input));
    if (input != nullptr && input->is<rive::StateMachineBool>())
        json.member("default", input->as<rive::StateMachineBool>()->value());
    else if (input != nullptr && input->is<rive::StateMachineNumber>())
        writeFloat(json, "default", input->as<rive::StateMachineNumber>()->value());
    json.endObject();
}

// A null machine still gives an object with its index, an empty name, and empty inputs and layers,
// which keeps the array aligned with the artboard's indexes.
void writeStateMachineJson(JsonStream& json, const rive::Artboard& artboard, std::size_t index,
                           const std::string& eventsJson) {
    const rive::StateMachine* machine = artboard.stateMachine(index);
    json.beginObject().member("index", index).member("name", machine != nullptr ? machine->name() : std::string());
    json.key("inputs").beginArray();
    if (machine != nullptr) {
        for (std::size_t j = 0; j < machine->inputCount(); ++j)
            writeInputJson(json, machine->input(j), j);
    }
    // The events text is inserted unescaped and unparsed, so it must already be one complete JSON
    // value.
    json.endArray().key("events").raw(eventsJson).key("layers").beginArray();
    if (machine != nullptr) {
        for (std::size_t i = 0; i < machine->layerCount(); ++i)
            writeStateMachineLayerJson(json, artboard, *machine, i, true);
    }
    json.endArray().endObject();
}

// The raw value is the index into the table, so the order of the words matters: 0 is "oneShot", 2
// is "pingPong", and 3 or more falls through to "unknown".
const char* loopWord(std::uint32_t loop) {
    static const char* const words[] = {"oneShot", "loop", "pingPong"};
    return loop < std::size(words) ? words[loop] : "unknown";
}

void writeAnimationJson(JsonStream& json, const rive::LinearAnimationInstance& instance, int index,
                        const MotionSampling& sampling) {
    json.beginObject().member("index", index).member("name", instance.name());
    // The cleaned length: a negative or NaN duration is 0 here.
    writeFloat(json, "durationSeconds", sampling.playedDuration);
    json.member("fps", instance.fps()).member("durationFrames", instance.duration());
    writeFloat(json, "speed", instance.speed());
    const rive::LinearAnimation* definition = instance.animation();
    if (definition != nullptr) {
        const float fps = static_cast<float>(definition->fps());
        // The full length from the stored frame count, whatever the work area: 90 frames at 60 fps
        // give 1.5 s. A frame rate of 0 gives 0 instead of a division by zero.
        writeFloat(json, "rawDurationSeconds", fps == 0.0f ? 0.0f : static_cast<float>(definition->duration()) / fps);
        json.member("workStart", definition->workStart()).member("workEnd", definition->workEnd());
        json.member("enableWorkArea", definition->enableWorkArea()).member("quantize", definition->quantize());
    }
    // The raw loop value, so that values the runtime does not know read "unknown".
    const std::uint32_t loop =
        definition != nullptr ? definition->loopValue() : static_cast<std::uint32_t>(instance.loopValue());
    json.member("loop", loopWord(loop)).endObject();
}

// Needs the artboard still in its rest pose, as "rest" is read live from it. The bones are written
// twice: "nodes" with the hierarchy details, "bones" as a flat list.
void writeSkeletonJson(JsonStream& json, rive::Artboard& artboard, const SkeletonHierarchy& skeleton) {
    json.beginObject().member("boneCount", skeleton.bones.size()).key("rootIds");
    writeIntVectorJson(json, skeleton.rootIds);
    json.key("nodes").beginArray();
    for (const SkeletonBone& bone : skeleton.bones) {
        json.beginObject().member("id", static_cast<std::int32_t>(bone.id)).member("type", "bone");
        json.member("name", bone.name).member("path", bone.path).member("parentId", bone.parentId).key("childrenIds");
        writeIntVectorJson(json, bone.childrenIds);
        // Here a root is a bone without a parent bone. The "bones" list below tests for the
        // RootBone type instead, so the two flags answer different questions.
        json.member("depth", bone.depth).member("root", bone.parentId == -1);
        writeFloat(json, "length", bone.bone->length());
        json.key("rest");
        writeBonePoseJson(json, artboard, bone);
        json.endObject();
    }
    json.endArray().key("bones").beginArray();
    for (const SkeletonBone& bone : skeleton.bones) {
        json.beginObject().member("id", bone.id).member("name", bone.name).member("parentId", bone.parentId);
        json.member("root", bone.bone->is<rive::RootBone>());
        writeFloat(json, "length", bone.bone->length());
        json.key("rest");
        writeBonePoseJson(json, artboard, bone);
        json.endObject();
    }
    json.endArray().endObject();
}

// Poses the artboard at the sample's time, then writes the frame.
void writeFrameJson(JsonStream& json, rive::ArtboardInstance& artboard, rive::LinearAnimationInstance& instance,
                    const SkeletonHierarchy& skeleton, const MotionSampleTime& time, std::uint32_t index) {
    // The order matters: set the time, apply the keyed values at full mix, advance by zero
    // seconds, then update the components so that world transforms follow the new local values.
    // Reading the bones any earlier would give the pose of the previous frame.
    instance.time(time.sourceTimeSeconds);
    instance.animation()->apply(&artboard, instance.time(), 1.0f);
    artboard.advance(0.0f, poseAdvanceFlags);
    artboard.updateComponents();
    json.beginObject().member("index", index);
    writeFloat(json, "timeSeconds", time.timeSeconds);
    writeFloat(json, "sourceTimeSeconds", time.sourceTimeSeconds);
    writeFloat(json, "playbackTimeSeconds", time.playbackTimeSeconds);
    writeFloat(json, "timelineTimeSeconds", time.sourceTimeSeconds);
    writeFloat(json, "normalizedTime", time.normalizedTime);
    json.key("bones").beginArray();
    for (const SkeletonBone& bone : skeleton.bones)
        writeBonePoseJson(json, artboard, bone);
    json.endArray().endObject();
}

// Checked after a section is written, so the text can pass the limit by one section or one frame
// before the export stops.
bool overLimit(const JsonStream& json) { return json.size() > maxDocumentBytes; }

// The document; nothing when it would exceed maxDocumentBytes.
std::optional<std::string> motionDocument(const std::string& path, std::size_t sizeBytes, const std::string& generatorVersion,
                           int artboardIndex, rive::ArtboardInstance& artboard, int animationIndex,
                           rive::LinearAnimationInstance& instance, const SkeletonHierarchy& skeleton,
                           const MotionSampling& sampling) {
    // Seven significant digits; the schema types these members as numbers:
    // NaN and infinities are written as 0.
    JsonStream json(NonFiniteNumber::zero, 7);
    json.beginObject().member("schemaVersion", "quorlin-motion-v1").member("kind", "quorlin.motion.skeleton");
    json.key("generator").beginObject().member("name", "Lumarist").member("version", generatorVersion).endObject();
    json.key("source").beginObject().member("type", "rive").member("path", path);
    json.member("fileName", motionFileName(path)).member("sizeBytes", sizeBytes).member("runtimeVersion", 7);
    json.key("license").beginObject().member("source", "user-local").member("redistributable", false);
    json.member("commercialUse", "unknown").endObject().endObject();
    json.key("export").beginObject().member("mode", "linearAnimation");
    // These are the clamped settings, not the requested ones: a request for 240 samples per second
    // reads 120 here.
    writeFloat(json, "sampleFps", sampling.sampleFps);
    writeFloat(json, "playbackSpeed", sampling.playbackSpeed);
    // Length in export time, after the speed is applied. A 2 s animation at speed 0.5 reads 4
    // here, while the "durationSeconds" of the animation object reads 2.
    writeFloat(json, "durationSeconds", sampling.exportSeconds);
    json.member("frameCount", sampling.frameCount).member("includeRestPose", true);
    json.member("includeWorldMatrices", true).member("includeLocalTransforms", true);
    json.member("includeSegments", true).endObject();
    json.key("artboard").beginObject().member("index", artboardIndex).member("name", artboard.name());
    writeFloat(json, "width", artboard.width());
    writeFloat(json, "height", artboard.height());
    // Taken before any frame is posed, so these are the bounds at rest. A side that is NaN or
    // infinite comes out as 0 through the stream's policy.
    const rive::AABB bounds = rive::contentBounds(artboard, rive::NonFiniteSide::kept);
    json.key("bounds").beginObject();
    writeFloat(json, "left", bounds.left());
    writeFloat(json, "top", bounds.top());
    writeFloat(json, "right", bounds.right());
    writeFloat(json, "bottom", bounds.bottom());
    json.endObject().endObject().key("animation");
    writeAnimationJson(json, instance, animationIndex, sampling);
    json.key("stateMachines").beginArray();
    const std::string eventsJson = artboardEventsJson(artboard);
    for (std::size_t i = 0; i < artboard.stateMachineCount(); ++i)
        writeStateMachineJson(json, artboard, i, eventsJson);
    json.endArray().key("coordinateSystems").beginObject();
    json.member("primary", "artboardWorld").member("units", "riveArtboardUnits").member("origin", "riveArtboard");
    json.member("yAxis", "down").member("screenCoordinates", "not included in v1 primary frames").endObject();
    json.key("skeleton");
    // Must stay ahead of the frame loop, which overwrites the rest pose for good.
    writeSkeletonJson(json, artboard, skeleton);
    if (overLimit(json))
        return std::nullopt;
    json.key("frames").beginArray();
    for (std::uint32_t i = 0; i < sampling.frameCount; ++i) {
        writeFrameJson(json, artboard, instance, skeleton, motionSampleTime(sampling, i), i);
        if (overLimit(json))
            return std::nullopt;
    }
    json.endArray().endObject();
    return json.take();
}

Failure failed(const char* text) {
    return runtimeFailure(text);
}

} // namespace

MotionSampling motionSampling(float durationSeconds, float startTime, float sampleFps, float playbackSpeed) {
    MotionSampling sampling;
    // NaN is tested first because std::min and std::max would hand it through in this argument
    // order, and it would then reach the integer cast of the frame count. Infinities need no test:
    // they clamp to 120 or 1.
    sampling.sampleFps = std::isnan(sampleFps) ? maxSampleFps : std::max(std::min(sampleFps, maxSampleFps), 1.0f);
    sampling.playbackSpeed = std::isnan(playbackSpeed) ? minPlaybackSpeed : std::max(playbackSpeed, minPlaybackSpeed);
    // Kept as given, even negative or NaN. motionSampleTime divides by it only when it is above
    // zero.
    sampling.duration = durationSeconds;
    sampling.playedDuration = std::isnan(durationSeconds) ? 0.0f : std::max(durationSeconds, 0.0f);
    sampling.exportSeconds = sampling.playedDuration / sampling.playbackSpeed;
    sampling.startTime = startTime;
    // An empty animation still gives one frame, at its start time.
    if (sampling.playedDuration <= 0.0f) {
        sampling.frameCount = 1;
        return sampling;
    }
    // Compared as a float: the product can be far beyond any integer type.
    const float samples = std::floor(sampling.sampleFps * sampling.exportSeconds);
    // The extra one counts the sample at time 0: 2 s at 30 per second is floor(60) + 1 = 61
    // frames, the last at exactly 2 s. When the product is not whole, the last sample falls short
    // of the end. The cast is reached only below the cap, so it cannot overflow.
    sampling.frameCount = samples >= static_cast<float>(maxFrameCount) ? maxFrameCount
                                                                       : static_cast<std::uint32_t>(samples) + 1;
    return sampling;
}

// Example with duration 2, start 0.5, speed 2 and 10 samples per second: the export lasts 1 s, and
// index 5 gives timeSeconds 0.5, playbackTimeSeconds 1, sourceTimeSeconds 1.5 and normalizedTime
// 0.5.
MotionSampleTime motionSampleTime(const MotionSampling& sampling, std::uint32_t index) {
    MotionSampleTime time;
    if (sampling.playedDuration > 0.0f)
        time.timeSeconds = std::min(static_cast<float>(index) / sampling.sampleFps, sampling.exportSeconds);
    // Multiplying the speed back in can round to slightly more than the length, so the result is
    // held to it.
    time.playbackTimeSeconds = std::min(sampling.playbackSpeed * time.timeSeconds, sampling.playedDuration);
    time.sourceTimeSeconds = sampling.startTime + time.playbackTimeSeconds;
    time.normalizedTime = sampling.duration > 0.0f ? time.playbackTimeSeconds / sampling.duration : 0.0f;
    return time;
}

std::string motionFileName(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    // A path that ends in a separator gives an empty name.
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string effectiveBoneName(const rive::Artboard* artboard, const rive::Bone* bone) {
    if (bone == nullptr)
        return "Bone";
    if (!bone->name().empty())
        return bone->name();
    // The id is looked up only for unnamed bones. Without an artboard the result is "Bone 0".
    const std::int32_t id = artboard != nullptr ? static_cast<std::int32_t>(artboard->idOf(bone)) : 0;
    return "Bone " + std::to_string(id);
}

// Works in three passes: gather the bones, link parents and children, then derive depth and path.
// The entries hold plain pointers into the artboard, so the result must not outlive it.
SkeletonHierarchy collectSkeleton(const rive::Artboard& artboard) {
    SkeletonHierarchy skeleton;
    // Ids once per bone: looking one up walks the whole object list.
    std::unordered_map<const rive::Core*, std::uint32_t> ids;
    const std::vector<rive::Core*>& objects = artboard.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Skipped slots still count in the index, so ids are positions in the artboard's object
        // list and may have gaps.
        if (objects[i] == nullptr || !objects[i]->is<rive::Bone>())
            continue;
        ids.emplace(objects[i], static_cast<std::uint32_t>(i));
        SkeletonBone entry;
        entry.bone = objects[i]->as<rive::Bone>();
        entry.id = static_cast<std::uint32_t>(i);
        entry.name = effectiveBoneName(&artboard, entry.bone);
        skeleton.bones.push_back(std::move(entry));
    }
    const std::size_t count = skeleton.bones.size();
    std::size_t pathBytes = 0;
    std::unordered_map<int, int> parentOf;
    std::map<int, std::vector<int>> childrenOf;
    for (SkeletonBone& entry : skeleton.bones) {
        const rive::Component* parent = entry.bone->parent();
        // A bone under something other than a bone keeps parentId -1 and is listed among the
        // roots.
        if (parent != nullptr && parent->is<rive::Bone>()) {
            const auto found = ids.find(parent);
            entry.parentId = found != ids.end() ? static_cast<int>(found->second)
                                                : static_cast<std::int32_t>(artboard.idOf(parent));
        }
        parentOf[static_cast<int>(entry.id)] = entry.parentId;
        if (entry.parentId == -1)
            skeleton.rootIds.push_back(static_cast<int>(entry.id));
        else
            childrenOf[entry.parentId].push_back(static_cast<int>(entry.id));
    }
    std::sort(skeleton.rootIds.begin(), skeleton.rootIds.end());
    // A separate pass, because a parent can come after its child in the object list and parentOf
    // must be complete before any walk upward.
    for (SkeletonBone& entry : skeleton.bones) {
        const auto children = childrenOf.find(static_cast<int>(entry.id));
        if (children != childrenOf.end()) {
            entry.childrenIds = children->second;
            std::sort(entry.childrenIds.begin(), entry.childrenIds.end());
        }
        // Both walks stop after count steps, so a looped chain cannot hang them.
        int parentId = entry.parentId;
        // Counts the steps up to the root. With 8 under 5 under 3, bone 8 steps to 5 and then 3,
        // whose parent is -1, and ends at depth 2. A parent that is not in the map also ends the
        // walk.
        while (parentId >= 0 && entry.depth < count) {
            ++entry.depth;
            const auto up = parentOf.find(parentId);
            parentId = up != parentOf.end() ? up->second : -1;
        }
        // Gathered from the bone upward and then read backward, giving "hip/knee/foot" for the
        // foot. Slashes within names are not escaped and siblings may share a name, so the id is
        // the key to a bone, not its path.
        std::vector<const rive::Bone*> chain;
        for (const rive::Component* at = entry.bone; at != nullptr && at->is<rive::Bone>() && chain.size() < count;
             at = at->parent())
            chain.push_back(at->as<rive::Bone>());
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (it != chain.rbegin())
                entry.path += '/';
            entry.path += effectiveBoneName(&artboard, *it);
        }
        // Paths grow with the square of a chain's depth: stop once they alone
        // would pass the document limit.
        pathBytes += entry.path.size();
        if (pathBytes > maxDocumentBytes) {
            // The bones not yet reached have no path, depth or children, so a caller must test
            // this flag before using the rest.
            skeleton.oversized = true;
            return skeleton;
        }
    }
    return skeleton;
}

Result<std::string> exportSkeletonMotionJson(const std::string& rivPath, int artboard, int animation, float sampleFps,
                                             float playbackSpeed, const std::string& generatorVersion) {
    const std::vector<std::uint8_t> bytes = readAllBytes(rivPath);
    if (bytes.empty())
        return failed("Unable to read .riv file for skeleton export");

    // Made once, never freed: this export's own headless factory.
    static rive::NoOpFactory factory;
    auto loader = rive::make_rcp<InspectorAssetLoader>();
    // Starts as a failure, so an import that never sets it is not taken for a success.
    rive::ImportResult result = rive::ImportResult::malformed;
    rive::rcp<rive::File> file =
        rive::File::import(rive::Span<const std::uint8_t>(bytes.data(), bytes.size()), &factory, &result, loader,
                           nullptr);
    if (result != rive::ImportResult::success || file == nullptr)
        return failed("File::import failed for skeleton export");

    if (artboard < 0 || static_cast<std::size_t>(artboard) >= file->artboardCount())
        return failed("Invalid artboard index for skeleton export");
    std::unique_ptr<rive::ArtboardInstance> instance = file->artboardAt(static_cast<std::size_t>(artboard));
    if (instance == nullptr)
        return failed("Unable to instantiate artboard for skeleton export");

    // An artboard without animations fails here for every index, 0 included.
    if (animation < 0 || static_cast<std::size_t>(animation) >= instance->animationCount())
        return failed("Invalid animation index for skeleton export");
    std::unique_ptr<rive::LinearAnimationInstance> playhead = instance->animationAt(static_cast<std::size_t>(animation));
    if (playhead == nullptr)
        return failed("Unable to instantiate animation for skeleton export");

    // The rest pose: the artboard as stored, before the animation touches it.
    instance->advance(0.0f, poseAdvanceFlags);
    // World transforms are computed here, and the rest poses, written later in motionDocument,
    // depend on them.
    instance->updateComponents();

    const SkeletonHierarchy skeleton = collectSkeleton(*instance);
    // Tested before the document is begun, as an oversized skeleton is incomplete.
    if (skeleton.oversized)
        return failed(kTooLarge);
    const MotionSampling sampling =
        motionSampling(playhead->durationSeconds(), playhead->startTime(), sampleFps, playbackSpeed);

    std::optional<std::string> document = motionDocument(rivPath, bytes.size(), generatorVersion, artboard, *instance,
                                                         animation, *playhead, skeleton, sampling);
    if (!document)
        return failed(kTooLarge);
    // The playhead goes before the artboard it points at.
    playhead.reset();
    // The artboard goes while the local reference still holds the file it came from. The file
    // itself is released on return.
    instance.reset();
    // Moved, not copied: the text may be close to 256 MiB.
    return std::move(*document);
}

} // namespace kelvara::bridge
