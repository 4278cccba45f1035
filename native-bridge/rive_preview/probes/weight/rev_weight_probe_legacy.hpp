#pragma once

#include "rive_preview/probes/weight/rev_weight_probe_objects.hpp"
#include "rive_preview/probes/weight/rev_weight_probe_summary.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Legacy component geometry objects: a strict header, field chain and
// "Component" name field with Weight fields next to an x/y or u/v key pair.
namespace quorlin::rive_preview::weight_probe {

struct LegacyComponentGeometryObjectScan {
    std::uint64_t acceptedObjects = 0;
    std::uint64_t referencedObjects = 0;
    std::uint64_t noRefObjects = 0;
    std::uint64_t pathRefObjects = 0;
    std::uint64_t componentRefObjects = 0;
    std::uint64_t mixedRefObjects = 0;
    std::uint64_t parentIds = 0;
    std::uint64_t resolvedParents = 0;
    std::uint64_t fieldRefs = 0;
    std::uint64_t resolvedFieldRefs = 0;
    std::uint64_t pathFieldRefs = 0;
    std::uint64_t componentFieldRefs = 0;
    std::map<std::uint16_t, std::uint64_t> fieldRefKeys;
    std::map<std::pair<std::uint32_t, std::string>, std::uint64_t> objectTypes;
    std::map<std::pair<std::uint32_t, std::string>, std::uint64_t> parentTypes;
    std::map<std::pair<std::uint32_t, std::string>, std::uint64_t> fieldRefTypes;
    std::map<std::string, std::uint64_t> objectSignatures;
    std::map<std::string, std::uint64_t> referencedObjectSignatures;
    std::map<std::string, std::uint64_t> noRefObjectSignatures;
    std::vector<RevParentObjectEvidence> parentSample;
    std::vector<RevParentObjectEvidence> fieldRefSample;
    std::vector<std::string> objectSample;
    std::vector<std::string> referencedObjectSample;
    std::vector<std::string> noRefObjectSample;
};

// `index` answers the object lookups (the same answers as a fresh search).
LegacyComponentGeometryObjectScan scanLegacyComponentGeometryObjects(const Bytes& bytes, RevObjectIndex& index);

void copyLegacyGeometryScan(const LegacyComponentGeometryObjectScan& scan, RevWeightProbeSummary& summary);

} // namespace quorlin::rive_preview::weight_probe
