#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// One Weight inferred from a skinned Mesh vertex list or read from an explicit
// Weight object. Absent optionals print as -1 in the report.
struct RevWeightItemEvidence {
    std::uint64_t weightIndex = 0;
    std::optional<std::uint64_t> meshListIndex;
    std::optional<std::uint64_t> vertexIndex;
    std::optional<std::uint64_t> vertexOwnerId;
    std::optional<std::uint64_t> weightParentId;
    std::optional<std::uint64_t> meshOwnerId;
    std::optional<std::uint64_t> skinOwnerId;
    std::optional<std::uint64_t> shapeOwnerId;
    std::optional<std::uint64_t> boneSlotIndex;
    std::optional<std::uint64_t> packedWeightValues;
    std::optional<std::uint64_t> packedBoneIndices;
    std::uint64_t influenceSlots = 0;
    bool explicitWeight = false;
    std::vector<std::uint64_t> boneSlotIndices;
    std::vector<std::uint64_t> weightValues;
    std::optional<std::uint64_t> tendonGroupParentId;
    std::vector<std::uint64_t> resolvedBoneIds;
    std::vector<std::string> resolvedBoneNames;
    std::string resolvedBoneEvidence;
};

// One complete Mesh child list found in front of a "Mesh" name field.
struct RevCandidateMeshChildListEvidence {
    std::uint64_t listIndex = 0;
    std::uint64_t meshObjectId = 0;
    std::uint8_t meshEncodingDiscriminator = 0;
    bool meshKnown = false;
    std::uint64_t tag = 0;
    std::uint64_t entryCount = 0;
    std::uint64_t ownerId = 0;
    std::uint64_t ownerFlag = 0;
    bool ownerKnown = false;
    bool nestedOwner = false;
    std::uint8_t ownerType = 0;
    std::string ownerName;
    std::uint64_t ownerParentId = 0;
    bool ownerTypeKnown = false;
    bool ownerParentKnown = false;
    std::vector<std::uint64_t> entryOwnerIds;
    std::uint64_t entrySentinelCount = 0;
    std::uint64_t entryOwnerProbeCount = 0;
    std::uint64_t entryOwnerResolvedCount = 0;
    std::uint64_t entryOwnerLinkedCount = 0;
    std::uint64_t entryMeshBoundedCount = 0;
    std::uint64_t entryMeshLinkedCount = 0;
    std::uint64_t entryMeshChainProbeCount = 0;
    std::uint64_t entryMeshChainResolvedCount = 0;
    std::uint64_t entryMeshChainLinkedCount = 0;
    bool entryMeshChainLimitHit = false;
    std::uint64_t entryAnyMeshChainProbeCount = 0;
    std::uint64_t entryAnyMeshChainResolvedCount = 0;
    std::uint64_t entryAnyMeshChainLinkedCount = 0;
    bool entryAnyMeshChainLimitHit = false;
    std::vector<std::string> entryOwnerObjects;
};

// A Mesh child list found right behind a Mesh header of kind 0 or 1.
struct RevMeshChildListEvidence {
    std::uint64_t meshId = 0;
    std::uint64_t tag = 0;
    std::vector<std::uint64_t> entryIds;
};

// The Tendons of one parent in file order; bone slot k names entry k - 1.
struct RevTendonOrderGroupEvidence {
    std::uint64_t parentId = 0;
    std::vector<std::uint64_t> boneIds;
    std::vector<std::string> boneNames;
};

struct RevOwnerFlagHistogramEntry {
    std::uint64_t ownerFlag = 0;
    std::uint64_t listCount = 0;
    std::uint64_t itemCount = 0;
};

struct RevCandidateOwnerTagFlagHistogramEntry {
    std::uint64_t tag = 0;
    std::uint64_t ownerFlag = 0;
    std::uint64_t listCount = 0;
    std::uint64_t itemCount = 0;
};

struct RevMeshChildListTagHistogramEntry {
    std::uint64_t tag = 0;
    std::uint64_t listCount = 0;
    std::uint64_t itemCount = 0;
};

struct RevShapeOwnerChainHistogramEntry {
    std::uint8_t type = 0;
    std::string name;
    std::uint64_t count = 0;
};

struct RevWeightBoneSlotHistogramEntry {
    std::uint64_t boneSlotIndex = 0;
    std::uint64_t count = 0;
};

struct RevWeightIdHistogramEntry {
    std::uint64_t id = 0;
    std::uint64_t count = 0;
};

namespace weight_probe {

// Packed Weight words: byte i of `values` is the weight of slot i, byte i of
// `indices` its bone slot; a slot influences when its weight byte is not 0.
std::vector<std::uint64_t> packedWeightValues(std::uint64_t values);
std::vector<std::uint64_t> packedBoneSlotIndices(std::uint64_t values, std::uint64_t indices);
std::uint64_t countPackedWeightInfluenceSlots(std::uint64_t values, std::uint64_t indices,
                                              std::uint64_t& maxSlot);

} // namespace weight_probe

} // namespace quorlin::rive_preview
