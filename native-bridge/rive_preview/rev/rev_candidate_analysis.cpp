/*
 * Grades string candidates that were already found near an anchor, using only their tier,
 * classification, offsets and property keys. The audit turns tier counts into ratios and warnings,
 * the pattern pass groups candidates by property key and class, and the subdivision splits a
 * window into runs of one role. Subdivision sorts a copy by offset, assigns each candidate a role,
 * and closes a run when the role changes or the gap grows too large; the closed run is then
 * summarised with the same counting helpers the audit uses. No state is kept between calls, so the
 * methods can be called in any order.
 */
#include "rive_preview/rev/rev_candidate_analysis.hpp"

#include <algorithm>
#include <tuple>

namespace quorlin::rive_preview {

namespace {

constexpr std::uint64_t kPatternSampleLimit = 12;
constexpr std::uint64_t kWideWindowBytes = 8192;
constexpr std::uint64_t kLargeStructuralRun = 8;

// Looks up with find, so a missing key reads as 0 and no empty entry is added to the map.
std::uint64_t countOf(const std::map<std::string, std::uint64_t>& counts, const char* key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

bool contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// First offset after the text. It is measured from valueOffset, not from offset, where the
// candidate itself begins.
std::uint64_t endOf(const RevStringCandidate& candidate) { return candidate.valueOffset + candidate.length; }

RevCandidateWarning warning(const char* code, const char* severity, const char* message) {
    return RevCandidateWarning{code, severity, message};
}

} // namespace

std::map<std::string, std::uint64_t> RevCandidateAnalysis::tierCounts(
    const std::vector<RevStringCandidate>& candidates) const {
    std::map<std::string, std::uint64_t> counts;
    for (const RevStringCandidate& candidate : candidates) {
        ++counts[candidate.candidateTier];
    }
    return counts;
}

std::map<std::string, std::uint64_t> RevCandidateAnalysis::classificationCounts(
    const std::vector<RevStringCandidate>& candidates) const {
    std::map<std::string, std::uint64_t> counts;
    for (const RevStringCandidate& candidate : candidates) {
        ++counts[candidate.classification];
    }
    return counts;
}

// The window bounds serve only the width warning. They do not filter the candidates, so the caller
// must pass those that belong to the window.
RevNoiseAudit RevCandidateAnalysis::noiseAudit(const std::vector<RevStringCandidate>& candidates,
                                               std::uint64_t windowStart, std::uint64_t windowEnd,
                                               const std::vector<std::string>& expectedClasses) const {
    RevNoiseAudit audit;
    audit.candidateCount = candidates.size();
    audit.tierCounts = tierCounts(candidates);
    audit.classificationCounts = classificationCounts(candidates);
    // Only these three tiers are turned into ratios. A candidate of another tier still counts in
    // the denominator, so the ratios can add up to less than 1.
    const std::uint64_t signal = countOf(audit.tierCounts, "signal");
    const std::uint64_t structural = countOf(audit.tierCounts, "structuralName");
    const std::uint64_t noise = countOf(audit.tierCounts, "noise");
    // A class listed twice counts twice.
    for (const std::string& expected : expectedClasses) {
        audit.expectedSignalCount += countOf(audit.classificationCounts, expected.c_str());
    }
    // An empty window divides by 1, which gives three ratios of 0 instead of NaN.
    const double denominator = audit.candidateCount == 0 ? 1.0 : double(audit.candidateCount);
    audit.signalRatio = double(signal) / denominator;
    audit.structuralRatio = double(structural) / denominator;
    audit.noiseRatio = double(noise) / denominator;

    if (audit.candidateCount == 0) {
        audit.warnings.push_back(warning("emptyCandidateWindow", "medium",
                                         "No name/key candidates were found in this focused window."));
    }
    // The count test keeps an empty window from also getting this warning on top of
    // emptyCandidateWindow.
    if (audit.candidateCount > 0 && signal == 0) {
        audit.warnings.push_back(warning("noSignalCandidates", "high",
                                         "The window has candidates but none are high-signal semantic names."));
    } else if (signal > 0 && double(structural) / double(signal) > 1.5) {
        audit.warnings.push_back(warning("structuralDominatedWindow", "medium",
                                         "Structural names outnumber semantic signal names in this window."));
    }
    if (noise > 0) {
        audit.warnings.push_back(
            warning("noiseTierPresent", "medium", "Noise-tier strings are present near semantic anchors."));
    }
    // expectedSignalCount is taken from classifications whatever their tier, so an expected class
    // found in the noise tier also silences this warning.
    if (signal > 0 && audit.expectedSignalCount == 0) {
        audit.warnings.push_back(
            warning("unexpectedSignalClass", "medium",
                    "Signal-tier names exist, but not from the expected classes for this parser."));
    }
    // The order test comes first because the unsigned difference of reversed bounds would be huge.
    // A window of exactly 8192 bytes does not warn.
    if (windowEnd > windowStart && windowEnd - windowStart > kWideWindowBytes) {
        audit.warnings.push_back(warning("wideCandidateWindow", "low",
                                         "The candidate window is wide enough to merge unrelated objects."));
    }
    return audit;
}

// Groups by the first property key candidate and the classification, then ranks the groups by
// size. Later property key candidates of the same string are ignored.
std::vector<RevLocalPattern> RevCandidateAnalysis::localPatterns(const std::vector<RevStringCandidate>& candidates,
                                                                 std::uint64_t limit) const {
    using Key = std::tuple<std::uint64_t, std::string, std::string>;
    std::map<Key, RevLocalPattern> groups;
    for (const RevStringCandidate& candidate : candidates) {
        const bool hasToken = !candidate.propertyKeyCandidates.empty();
        // Candidates without a property key share key 0 with an empty hex text. The hex text is
        // part of the key, so a real key 0 with a non-empty hex text stays in its own group.
        Key key{hasToken ? candidate.propertyKeyCandidates.front().value : 0,
                hasToken ? candidate.propertyKeyCandidates.front().hex : std::string(), candidate.classification};
        // key is passed as an lvalue and so copied into the map, which leaves it valid for the
        // std::get calls below.
        auto [entry, inserted] = groups.try_emplace(key);
        RevLocalPattern& pattern = entry->second;
        if (inserted) {
            pattern.propertyKey = std::get<0>(key);
            pattern.propertyKeyHex = std::get<1>(key);
            pattern.classification = std::get<2>(key);
        }
        // The count covers every member, while the samples stop at 12: 40 members with 3 distinct
        // values give count 40, 3 values and 12 offsets.
        ++pattern.count;
        if (pattern.values.size() < kPatternSampleLimit &&
            std::find(pattern.values.begin(), pattern.values.end(), candidate.value) == pattern.values.end()) {
            pattern.values.push_back(candidate.value);
        }
        // Offsets are not checked for duplicates, so they do not pair up by index with the
        // distinct values.
        if (pattern.offsets.size() < kPatternSampleLimit) {
            pattern.offsets.push_back(candidate.offset);
        }
    }
    std::vector<RevLocalPattern> patterns;
    patterns.reserve(groups.size());
    for (auto& group : groups) {
        // Only the mapped value is moved out. The map is not read again after this loop.
        patterns.push_back(std::move(group.second));
    }
    // Stable, so patterns equal in the three keys keep the map's order.
    std::stable_sort(patterns.begin(), patterns.end(), [](const RevLocalPattern& a, const RevLocalPattern& b) {
        if (a.count != b.count) {
            return a.count > b.count;
        }
        if (a.classification != b.classification) {
            return a.classification < b.classification;
        }
        return a.propertyKey < b.propertyKey;
    });
    // Cut only after sorting, so the most frequent patterns survive. A limit of 0 returns an empty
    // list.
    if (patterns.size() > limit) {
        patterns.resize(std::size_t(limit));
    }
    return patterns;
}

// Splits the window into runs in offset order. Two neighbours share a run when they have the same
// role and the later one starts at most gap bytes after the furthest end seen in the run.
std::vector<RevSubregion> RevCandidateAnalysis::subdivideCandidateWindow(
    const std::vector<RevStringCandidate>& candidates, const std::vector<std::string>& anchorClasses,
    const std::vector<std::string>& semanticClasses, std::uint64_t gap, std::uint64_t valueLimit) const {
    std::vector<RevSubregion> subregions;
    if (candidates.empty()) {
        return subregions;
    }
    // Works on a copy because the loop below moves candidates out, and because the run test needs
    // ascending offsets.
    std::vector<RevStringCandidate> sorted = candidates;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RevStringCandidate& a, const RevStringCandidate& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.valueOffset < b.valueOffset;
    });

