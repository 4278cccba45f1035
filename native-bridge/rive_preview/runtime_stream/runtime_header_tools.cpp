/*
 * Reads and writes the header that precedes the record body. The first four bytes choose the
 * reader: RIVE leads to versions, file id, a zero-terminated key list and packed field types, and
 * anything else to versions, file id and a length-prefixed marker. Both readers advance one
 * ByteReader, so fields must be read in stream order, and its final offset becomes the body
 * offset. The writer produces only the RIVE form, in the layout its reader expects.
 */
#include "rive_preview/runtime_stream/runtime_header_tools.hpp"

#include "rive_preview/core/byte_reader.hpp"
#include "rive_preview/core/byte_writer.hpp"
#include "rive_preview/core/var_uint.hpp"

namespace quorlin::rive_preview {

namespace {

bool startsWithRiveMagic(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 4 && bytes[0] == 'R' && bytes[1] == 'I' && bytes[2] == 'V' && bytes[3] == 'E';
}

// Writes seven bits per byte, lowest group first, with the high bit set while more follow. 300
// becomes 0xAC 0x02, and 0 still takes one byte because the test comes last.
void writeVarUint(ByteWriter& writer, std::uint64_t value) {
    do {
        std::uint8_t byte = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value != 0) {
            byte |= 0x80;
        }
        writer.writeU8(byte);
    } while (value != 0);
}

void readRuntimeHeader(ByteReader& reader, RuntimeHeaderInfo& info, Diagnostics& diagnostics) {
    info.isRive = true;
    reader.seek(4);
    if (!VarUint::read(reader, info.majorVersion) || !VarUint::read(reader, info.minorVersion) ||
        !VarUint::read(reader, info.fileId)) {
        diagnostics.error("runtime_header_tools.bad_rive_header", "failed to read RIVE runtime header version/file id");
        return;
    }
    while (reader.remaining() > 0) {
        std::uint64_t key = 0;
        if (!VarUint::read(reader, key)) {
            diagnostics.error("runtime_header_tools.bad_property_toc", "failed to read RIVE runtime property ToC keys");
            return;
        }
        // Zero ends the list and is not stored as a key.
        if (key == 0) {
            break;
        }
        info.tocKeys.push_back(key);
    }
    // Four 2-bit types per little-endian word, lowest bits first.
    unsigned bit = 8;
    std::uint32_t word = 0;
    for (std::uint64_t key : info.tocKeys) {
        // Starting at 8 makes the first key load a word, and each fifth key after it loads the
        // next. An empty list reads no word.
        if (bit == 8) {
            if (!reader.readU32Le(word)) {
                diagnostics.error("runtime_header_tools.bad_property_toc",
                                  "failed to read RIVE runtime property ToC field types");
                return;
            }
            bit = 0;
        }
        // With a word of 0x1B, four keys in turn get types 3, 2, 1 and 0.
        info.fieldTypes[key] = static_cast<RuntimeFieldType>((word >> bit) & 3u);
        bit += 2;
    }
    // Reached only on success; after a failed read these two fields keep their initial values.
    info.headerSize = reader.offset();
    info.bodyOffset = reader.offset();
}

void readRevLikeHeader(ByteReader& reader, RuntimeHeaderInfo& info, Diagnostics& diagnostics) {
    if (!VarUint::read(reader, info.majorVersion) || !VarUint::read(reader, info.minorVersion) ||
        !VarUint::read(reader, info.fileId) || !VarUint::read(reader, info.markerLength)) {
        diagnostics.error("runtime_header_tools.bad_rev_like_header",
                          "failed to read rev-like header version/file id/marker length");
        return;
    }
    std::vector<std::uint8_t> marker;
    if (!reader.readBytes(info.markerLength, marker)) {
        diagnostics.error("runtime_header_tools.bad_rev_like_header", "failed to read rev-like ART marker payload");
        return;
    }
    info.marker.assign(marker.begin(), marker.end());
    // Another marker is no error: the flag is false, but the marker and offsets are still filled
    // in.
    info.isRevLikeArt = info.marker.size() >= 3 && info.marker.compare(0, 3, "ART") == 0;
    info.headerSize = reader.offset();
    info.bodyOffset = reader.offset();
}

} // namespace

// After a failure the returned info holds just the fields read so far, so callers must consult the
// diagnostics.
RuntimeHeaderInfo RuntimeHeaderTools::readHeader(const std::vector<std::uint8_t>& bytes,
                                                 Diagnostics& diagnostics) const {
    RuntimeHeaderInfo info;
    ByteReader reader(bytes, &diagnostics);
    if (startsWithRiveMagic(bytes)) {
        readRuntimeHeader(reader, info, diagnostics);
    } else {
        readRevLikeHeader(reader, info, diagnostics);
    }
    return info;
}

std::vector<std::uint8_t> RuntimeHeaderTools::writeRiveHeader(
    std::uint64_t majorVersion, std::uint64_t minorVersion, std::uint64_t fileId,
    const std::vector<std::uint64_t>& tocKeys, const std::map<std::uint64_t, RuntimeFieldType>& fieldTypes,
    Diagnostics& diagnostics) const {
    ByteWriter writer;
    writer.writeBytes({'R', 'I', 'V', 'E'});
    writeVarUint(writer, majorVersion);
    writeVarUint(writer, minorVersion);
    writeVarUint(writer, fileId);
    // A key without a type abandons the whole header and returns an empty vector, not a partial
    // one.
    for (std::uint64_t key : tocKeys) {
        if (fieldTypes.find(key) == fieldTypes.end()) {
            diagnostics.error("runtime_header_tools.missing_toc_type",
                              "property ToC key has no field type: " + std::to_string(key));
            return {};
        }
        writeVarUint(writer, key);
    }
    writer.writeU8(0);
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < tocKeys.size(); ++i) {
        const auto type = static_cast<std::uint32_t>(fieldTypes.at(tocKeys[i])) & 3u;
        // Types 1, 2 and 3 pack to 1 + 8 + 48 = 57.
        word |= type << (2 * (i % 4));
        // Flushes after four types or at the last key, so five keys give two words.
        if (i % 4 == 3 || i + 1 == tocKeys.size()) {
            writer.writeU32Le(word);
            word = 0;
        }
    }
    return writer.bytes();
}

} // namespace quorlin::rive_preview
