/*
 * Turns focus regions into report sections that describe the names found in each region. The
 * skeleton and animation entry points differ only in labels and expected classes; both go through
 * buildSections. For each region it cuts the candidates down to those inside the byte window, lets
 * RevCandidateAnalysis audit, pattern-match and subdivide that subset, and writes the results as
 * fields and text attributes. Sections follow the order of the regions, and a region whose window
 * holds no candidates still gets one.
 */
#include "rive_preview/rev/rev_semantic_candidate_reader.hpp"

#include "rive_preview/rev/rev_candidate_analysis.hpp"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>

namespace quorlin::rive_preview {

namespace {

constexpr std::uint64_t kLocalPatternLimit = 8;
constexpr std::uint64_t kRunGap = 96;
constexpr std::uint64_t kRunValueLimit = 8;
// Caps the related-name fields of one section; the analysis and the counts still use the whole
// window.
constexpr std::size_t kRelatedNameLimit = 48;

// "key:count" entries in key order, joined by ",".
std::string joinCounts(const std::map<std::string, std::uint64_t>& counts) {
    std::string text;
    for (const auto& [key, count] : counts) {
        // Each entry contains at least a colon, so the text is empty only before the first one and
        // no stray comma can appear. Counts of 2 for "boneName" and 5 for "other" give
        // "boneName:2,other:5"; an empty map gives an empty string.
        if (!text.empty()) {
            text += ',';
        }
        text += key;
        text += ':';
        text += std::to_string(count);
    }
    return text;
}

// Exactly three decimals, whatever the process locale.
std::string fixedRatio(double ratio) {
    std::ostringstream out;
    // Without this, a global locale with a decimal comma would turn one third into "0,333" instead
    // of "0.333".
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(3) << ratio;
    return out.str();
}

// Entries keep the order of the input and are joined by ";". The key is shown as its hex text when
// there is one, otherwise in decimal: class "boneName" with key 12, no hex text and count 3 gives
// "boneName#12=3".
std::string patternSummary(const std::vector<RevLocalPattern>& patterns) {
    std::string text;
    for (const RevLocalPattern& pattern : patterns) {
        if (!text.empty()) {
            text += ';';
        }
        text += pattern.classification;
        text += '#';
        text += pattern.propertyKeyHex.empty() ? std::to_string(pattern.propertyKey) : pattern.propertyKeyHex;
        text += '=';
        text += std::to_string(pattern.count);
    }
    return text;
}

// Tests the two conditions under which the shortcut in window gives the same result as a full
// pass. Offset order makes the binary search valid. An end at or after the offset makes stopping
// early valid: a candidate at offset 500 whose text ended at 110 would fit a window of 0 to 400,
// yet the early stop would drop it. Equal offsets are allowed, and an empty list passes.
bool sortedWellFormed(const std::vector<RevStringCandidate>& candidates) {
    return std::is_sorted(candidates.begin(), candidates.end(),
                          [](const RevStringCandidate& a, const RevStringCandidate& b) {
                              return a.offset < b.offset;
                          }) &&
           std::all_of(candidates.begin(), candidates.end(),
                       [](const RevStringCandidate& c) { return c.valueOffset + c.length >= c.offset; });
}

// The window's candidates. One pass per region over every candidate costs
// regions x candidates on a large file; input in offset order whose texts end
// after their prefixes (as the string scan gives) is cut by binary search.
std::vector<RevStringCandidate> window(const std::vector<RevStringCandidate>& candidates, bool sorted,
                                       std::uint64_t windowStart, std::uint64_t windowEnd) {
    std::vector<RevStringCandidate> result;
    auto from = candidates.begin();
    if (sorted) {
        from = std::lower_bound(candidates.begin(), candidates.end(), windowStart,
                                [](const RevStringCandidate& c, std::uint64_t at) { return c.offset < at; });
    }
    for (auto it = from; it != candidates.end(); ++it) {
        // Later offsets are at least as large, and a text ends no earlier than its offset, so
        // nothing further can fit. An offset equal to windowEnd does not stop the loop, because an
        // empty text may still end exactly there.
        if (sorted && it->offset > windowEnd) {
            break;
        }
        // The candidate must lie wholly inside, with windowEnd exclusive. For a window of 100 to
        // 200, a text at 191 with length 9 ends at 200 and is kept; with length 10 it is dropped,
        // but the loop goes on since a later, shorter one may fit.
        if (it->offset >= windowStart && it->valueOffset + it->length <= windowEnd) {
            result.push_back(*it);
        }
    }
    return result;
}

} // namespace

std::vector<RevSection> RevSemanticCandidateReader::buildSkeletonSections(
    const std::vector<RevFocusRegion>& regions, const std::vector<RevStringCandidate>& candidates) const {
    static const std::vector<std::string> expected = {"boneName", "skeletonPartName"};
    return buildSections(regions, candidates, "skeleton-candidate-", "skeletonCandidateRegion", "skeletonAnchor",
                         "skeletonRelatedName", expected, "boneName or skeletonPartName anchor region");
}

std::vector<RevSection> RevSemanticCandidateReader::buildAnimationSections(
    const std::vector<RevFocusRegion>& regions, const std::vector<RevStringCandidate>& candidates) const {
    static const std::vector<std::string> expected = {"animationName", "animationOrStateName"};
    return buildSections(regions, candidates, "animation-candidate-", "animationCandidateRegion", "animationAnchor",
                         "animationRelatedName", expected, "animationName or animationOrStateName anchor region");
}

// The strings passed in set only the labels and the reason text. expectedClasses steers the
// result: it goes to the audit and the subdivision and decides which candidates become related
// names.
std::vector<RevSection> RevSemanticCandidateReader::buildSections(
    const std::vector<RevFocusRegion>& regions, const std::vector<RevStringCandidate>& candidates,
    const std::string& namePrefix, const std::string& title, const std::string& anchorFieldName,
    const std::string& relatedFieldName, const std::vector<std::string>& expectedClasses,
    const std::string& reason) const {
    const RevCandidateAnalysis analysis;
    // Checked once for the whole list, as the answer is the same for each region and the check
    // itself is a linear pass.
    const bool sorted = sortedWellFormed(candidates);
    std::vector<RevSection> sections;
    sections.reserve(regions.size());
    for (const RevFocusRegion& region : regions) {
        RevSection section;
        section.name = namePrefix + std::to_string(region.index);
        section.title = title;
        section.startOffset = region.startOffset;
        section.endOffset = region.endOffset;
        section.level = EvidenceLevel::probeOnly;

        const std::string regionIndex = std::to_string(region.index);
        // Anchor fields come first and carry only the value and region index, since the region
        // keeps its anchors as plain text without offsets. The list holds distinct values up to a
        // limit, so there can be fewer fields than anchorCount says.
        for (const std::string& anchor : region.anchorValues) {
            RevFieldCandidate field;
            field.name = anchorFieldName;
            field.value = anchor;
            field.level = EvidenceLevel::probeOnly;
            field.attributes["regionIndex"] = regionIndex;
            section.fields.push_back(std::move(field));
        }

        const std::vector<RevStringCandidate> inWindow =
            window(candidates, sorted, region.startOffset, region.endOffset);
        const RevNoiseAudit audit =
            analysis.noiseAudit(inWindow, region.startOffset, region.endOffset, expectedClasses);
        const std::vector<RevLocalPattern> patterns = analysis.localPatterns(inWindow, kLocalPatternLimit);
        const std::vector<RevSubregion> runs =
            analysis.subdivideCandidateWindow(inWindow, expectedClasses, expectedClasses, kRunGap, kRunValueLimit);

        // Counts accepted candidates only, so skipped classes do not use up the limit: with 60
        // accepted names in the window, the first 48 become fields and relatedNameCount reads
        // "48". Values are not deduplicated, and an anchor's text can appear again here as a
        // related name.
        std::size_t relatedCount = 0;
        for (const RevStringCandidate& candidate : inWindow) {
            if (relatedCount >= kRelatedNameLimit) {
                break;
            }
            if (!accepted(candidate, expectedClasses)) {
                continue;
            }
            RevFieldCandidate field;
            field.name = relatedFieldName;
            field.propertyKey = firstPropertyKey(candidate);
            field.offset = candidate.offset;
            field.value = candidate.value;
            field.level = EvidenceLevel::probeOnly;
            field.attributes["classification"] = candidate.classification;
            field.attributes["candidateTier"] = candidate.candidateTier;
            field.attributes["byteLength"] = std::to_string(candidate.length);
            // Tells a missing key from a real key of zero, since firstPropertyKey returns 0 for
            // both.
            field.attributes["propertyKeyCandidateCount"] = std::to_string(candidate.propertyKeyCandidates.size());
            section.fields.push_back(std::move(field));
            ++relatedCount;
        }

        std::uint64_t runWarnings = 0;
        for (const RevSubregion& run : runs) {
            runWarnings += run.warnings.size();
        }
        // A reference into the section, so all attributes must be written before the section is
        // moved into the result.
        RevAttributes& attributes = section.attributes;
        attributes["source"] = "RevSemanticCandidateReader";
        attributes["reason"] = reason;
        attributes["regionIndex"] = regionIndex;
        attributes["anchorCount"] = std::to_string(region.anchorCount);
        attributes["candidateCount"] = std::to_string(region.candidateCount);
        // Counted afresh from the window, while anchorCount and candidateCount are taken over from
        // the region as they are.
        attributes["localCandidateCount"] = std::to_string(inWindow.size());
        attributes["tierCounts"] = joinCounts(audit.tierCounts);
        attributes["classificationCounts"] = joinCounts(audit.classificationCounts);
        attributes["signalRatio"] = fixedRatio(audit.signalRatio);
        attributes["structuralRatio"] = fixedRatio(audit.structuralRatio);
        attributes["noiseRatio"] = fixedRatio(audit.noiseRatio);
        attributes["expectedSignalCount"] = std::to_string(audit.expectedSignalCount);
        attributes["noiseAuditWarningCount"] = std::to_string(audit.warnings.size());
        attributes["localPatternCount"] = std::to_string(patterns.size());
        attributes["localPatternSummary"] = patternSummary(patterns);
        attributes["subregionCount"] = std::to_string(runs.size());
        attributes["subregionWarningCount"] = std::to_string(runWarnings);
        attributes["relatedNameCount"] = std::to_string(relatedCount);
        sections.push_back(std::move(section));
    }
    return sections;
}

// Passes false for sorted, so callers may give candidates in any order at the price of a full
// pass. The result keeps the input order.
std::vector<RevStringCandidate> RevSemanticCandidateReader::candidatesInWindow(
    const std::vector<RevStringCandidate>& candidates, std::uint64_t windowStart, std::uint64_t windowEnd) const {
    return window(candidates, false, windowStart, windowEnd);
}

// Exact, case-sensitive comparison; an empty class list accepts nothing.
bool RevSemanticCandidateReader::accepted(const RevStringCandidate& candidate,
                                          const std::vector<std::string>& classes) const {
    return std::find(classes.begin(), classes.end(), candidate.classification) != classes.end();
}

// Takes the front entry in the order the candidate holds them, without ranking, and 0 when there
// is none.
std::uint64_t RevSemanticCandidateReader::firstPropertyKey(const RevStringCandidate& candidate) const {
    return candidate.propertyKeyCandidates.empty() ? 0 : candidate.propertyKeyCandidates.front().value;
}

} // namespace quorlin::rive_preview