    // Turns the run into a subregion and empties it for reuse. The run must hold at least one
    // candidate, since front() is read first.
    auto closeRun = [&](std::vector<RevStringCandidate>& run, const std::string& role) {
        RevSubregion subregion;
        // The index is taken before the push, so it equals the position in the result.
        subregion.index = subregions.size();
        subregion.role = role;
        subregion.startOffset = run.front().offset;
        // Ends are compared over the whole run because the last candidate by offset need not be
        // the one that reaches furthest.
        subregion.endOffset = endOf(run.front());
        for (const RevStringCandidate& candidate : run) {
            subregion.startOffset = std::min(subregion.startOffset, candidate.offset);
            subregion.endOffset = std::max(subregion.endOffset, endOf(candidate));
        }
        // Guarded for hand-made candidates whose text ends before their prefix.
        subregion.byteLength =
            subregion.endOffset > subregion.startOffset ? subregion.endOffset - subregion.startOffset : 0;
        subregion.candidateCount = run.size();
        subregion.tierCounts = tierCounts(run);
        subregion.classificationCounts = classificationCounts(run);
        subregion.values = uniqueValues(run, valueLimit);
        subregion.warnings = segmentWarnings(role, run);
        subregions.push_back(std::move(subregion));
        run.clear();
    };

