/*
 * Chooses the parser by the first four bytes: the letters RIVE select the runtime parser, and
 * other input, even when shorter than four bytes, goes to the rev-like ART parser.
 */
#include "rive_preview/pipeline/source_record_probe.hpp"

#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include <cstdint>

namespace quorlin::rive_preview {

std::vector<RuntimeRecord> readSourceRecords(const InputFile& source, Diagnostics& diagnostics) {
    if (!source.require(diagnostics)) {
        return {};
    }
    const std::vector<std::uint8_t>& bytes = source.bytes();
    const RuntimeRecordParser parser;
    // The size test must precede the four index reads.
    if (bytes.size() >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'V' && bytes[3] == 'E') {
        return parser.parse(bytes, diagnostics);
    }
    return parser.parseRevLikeArtStream(bytes, diagnostics).records;
}

} // namespace quorlin::rive_preview
