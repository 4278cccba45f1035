#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/probes/keyframe/rev_keyframe_probe.hpp"
#include "rive_preview/probes/keyframe/rev_signal_probe.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_summary.hpp"
#include "rive_preview/runtime_stream/runtime_header_tools.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::bridge::deep_inspect {

namespace rp = quorlin::rive_preview;

// Complete embedded resource blocks that lie inside the file.
struct ResourceTallies {
    std::uint64_t resourceBlocks = 0;
    std::uint64_t imageAssets = 0;
    std::uint64_t pngImages = 0;
    std::uint64_t webpImages = 0;
    std::uint64_t svgAssets = 0;
    std::uint64_t embeddedBytes = 0;
};

// The nine counts the report prints and sums into coveredRecordCount.
struct Counters {
    std::uint64_t mesh = 0;
    std::uint64_t vertices = 0;
    std::uint64_t skin = 0;
    std::uint64_t tendon = 0;
    std::uint64_t weight = 0;
    std::uint64_t animations = 0;
    std::uint64_t keyedObjects = 0;
    std::uint64_t keyedProperties = 0;
    std::uint64_t keyFrames = 0;

    std::uint64_t total() const {
        return mesh + vertices + skin + tendon + weight + animations + keyedObjects + keyedProperties + keyFrames;
    }
};

// Record type-key tallies of the parsed stream that the counts build on.
struct RecordTallies {
    std::uint64_t linearAnimations = 0;
    std::uint64_t keyedObjects = 0;
    std::uint64_t keyedProperties = 0;
    std::uint64_t keyFrames = 0;
    std::uint64_t skins = 0;
    std::uint64_t tendons = 0;
    std::uint64_t weights = 0;
    std::uint64_t meshes = 0;
    std::uint64_t vertices = 0;
};

inline constexpr const char* kFileKindUnknown = "Unknown";
inline constexpr const char* kFileKindRive = "Rive";
inline constexpr const char* kFileKindRev = "Rev";

// Everything one deep inspection of one file finds; made per call, never kept.
struct DeepInspectRun {
    std::string fileKind = kFileKindUnknown;
    std::string profile = "UNKNOWN/0.0/body=0";
    rp::RuntimeHeaderInfo header;
    std::vector<rp::RuntimeRecord> records;
    ResourceTallies resources;
    std::uint64_t meshNameAnchors = 0;
    std::uint64_t skeletonNameAnchors = 0;
    rp::RevWeightProbeSummary weight;
    rp::RevKeyFrameProbeSummary keyframes;
    rp::RevSignalProbeSummary signals;
    RecordTallies tallies;
    Counters counters;
    rp::Diagnostics diagnostics;

    bool isRev() const { return fileKind == kFileKindRev; }
};

} // namespace kelvara::bridge::deep_inspect
