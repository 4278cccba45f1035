/*
 * Classifies a file from its header bytes and turns the result into a report section. readHeader
 * lets RuntimeHeaderTools parse the bytes, then derives the kind, a profile string and a hex dump
 * from the returned info. buildSection works from the filled RevHeader alone, so it needs no
 * access to the bytes and only has to run after readHeader.
 */
#include "rive_preview/rev/rev_header_reader.hpp"

#include "rive_preview/runtime_stream/runtime_header_tools.hpp"

#include <algorithm>

namespace quorlin::rive_preview {

namespace {

constexpr std::size_t kHeaderDumpBytes = 32;

// Two lowercase digits per byte, high nibble first: 0xA7 becomes "a7". A size of zero gives an
// empty string without touching the pointer, which may be null for an empty vector.
std::string toHex(const std::uint8_t* data, std::size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex.push_back(kDigits[data[i] >> 4]);
        hex.push_back(kDigits[data[i] & 0x0F]);
    }
    return hex;
}

std::string version(const RuntimeHeaderInfo& info) {
    return std::to_string(info.majorVersion) + "." + std::to_string(info.minorVersion);
}

bool startsWithArt(const std::string& marker) { return marker.size() >= 3 && marker.compare(0, 3, "ART") == 0; }

} // namespace

// The profile and the kind both test isRive before isRevLikeArt, so they agree even if both flags
// are set. With version 7.0 and body offset 12, a runtime file gets "RIVE/7.0/body=12" and a
// rev-like one "REV-ART/7.0/marker=ART/body=12".
RevHeader RevHeaderReader::readHeader(const std::vector<std::uint8_t>& bytes, Diagnostics& diagnostics) const {
    RevHeader header;
    header.headerBytes = toHex(bytes.data(), std::min(bytes.size(), kHeaderDumpBytes));

    const RuntimeHeaderInfo info = RuntimeHeaderTools().readHeader(bytes, diagnostics);
    header.bodyOffset = info.bodyOffset;
    if (info.isRive) {
        header.formatProfile = "RIVE/" + version(info);
    } else if (info.isRevLikeArt) {
        header.formatProfile = "REV-ART/" + version(info) + "/marker=ART";
    } else {
        header.formatProfile = "UNKNOWN/" + version(info);
    }
    header.formatProfile += "/body=" + std::to_string(info.bodyOffset);

    header.major = info.majorVersion;
    header.minor = info.minorVersion;
    header.fileId = info.fileId;
    // A runtime file counts as one even when the rest of its header is broken.
    if (info.isRive) {
        // Returning here leaves markerLength at 0 and marker empty, which makes buildSection omit
        // the marker fields.
        header.fileKind = FileKind::riv;
        return header;
    }
    header.markerLength = info.markerLength;
    header.marker = info.marker;
    if (info.isRevLikeArt) {
        header.fileKind = FileKind::rev;
    } else {
        header.fileKind = FileKind::unknown;
        header.warnings.push_back("expected ART marker in rev-like header");
    }
    return header;
}

RevSection RevHeaderReader::buildSection(const RevHeader& header) const {
    RevSection section;
    section.name = "header";
    section.title = "confirmedHeader";
    section.level = EvidenceLevel::verified;
    section.attributes["source"] = "RevHeaderReader";
    section.attributes["fileKind"] = toString(header.fileKind);
    section.attributes["headerBytes"] = header.headerBytes;
    section.attributes["formatProfile"] = header.formatProfile;

    auto addField = [&section](const char* name, std::string value) {
        RevFieldCandidate field;
        field.name = name;
        field.value = std::move(value);
        field.level = EvidenceLevel::verified;
        section.fields.push_back(std::move(field));
    };
    addField("major", std::to_string(header.major));
    addField("minor", std::to_string(header.minor));
    addField("fileId", std::to_string(header.fileId));
    addField("bodyOffset", std::to_string(header.bodyOffset));
    addField("formatProfile", header.formatProfile);
    // A rev file lists its marker fields in any case, an unknown file only when some marker text
    // was read.
    if (header.fileKind == FileKind::rev || !header.marker.empty()) {
        addField("markerLength", std::to_string(header.markerLength));
        // The shown text is cut to "ART" while markerHex keeps the whole marker: "ART1" appears as
        // "ART" with hex "41525431".
        addField("marker", startsWithArt(header.marker) ? std::string("ART") : header.marker);
        addField("markerHex", toHex(reinterpret_cast<const std::uint8_t*>(header.marker.data()),
                                    header.marker.size()));
    }
    return section;
}

} // namespace quorlin::rive_preview
