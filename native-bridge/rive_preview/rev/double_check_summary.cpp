#include "rive_preview/rev/double_check_summary.hpp"

#include "rive_preview/model/json_writer.hpp"
#include "rive_preview/rev/rev_reader.hpp"

#include <sstream>

namespace quorlin::rive_preview {

namespace {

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
        summary.kind = kind != nullptr ? *kind : field.value;
        const std::string* size = attribute(field.attributes, "size");
        summary.size = size != nullptr ? parseDecimal(*size) : 0;
        const std::string* detail = attribute(field.attributes, "detail");
        summary.detail = detail != nullptr ? *detail : std::string();
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

void stringMember(std::ostringstream& out, const char* key, const std::string& value) {
    out << '"' << key << "\":\"" << escapeJson(value) << '"';
}

void numberMember(std::ostringstream& out, const char* key, std::uint64_t value) {
    out << '"' << key << "\":" << value;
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
        if (section.title == "skeletonCandidateRegion") {
            ++summary.skeletonSections;
        }
        if (section.title == "animationCandidateRegion") {
            ++summary.animationSections;
        }
    }
    summary.diagnosticErrors = diagnostics.count(DiagnosticSeverity::error);
    return summary;
}

std::string DoubleCheckSummaryBuilder::toJson(const DoubleCheckSummary& summary) const {
    std::ostringstream out;
    out << '{';
    stringMember(out, "kind", "quorlin.rev_preview.double_check.summary");
    out << ',';
    stringMember(out, "schemaVersion", "quorlin-rev-preview-double-check-summary-v1");
    out << ',';
    stringMember(out, "source", "cpp");
    out << ',';
    stringMember(out, "file", summary.file);
    out << ",\"summary\":{";
    stringMember(out, "fileKind", summary.fileKind);
    out << ',';
    numberMember(out, "size", summary.size);
    out << ',';
    numberMember(out, "sectionCount", summary.sectionCount);
    out << ',';
    numberMember(out, "resources", summary.resources);
    out << ',';
    numberMember(out, "asciiStrings", summary.asciiStrings);
    out << ',';
    numberMember(out, "lengthPrefixedCandidates", summary.lengthPrefixedCandidates);
    out << ',';
    numberMember(out, "focusRegions", summary.focusRegions);
    out << ',';
    numberMember(out, "skeletonSections", summary.skeletonSections);
    out << ',';
    numberMember(out, "animationSections", summary.animationSections);
    out << ',';
    numberMember(out, "diagnosticErrors", summary.diagnosticErrors);
    out << "},\"resources\":[";
    for (std::size_t i = 0; i < summary.resourceSummaries.size(); ++i) {
        const DoubleCheckResourceSummary& resource = summary.resourceSummaries[i];
        if (i != 0) {
            out << ',';
        }
        out << '{';
        numberMember(out, "index", resource.index);
        out << ',';
        numberMember(out, "offset", resource.offset);
        out << ',';
        stringMember(out, "kind", resource.kind);
        out << ',';
        numberMember(out, "size", resource.size);
        out << ',';
        stringMember(out, "detail", resource.detail);
        out << '}';
    }
    out << "]}";
    return out.str();
}

} // namespace quorlin::rive_preview
