#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_objects.hpp"

#include <cstdint>
#include <vector>

// Compact Component shells: 2D 06 id [parent] 04 09 "Component" weight fields.
namespace quorlin::rive_preview::weight_probe {

struct RevComponentShellObjectEvidence {
    std::uint64_t id = 0;
    std::uint64_t offset = 0;
    std::uint64_t parentId = 0;
    bool hasParent = false;
    bool hasWeightFields = false;
    bool hasValues = false;
    bool hasIndices = false;
    std::uint64_t values = 255;
    std::uint64_t indices = 1;
    std::uint64_t influenceSlots = 0;
    RevParentObjectEvidence parent;
    bool parentResolved = false;
    RevParentObjectEvidence typedParent;
    bool typedParentUnique = false;
};

struct RevComponentShellScan {
    std::vector<RevComponentShellObjectEvidence> objects;       // ascending offset
    std::vector<RevComponentShellObjectEvidence> weightObjects; // those with weight fields
};

// `index` answers the parent and typed-parent lookups of the shells.
RevComponentShellScan scanRevComponentShellWeightObjects(const Bytes& bytes, RevObjectIndex& index);

} // namespace quorlin::rive_preview::weight_probe
