#pragma once

#include <cstdint>
#include <string>

namespace quorlin::rive_preview {

// What a source file was recognised as.
enum class FileKind : std::uint32_t {
    unknown = 0,
    rev = 1,
    riv = 2,
    template_ = 3, // "template" is a keyword
};

// Grade of a finding, strongest first.
enum class EvidenceLevel : std::uint32_t {
    verified = 0,
    inferred = 1,
    probeOnly = 2,
};

enum class CapabilityStatus : std::uint32_t {
    supported = 0,
    partial = 1,
    unsupported = 2,
};

enum class FallbackMode : std::uint32_t {
    none = 0,
    skip = 1,
    staticOnly = 2,
    skeletonOnly = 3,
    noPreview = 4,
};

// Identifier spaces of the objects an IdMap relates.
enum class ObjectIdSpace : std::uint32_t {
    unknown = 0,
    source = 1,
    template_ = 2,
    output = 3,
};

// Text forms are the enumerator names ("template" for template_); a value
// outside an enumeration prints as its weakest text.
std::string toString(FileKind kind);           // otherwise "unknown"
std::string toString(EvidenceLevel level);     // otherwise "probeOnly"
std::string toString(CapabilityStatus status); // otherwise "unsupported"
std::string toString(FallbackMode mode);       // otherwise "noPreview"
std::string toString(ObjectIdSpace space);     // otherwise "unknown"

} // namespace quorlin::rive_preview
