#pragma once

#include "rive_preview/model/capability.hpp"
#include "rive_preview/model/id_map.hpp"
#include "rive_preview/model/preview_request.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// The write phases the planner puts into a plan and the writer runs, in that order.
inline constexpr const char* kRuntimeStreamPhase = "write-runtime-stream";
inline constexpr const char* kCopyTemplatePhase = "copy-template";
inline constexpr const char* kVisualsPhase = "write-visuals";
inline constexpr const char* kAssetsPhase = "write-assets";

// What the planner decided before anything is written.
struct PreviewPlan {
    std::string sourcePath;
    std::string templatePath;
    std::string outputPath;
    std::string resourceSourcePath;
    std::string rawfilePath;
    std::string reportPath;
    std::string classificationCode;
    std::string classificationStatus;
    std::string classificationReason;
    std::string expectedTemplateSha256;
    std::int32_t expectedResourceCount = -1;
    std::vector<std::string> writePhases; // in execution order
    std::vector<CapabilityResult> capabilities;
    IdMap idMap;
    bool allowWrite = false;

    void addWritePhase(std::string phase) { writePhases.push_back(std::move(phase)); }
    void addCapability(CapabilityResult capability) { capabilities.push_back(std::move(capability)); }
    // First capability of exactly that name; valid until the next addCapability.
    const CapabilityResult* findCapability(const std::string& name) const;
    bool hasCapability(const std::string& name) const { return findCapability(name) != nullptr; }
    bool canWriteCapability(const std::string& name) const;
    bool hasWritePhase(const std::string& name) const;
};

} // namespace quorlin::rive_preview
