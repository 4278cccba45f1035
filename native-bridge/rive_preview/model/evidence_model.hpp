/*
 * Collects what was found in a source file as plain data. Resources, artboards and animations each
 * have a list of names and a list of detailed records, and a finding may enter by name alone or
 * with its record. The names are therefore the fuller list, as long as additions go through the
 * methods.
 */
#pragma once

#include "rive_preview/model/preview_types.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

struct ResourceEvidence {
    std::string name;
    std::string kind;        // empty when unknown
    std::uint64_t size = 0;  // 0 when unknown
    EvidenceLevel evidenceLevel = EvidenceLevel::probeOnly;
};

struct ArtboardEvidence {
    std::string name;
    std::uint64_t reserved = 0;
    EvidenceLevel evidenceLevel = EvidenceLevel::probeOnly;
};

struct AnimationEvidence {
    std::string name;
    std::uint64_t reserved = 0;
    EvidenceLevel evidenceLevel = EvidenceLevel::probeOnly;
};

// What was learnt from one source file. The evidence adders also append the
// record's name to the matching name list.
struct EvidenceModel {
    std::string sourcePath;
    FileKind fileKind = FileKind::unknown;
    // Not parallel to resourceEvidence: after addResource("a") and a record named "b", "b" is at
    // index 1 here but at index 0 there. The artboard and animation lists behave alike.
    std::vector<std::string> resources;
    std::vector<std::string> artboards;
    std::vector<std::string> animations;
    std::vector<std::string> diagnostics; // free-text notes
    std::vector<ResourceEvidence> resourceEvidence;
    std::vector<ArtboardEvidence> artboardEvidence;
    std::vector<AnimationEvidence> animationEvidence;

    void addResource(std::string name) { resources.push_back(std::move(name)); }
    void addArtboard(std::string name) { artboards.push_back(std::move(name)); }
    void addAnimation(std::string name) { animations.push_back(std::move(name)); }
    void addDiagnostic(std::string text) { diagnostics.push_back(std::move(text)); }
    void addResourceEvidence(ResourceEvidence record);
    void addArtboardEvidence(ArtboardEvidence record);
    void addAnimationEvidence(AnimationEvidence record);

    // Tests the name list, so it holds for findings with and without a record.
    bool hasResources() const { return !resources.empty(); }
    bool hasArtboards() const { return !artboards.empty(); }
    bool hasAnimations() const { return !animations.empty(); }
};

} // namespace quorlin::rive_preview
