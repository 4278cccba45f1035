#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

// Result of probing the record stream behind a rev-like "ART" header.
struct RuntimeParseResult {
    std::vector<RuntimeRecord> records; // offsets are positions in the probed file
    std::vector<RuntimeRecord> unresolvedRecords; // kept for callers; nothing fills it yet
    bool isRevLikeArt = false;
    bool succeeded = false; // at least one record and a clean parse
    std::uint64_t bodyOffset = 0;
    std::uint64_t unparsedBodyOffset = 0; // bodyOffset when a full probe found no record
};

// Reads the flat object record stream that follows a runtime header.
class RuntimeRecordParser {
public:
    // Whole file starting with "RIVE". A clean parse ends with the info
    // "runtime_record_parser.complete" and holds no error.
    std::vector<RuntimeRecord> parse(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;

    // Whole revision file: parses the body behind its rev-like "ART" header
    // with both field strategies and keeps the one that yields more records.
    RuntimeParseResult parseRevLikeArtStream(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