    std::vector<RevStringCandidate> run;
    std::string runRole;
    std::uint64_t runEnd = 0;
    for (RevStringCandidate& candidate : sorted) {
        std::string role = candidateSegmentRole(candidate, anchorClasses, semanticClasses);
        // Taken before the candidate is moved into the run.
        const std::uint64_t end = endOf(candidate);
        // With runEnd 100 and gap 64, a candidate of the same role at 164 still joins and one at
        // 165 starts a new run.
        if (!run.empty() && role == runRole && candidate.offset <= runEnd + gap) {
            // Keeps the maximum, so a short candidate nested inside a longer one cannot pull the
            // run's end back.
            runEnd = std::max(runEnd, end);
            run.push_back(std::move(candidate));
            continue;
        }
        if (!run.empty()) {
            // Must happen before runRole is replaced, as the closing run still needs its own role.
            closeRun(run, runRole);
        }
        runRole = std::move(role);
        runEnd = end;
        run.push_back(std::move(candidate));
    }
    // The last run has no successor to close it. It cannot be empty, because an empty input
    // returned at the top.
    closeRun(run, runRole);
    return subregions;
}

// The order of the tests sets the priority: the caller's class lists win over the tier, and anchor
// classes win over semantic ones. A noise-tier candidate whose class is in semanticClasses
// therefore lands in a semanticNameRun. A tier that no test matches falls through to noiseNameRun.
std::string RevCandidateAnalysis::candidateSegmentRole(const RevStringCandidate& candidate,
                                                       const std::vector<std::string>& anchorClasses,
                                                       const std::vector<std::string>& semanticClasses) const {
    if (contains(anchorClasses, candidate.classification)) {
        return "anchorNameRun";
    }
    if (contains(semanticClasses, candidate.classification)) {
        return "semanticNameRun";
    }
    if (candidate.candidateTier == "structuralName") {
        return "structuralNameRun";
    }
    if (candidate.candidateTier == "signal") {
        return "semanticNameRun";
    }
    return "noiseNameRun";
}

std::vector<std::string> RevCandidateAnalysis::uniqueValues(const std::vector<RevStringCandidate>& candidates,
                                                            std::uint64_t limit) const {
    return uniqueCandidateValues(candidates, limit);
}

std::vector<RevCandidateWarning> RevCandidateAnalysis::segmentWarnings(
    const std::string& role, const std::vector<RevStringCandidate>& candidates) const {
    std::vector<RevCandidateWarning> warnings;
    if (role == "noiseNameRun") {
        warnings.push_back(
            warning("noiseSubregion", "medium", "This subregion contains only noise-tier candidates."));
    } else if (role == "structuralNameRun" && candidates.size() >= kLargeStructuralRun) {
        warnings.push_back(warning("largeStructuralSubregion", "medium",
                                   "A large structural-name run may be unrelated editor/layer data."));
    }
    return warnings;
}

} // namespace quorlin::rive_preview
