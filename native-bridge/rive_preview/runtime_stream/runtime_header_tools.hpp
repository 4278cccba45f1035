#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Raw 2-bit field type of a property ToC entry: 0 uint, 1 string, 2 double, 3 colour.
enum class RuntimeFieldType : std::uint8_t {
    uint = 0,
    string = 1,
    double_ = 2,
    color = 3,
};

// Either a runtime header ("RIVE", versions, file id, property ToC) or a
// rev-like header (versions, file id, length-prefixed marker).
struct RuntimeHeaderInfo {
    bool isRive = false;
    bool isRevLikeArt = false;
    std::uint64_t majorVersion = 0;
    std::uint64_t minorVersion = 0;
    std::uint64_t fileId = 0;
    std::uint64_t markerLength = 0;
    std::string marker;
    std::uint64_t headerSize = 0; // set only when the whole header was read
    std::uint64_t bodyOffset = 0; // same as headerSize; the field callers read
    std::vector<std::uint64_t> tocKeys;
    std::map<std::uint64_t, RuntimeFieldType> fieldTypes;
};

class RuntimeHeaderTools {
public:
    // Never throws; failures are reported and leave the fields read so far.
    RuntimeHeaderInfo readHeader(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;

    // Empty on failure (a ToC key without a field type).
    std::vector<std::uint8_t> writeRiveHeader(std::uint64_t majorVersion, std::uint64_t minorVersion,
                                              std::uint64_t fileId, const std::vector<std::uint64_t>& tocKeys,
                                              const std::map<std::uint64_t, RuntimeFieldType>& fieldTypes,
                                              Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
