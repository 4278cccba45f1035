#pragma once

#include "common/result.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rive {
class Artboard;
class Bone;
} // namespace rive

// The skeleton motion export ("quorlin-motion-v1"): one linear animation of a
// .riv file on disk, as a bone hierarchy with rest poses and the pose of every
// bone at evenly spaced sample times. It imports its own copy of the file and
// keeps nothing after the call.

namespace kelvara::bridge {

// Export settings after clamping, and the frame count they give.
struct MotionSampling {
    float sampleFps = 1.0f;       // 1 to 120
    float playbackSpeed = 1.0f;   // at least 0.001
    float duration = 0.0f;        // the animation's own length
    float playedDuration = 0.0f;  // that length, never negative
    float exportSeconds = 0.0f;   // playedDuration / playbackSpeed
    std::uint32_t frameCount = 1; // 1 to 10000
    float startTime = 0.0f;
};

// The times of one sample, in seconds (normalizedTime: 0 to 1 of the animation).
struct MotionSampleTime {
    float timeSeconds = 0.0f;
    float playbackTimeSeconds = 0.0f;
    float sourceTimeSeconds = 0.0f;
    float normalizedTime = 0.0f;
};

// Settings out of range are clamped, not refused: a sample rate that is not
// a number gives 120 per second, a speed that is not a number the slowest
// speed, and a duration that is not a number an empty animation.
MotionSampling motionSampling(float durationSeconds, float startTime, float sampleFps, float playbackSpeed);
MotionSampleTime motionSampleTime(const MotionSampling& sampling, std::uint32_t index);

// The part of the path after its last slash or backslash (either counts on
// every platform); the whole path without one.
std::string motionFileName(const std::string& path);

// The bone's name, "Bone <id>" for an unnamed one, "Bone" without a bone.
std::string effectiveBoneName(const rive::Artboard* artboard, const rive::Bone* bone);

// One bone of the exported skeleton, in the artboard's object order.
struct SkeletonBone {
    const rive::Bone* bone = nullptr;
    std::uint32_t id = 0;
    int parentId = -1; // -1 unless the parent component is a bone
    std::vector<int> childrenIds; // ascending
    std::uint32_t depth = 0;
    std::string name;
    std::string path; // names from the topmost ancestor bone down, joined with "/"
};

struct SkeletonHierarchy {
    std::vector<SkeletonBone> bones;
    std::vector<int> rootIds; // ascending
    bool oversized = false; // the bone paths alone pass the document limit; the rest is incomplete
};

SkeletonHierarchy collectSkeleton(const rive::Artboard& artboard);

// The document, or a runtime failure with the text the host shows.
Result<std::string> exportSkeletonMotionJson(const std::string& rivPath, int artboard, int animation, float sampleFps,
                                             float playbackSpeed, const std::string& generatorVersion);

} // namespace kelvara::bridge
