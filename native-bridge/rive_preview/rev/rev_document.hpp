#pragma once

#include "rive_preview/model/evidence_model.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Named values of a section or an item; keys iterate byte-wise ascending and
// numbers are stored as plain unsigned decimal text.
using RevAttributes = std::map<std::string, std::string>;

// One item of an evidence section.
struct RevFieldCandidate {
    std::string name;
    std::uint64_t propertyKey = 0;
    std::uint64_t offset = 0;
    std::string value;
    EvidenceLevel level = EvidenceLevel::probeOnly;
    RevAttributes attributes;
};

// One named evidence block contributed by a reader.
struct RevSection {
    std::string name;
    std::string title;
    std::uint64_t startOffset = 0;
    std::uint64_t endOffset = 0;
    EvidenceLevel level = EvidenceLevel::probeOnly;
    std::vector<RevFieldCandidate> fields;
    RevAttributes attributes;
};

// A revision file read into evidence sections, in reading order.
struct RevDocument {
    std::string path;
    FileKind fileKind = FileKind::unknown;
    std::uint64_t fileSize = 0;
    std::vector<RevSection> sections;
};

} // namespace quorlin::rive_preview
