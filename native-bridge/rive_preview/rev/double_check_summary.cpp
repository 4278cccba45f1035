/*
 * Reads a document through RevReader, condenses its sections into counts and a list of resources,
 * and writes that summary as JSON. build picks sections out by name for the field counts and by
 * title for the region counts. toJson works from the finished summary alone, so it needs neither
 * the document nor the diagnostics.
 */
#include "rive_preview/rev/double_check_summary.hpp"

#include "rive_preview/core/json_stream.hpp"
#include "rive_preview/rev/rev_reader.hpp"


namespace quorlin::rive_preview {

namespace {

// The pointer refers into the map, so it is valid only while the attributes live. Null means the
// key is missing; a present but empty value gives a non-null pointer.
const std::string* attribute(const RevAttributes& attributes, const char* key) {
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
}

// Plain unsigned decimal; anything else (sign, blank, overflow) counts as 0
// rather than throwing out of the summary.
std::uint64_t parseDecimal(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Checked before multiplying, since unsigned overflow would wrap silently. At value
        // 1844674407370955161 a digit 5 passes and gives UINT64_MAX, while a digit 6 lowers the
        // limit to 1844674407370955160 and returns 0.
        if (value > (UINT64_MAX - digit) / 10) {
            return 0;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::vector<DoubleCheckResourceSummary> summariseResources(const RevSection& section) {
    std::vector<DoubleCheckResourceSummary> summaries;
    for (std::size_t i = 0; i < section.fields.size(); ++i) {
        const RevFieldCandidate& field = section.fields[i];
        DoubleCheckResourceSummary summary;
        summary.index = i;
        summary.offset = field.offset;
        const std::string* kind = attribute(field.attributes, "kind");
        // Only a missing attribute falls back to the field's value; an empty "kind" is kept as it
        // is.
        summary.kind = kind != nullptr ? *kind : field.value;
        const std::string* size = attribute(field.attributes, "size");
        summary.size = size != nullptr ? parseDecimal(*size) : 0;
        const std::string* detail = attribute(field.attributes, "detail");
        summary.detail = detail != nullptr ? *detail : std::string();
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

} // namespace

DoubleCheckSummary DoubleCheckSummaryBuilder::build(const std::string& path, Diagnostics& diagnostics) const {
    const RevDocument document = RevReader().readDocument(path, diagnostics);
    DoubleCheckSummary summary;
    summary.file = path;
    summary.fileKind = toString(document.fileKind);
    summary.size = document.fileSize;
    summary.sectionCount = document.sections.size();
    for (const RevSection& section : document.sections) {
        const std::uint64_t count = section.fields.size();
        // These branches assign and do not add, so if a name occurs twice, the later section
        // replaces the earlier count and, for resources, the list too.
        if (section.name == "resources") {
            summary.resources = count;
            summary.resourceSummaries = summariseResources(section);
        } else if (section.name == "strings") {
            summary.asciiStrings = count;
        } else if (section.name == "length-prefixed-strings") {
            summary.lengthPrefixedCandidates = count;
        } else if (section.name == "focus-regions") {
            summary.focusRegions = count;
        }
        // Titles are tested apart from names, so one section can feed a field count above and a
        // region counter here. These counters count sections, not fields.
        if (section.title == "skeletonCandidateRegion") {
            ++summary.skeletonSections;
        }
        if (section.title == "animationCandidateRegion") {
            ++summary.animationSections;
        }
    }
    // Taken after the read, so that errors the reader reports are included.
    summary.diagnosticErrors = diagnostics.count(DiagnosticSeverity::error);
    return summary;
}

std::string DoubleCheckSummaryBuilder::toJson(const DoubleCheckSummary& summary) const {
    JsonStream json(NonFiniteNumber::null);
    json.beginObject().member("kind", "quorlin.rev_preview.double_check.summary");
    json.member("schemaVersion", "quorlin-rev-preview-double-check-summary-v1").member("source", "cpp");
    json.member("file", summary.file).key("summary").beginObject().member("fileKind", summary.fileKind);
    json.member("size", summary.size).member("sectionCount", summary.sectionCount);
    json.member("resources", summary.resources).member("asciiStrings", summary.asciiStrings);
    json.member("lengthPrefixedCandidates", summary.lengthPrefixedCandidates);
    json.member("focusRegions", summary.focusRegions).member("skeletonSections", summary.skeletonSections);
    json.member("animationSections", summary.animationSections);
    // endObject closes "summary" first, so this "resources" array lies at the top level and does
    // not clash with the "resources" count inside "summary".
    json.member("diagnosticErrors", summary.diagnosticErrors).endObject().key("resources").beginArray();
    for (const DoubleCheckResourceSummary& resource : summary.resourceSummaries) {
        json.beginObject().member("index", resource.index).member("offset", resource.offset);
        json.member("kind", resource.kind).member("size", resource.size).member("detail", resource.detail);
        json.endObject();
    }
    json.endArray().endObject();
    return json.take();
}

} // namespace quorlin::rive_preview
