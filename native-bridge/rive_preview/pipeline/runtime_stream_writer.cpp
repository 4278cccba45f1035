/*
 * Builds a Rive runtime stream from a rev-like ART source by joining a fresh header to the
 * source's own body bytes. The header info supplies the file id and the offset where the body
 * starts. The parsed records serve only to collect property keys and field types for the table of
 * contents; they are not written back. Everything is assembled in a local buffer and moved to the
 * caller after a trial import succeeds, so an early return leaves the caller's buffer as it was.
 */
#include "rive_preview/pipeline/runtime_stream_writer.hpp"

#include "rive_preview/runtime_stream/runtime_header_tools.hpp"
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorlin::rive_preview {

namespace {

constexpr std::uint64_t kMajorVersion = 7;
constexpr std::uint64_t kMinorVersion = 2;
// The runtime's ToC holds 16-bit property keys.
constexpr std::uint64_t kFirstOutOfRangeKey = 0x10000;

// Strings and raw bytes share one field type because both are stored with a length prefix. Every
// kind not named here falls to uint. The type matters to a reader that meets an unknown key, since
// it tells how to step over the value.
RuntimeFieldType fieldTypeOf(RuntimePropertyValueKind kind) {
    switch (kind) {
        case RuntimePropertyValueKind::double_:
            return RuntimeFieldType::double_;
        case RuntimePropertyValueKind::string:
        case RuntimePropertyValueKind::bytes:
            return RuntimeFieldType::string;
        case RuntimePropertyValueKind::color:
            return RuntimeFieldType::color;
        default:
            return RuntimeFieldType::uint;
    }
}

// Runs a real import with a factory that makes no drawable resources, so no graphics context is
// needed. Both the result code and the file pointer must agree before the bytes count as accepted.
bool runtimeAccepts(const std::vector<std::uint8_t>& bytes) {
    rive::NoOpFactory factory;
    rive::ImportResult result = rive::ImportResult::malformed;
    const rive::rcp<rive::File> file =
        rive::File::import(rive::Span<const std::uint8_t>(bytes.data(), bytes.size()), &factory, &result);
    return result == rive::ImportResult::success && file != nullptr;
}

} // namespace

bool RuntimeStreamWriter::writeRuntimeStream(const InputFile& input, std::vector<std::uint8_t>& written,
                                             Diagnostics& diagnostics) const {
    if (!input.require(diagnostics)) {
        return false;
    }
    const std::vector<std::uint8_t>& source = input.bytes();
    const RuntimeHeaderInfo header = RuntimeHeaderTools().readHeader(source, diagnostics);
    if (!header.isRevLikeArt) {
        diagnostics.error("runtime_stream_writer.not_rev_like_art", "source is not a rev-like ART runtime stream");
        return false;
    }
    const RuntimeParseResult parsed = RuntimeRecordParser().parseRevLikeArtStream(source, diagnostics);
    if (parsed.records.empty()) {
        diagnostics.error("runtime_stream_writer.no_runtime_records",
                          "rev-like ART stream did not yield runtime records");
        return false;
    }

    std::set<std::uint64_t> tocKeys;
    std::map<std::uint64_t, RuntimeFieldType> fieldTypes;
    std::uint64_t skippedOutOfRange = 0;
    for (const RuntimeRecord& record : parsed.records) {
        for (const auto& [key, value] : record.properties) {
            // Key 0xFFFF is kept and 0x10000 is skipped. The counter rises for each occurrence, so
            // one such key in three records adds three.
            if (key >= kFirstOutOfRangeKey) {
                ++skippedOutOfRange;
                continue;
            }
            tocKeys.insert(key);
            // When a key turns up with different value kinds, the last record read decides its
            // type.
            fieldTypes[key] = fieldTypeOf(value.kind);
        }
    }

    // The set hands over its keys without duplicates and in ascending order.
    std::vector<std::uint8_t> output =
        RuntimeHeaderTools().writeRiveHeader(kMajorVersion, kMinorVersion, header.fileId,
                                             std::vector<std::uint64_t>(tocKeys.begin(), tocKeys.end()), fieldTypes,
                                             diagnostics);
    // The header writer returns bytes and no status, so its failure has to be read from the
    // diagnostics.
    if (!diagnostics.ok()) {
        return false;
    }
    // A body offset at or past the end adds nothing, and the test keeps the iterator inside the
    // source.
    if (header.bodyOffset < source.size()) {
        output.insert(output.end(), source.begin() + static_cast<std::ptrdiff_t>(header.bodyOffset), source.end());
    }

    if (!runtimeAccepts(output)) {
        diagnostics.error("runtime_stream_writer.import_failed", "wrapped runtime stream failed Rive import preflight");
        return false;
    }
    written = std::move(output);
    diagnostics.info("runtime_stream_writer.wrapped",
                     "rev-like ART runtime stream wrapped as RIVE candidate: records=" +
                         std::to_string(parsed.records.size()) + " tocKeys=" + std::to_string(tocKeys.size()) +
                         " skippedOutOfRangeKeys=" + std::to_string(skippedOutOfRange) +
                         " bodyOffset=" + std::to_string(header.bodyOffset));
    return true;
}

} // namespace quorlin::rive_preview
