/*
 * Runs the specialised readers over one byte buffer and gathers their sections into a document,
 * then condenses that document into evidence. The resource blocks come early because both string
 * scans and the region builders take them as input. Strings lead to focus regions, and regions
 * plus strings lead to the skeleton and animation sections. readEvidence does no scanning of its
 * own: it picks sections by name and reads their fields and attributes as text, so it depends on
 * the names and formats the section builders write.
 */
#include "rive_preview/rev/rev_reader.hpp"

#include "rive_preview/core/logger.hpp"
#include "rive_preview/rev/rev_focus_region_reader.hpp"
#include "rive_preview/rev/rev_header_reader.hpp"
#include "rive_preview/rev/rev_resource_reader.hpp"
#include "rive_preview/rev/rev_semantic_candidate_reader.hpp"
#include "rive_preview/rev/rev_string_reader.hpp"

#include <cstdint>
#include <vector>

namespace quorlin::rive_preview {

namespace {

constexpr std::uint64_t kAsciiMinLength = 4;
constexpr std::uint64_t kAsciiMaxCount = 500;
constexpr std::uint64_t kCandidateMaxCount = 5000;
// Higher than the cap of the general scan; it applies to the second scan in readDocument, which
// feeds the skeleton and animation regions.
constexpr std::uint64_t kSignalCandidateMaxCount = 12000;
constexpr std::uint64_t kCandidateMaxLength = 160;
constexpr std::uint64_t kWindowBefore = 192;
constexpr std::uint64_t kWindowAfter = 384;
constexpr std::uint64_t kMergeGap = 64;

// Looks up without inserting. Null means the key is absent, which callers can tell from a present
// but empty value. The pointer refers into the map and lasts only as long as that entry.
const std::string* attribute(const RevAttributes& attributes, const char* key) {
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
}

} // namespace

RevDocument RevReader::readDocument(const std::string& path, Diagnostics& diagnostics) const {
    return readDocument(InputFile::read(path), diagnostics);
}

RevDocument RevReader::readDocument(const InputFile& input, Diagnostics& diagnostics) const {
    const std::string& path = input.path;
    // These class lists match the expected classes in RevSemanticCandidateReader. Change both
    // together, or regions will be built around anchors that the semantic sections do not accept
    // as related names.
    static const std::vector<std::string> skeletonClasses = {"boneName", "skeletonPartName"};
    static const std::vector<std::string> animationClasses = {"animationName", "animationOrStateName"};

    Logger::debug("RevReader", "readDocument", "readDocument: " + path);
    RevDocument document;
    document.path = path;
    document.fileKind = FileKind::unknown;

    // Must come before the bytes are used. On failure the document keeps its path and the unknown
    // kind, and readEvidence then finds no sections to go through.
    if (!input.require(diagnostics)) {
        return document;
    }
    const std::vector<std::uint8_t>& bytes = input.bytes();
    document.fileSize = bytes.size();

    const RevHeaderReader headerReader;
    const RevHeader header = headerReader.readHeader(bytes, diagnostics);
    document.fileKind = header.fileKind;
    document.sections.push_back(headerReader.buildSection(header));

    const RevResourceReader resourceReader;
    const std::vector<RevResourceBlock> blocks = resourceReader.scanResources(bytes, diagnostics);
    document.sections.push_back(resourceReader.buildSection(blocks));

    const RevStringReader stringReader;
    document.sections.push_back(
        stringReader.buildAsciiSection(stringReader.scanAsciiStrings(bytes, kAsciiMinLength, kAsciiMaxCount)));

    // This result becomes the candidate section and feeds the general focus regions.
    const std::vector<RevStringCandidate> candidates = stringReader.scanLengthPrefixedStrings(
        bytes, blocks, kCandidateMaxCount, kCandidateMaxLength, true, false, diagnostics);
    document.sections.push_back(stringReader.buildCandidateSection(candidates));

    const RevFocusRegionReader regionReader;
    document.sections.push_back(regionReader.buildSection(regionReader.buildFocusRegions(
        candidates, blocks, document.fileSize, kWindowBefore, kWindowAfter, kMergeGap)));

    // A second pass over the same bytes, differing from the first in its last flag and its higher
    // cap. The list gets no section of its own; it reaches the document through the regions and
    // semantic sections built from it.
    const std::vector<RevStringCandidate> signals = stringReader.scanLengthPrefixedStrings(
        bytes, blocks, kSignalCandidateMaxCount, kCandidateMaxLength, true, true, diagnostics);
    const std::vector<RevFocusRegion> skeletonRegions = regionReader.buildFocusRegionsForClassifications(
        signals, blocks, skeletonClasses, document.fileSize, kWindowBefore, kWindowAfter, kMergeGap);
    const std::vector<RevFocusRegion> animationRegions = regionReader.buildFocusRegionsForClassifications(
        signals, blocks, animationClasses, document.fileSize, kWindowBefore, kWindowAfter, kMergeGap);

    const RevSemanticCandidateReader semanticReader;
    // The returned vector is a temporary that lives until the loop ends, so its sections can be
    // moved out instead of copied.
    for (RevSection& section : semanticReader.buildSkeletonSections(skeletonRegions, signals)) {
        document.sections.push_back(std::move(section));
    }
    for (RevSection& section : semanticReader.buildAnimationSections(animationRegions, signals)) {
        document.sections.push_back(std::move(section));
    }
    return document;
}

EvidenceModel RevReader::readEvidence(const std::string& path, Diagnostics& diagnostics) const {
    return readEvidence(InputFile::read(path), diagnostics);
}

EvidenceModel RevReader::readEvidence(const InputFile& input, Diagnostics& diagnostics) const {
    const RevDocument document = readDocument(input, diagnostics);
    EvidenceModel model;
    model.sourcePath = input.path;
    model.fileKind = document.fileKind;
    // Sections with other names are passed over. The semantic ones, named "skeleton-candidate-" or
    // "animation-candidate-" plus an index, therefore add no evidence.
    for (const RevSection& section : document.sections) {
        if (section.name == "length-prefixed-strings") {
            for (const RevFieldCandidate& field : section.fields) {
                const std::string* tier = attribute(field.attributes, "candidateTier");
                const std::string* classification = attribute(field.attributes, "classification");
                // The null tests must stay first, since the later ones dereference both pointers.
                // A field counts only with the tier "signal" and one of the two animation classes.
                if (tier == nullptr || classification == nullptr || *tier != "signal" ||
                    (*classification != "animationOrStateName" && *classification != "animationName")) {
                    continue;
                }
                model.addAnimationEvidence({field.value, 0, field.level});
            }
        } else if (section.name == "resources") {
            for (const RevFieldCandidate& field : section.fields) {
                const std::string* kind = attribute(field.attributes, "kind");
                // The resource section writes an empty size for an incomplete block, such as a PNG
                // whose chunk walk ran out of input. That counts as zero below, just like an
                // absent attribute.
                const std::string* size = attribute(field.attributes, "size");
                // Written in decimal by the resource section; foreign text
                // raises the standard conversion's error, as documented.
                const std::uint64_t bytesDeclared =
                    size != nullptr && !size->empty() ? std::stoull(*size) : 0;
                model.addResourceEvidence({field.value, kind != nullptr ? *kind : std::string(), bytesDeclared,
                                           field.level});
            }
        }
    }
    return model;
}

} // namespace quorlin::rive_preview
