/*
 * Finds the parts of a file worth a closer look by opening a byte window around each candidate of
 * a wanted classification and merging windows that overlap or nearly touch. The candidates that
 * opened the windows stay with them as anchors and decide the region's role. Each merged window is
 * then filled from the full candidate list and from the resource blocks close to it. Two small
 * lookup classes do this filling, using binary search when their input is ordered and a full pass
 * otherwise. The finished regions can be turned into an evidence section, which carries offsets,
 * counts and roles as text.
 */
#include "rive_preview/rev/rev_focus_region_reader.hpp"

#include <algorithm>

namespace quorlin::rive_preview {

namespace {

constexpr std::uint64_t kValueSampleLimit = 16;
constexpr std::uint64_t kNearbyResourceDistance = 512;

// The default classes that make a candidate an anchor. suggestFocusRole knows each of them, so
// regions built from this list never end up as "nameRegion". A class added here needs a matching
// case there to get a role of its own.
const std::vector<std::string>& signalClassifications() {
    static const std::vector<std::string> classes = {
        "boneName", "skeletonPartName", "stateMachineName", "animationOrStateName", "animationName",
    };
    return classes;
}

// A half-open byte range. The candidates are only the anchors that opened it or were merged into
// it, not everything found inside.
struct Window {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::vector<RevStringCandidate> candidates;
};

std::uint64_t countOf(const std::map<std::string, std::uint64_t>& counts, const char* key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

// Candidates wholly inside [start, end), in input order. Every region of a
// large file would otherwise pass over the whole list; sorted, well-formed
// input (as the string scan gives) is cut down by binary search instead.
class ContainedCandidates {
public:
    // Keeps a reference to the list, so the vector must outlive this object and stay unchanged, or
    // m_sorted no longer describes it.
    explicit ContainedCandidates(const std::vector<RevStringCandidate>& candidates) : m_candidates(candidates) {
        m_sorted = std::is_sorted(candidates.begin(), candidates.end(),
                                  [](const RevStringCandidate& a, const RevStringCandidate& b) {
                                      return a.offset < b.offset;
                                  }) &&
                   std::all_of(candidates.begin(), candidates.end(), [](const RevStringCandidate& c) {
                       return c.valueOffset + c.length >= c.offset;
                   });
    }

    std::vector<RevStringCandidate> within(std::uint64_t start, std::uint64_t end) const {
        std::vector<RevStringCandidate> result;
        auto from = m_candidates.begin();
        if (m_sorted) {
            // Skips the candidates that begin before the window, which could not be wholly inside
            // it anyway.
            from = std::lower_bound(m_candidates.begin(), m_candidates.end(), start,
                                    [](const RevStringCandidate& c, std::uint64_t at) { return c.offset < at; });
        }
        for (auto it = from; it != m_candidates.end(); ++it) {
            // A candidate ends at or after its start, so past `end` none fits.
            if (m_sorted && it->offset > end) {
                break;
            }
            // Applied on both paths, so sorted and unsorted input give the same result. Text that
            // ends exactly at end still counts as inside; one that begins inside but runs past it
            // does not.
            if (it->offset >= start && it->valueOffset + it->length <= end) {
                result.push_back(*it);
            }
        }
        return result;
    }

private:
    const std::vector<RevStringCandidate>& m_candidates;
    bool m_sorted = false;
};

// Blocks whose offset lies within 512 bytes before the start to 512 bytes
// after the end, in the blocks' order; only the start of a block counts.
class NearbyBlocks {
public:
    // Holds a reference as well, so the block list must outlive this object.
    explicit NearbyBlocks(const std::vector<RevResourceBlock>& blocks) : m_blocks(blocks) {
        m_sorted = std::is_sorted(blocks.begin(), blocks.end(),
                                  [](const RevResourceBlock& a, const RevResourceBlock& b) {
                                      return a.offset < b.offset;
                                  });
    }

    std::vector<RevResourceBlock> around(std::uint64_t start, std::uint64_t end) const {
        // Clamped at 0 because the subtraction is unsigned: a region starting at 300 searches from
        // 0.
        const std::uint64_t low = start < kNearbyResourceDistance ? 0 : start - kNearbyResourceDistance;
        const std::uint64_t high = end + kNearbyResourceDistance;
        std::vector<RevResourceBlock> result;
        auto from = m_blocks.begin();
        if (m_sorted) {
            from = std::lower_bound(m_blocks.begin(), m_blocks.end(), low,
                                    [](const RevResourceBlock& b, std::uint64_t at) { return b.offset < at; });
        }
        for (auto it = from; it != m_blocks.end(); ++it) {
            if (m_sorted && it->offset > high) {
                break;
            }
            // Both limits are inclusive. For a region from 1000 to 2000, blocks starting at 488 up
            // to and including 2512 are returned.
            if (it->offset >= low && it->offset <= high) {
                result.push_back(*it);
            }
        }
        return result;
    }

private:
    const std::vector<RevResourceBlock>& m_blocks;
    bool m_sorted = false;
};

} // namespace

std::vector<RevFocusRegion> RevFocusRegionReader::buildFocusRegions(const std::vector<RevStringCandidate>& candidates,
                                                                    const std::vector<RevResourceBlock>& blocks,
                                                                    std::uint64_t fileSize,
                                                                    std::uint64_t windowBefore,
                                                                    std::uint64_t windowAfter,
                                                                    std::uint64_t mergeGap) const {
    return buildFocusRegionsForClassifications(candidates, blocks, signalClassifications(), fileSize, windowBefore,
                                               windowAfter, mergeGap);
}

// Works in three passes: one window for each anchor, a merge over the windows sorted by start,
// then the counts, samples and nearby blocks for each merged window. Returned regions are in
// ascending start order, and the list is empty when no candidate has a wanted class.
std::vector<RevFocusRegion> RevFocusRegionReader::buildFocusRegionsForClassifications(
    const std::vector<RevStringCandidate>& candidates, const std::vector<RevResourceBlock>& blocks,
    const std::vector<std::string>& classifications, std::uint64_t fileSize, std::uint64_t windowBefore,
    std::uint64_t windowAfter, std::uint64_t mergeGap) const {
    std::vector<Window> windows;
    for (const RevStringCandidate& candidate : candidates) {
        if (!isFocusCandidate(candidate, classifications)) {
            continue;
        }
        Window window;
        // Measured from the length prefix before and from the end of the text after.
        window.start = candidate.offset < windowBefore ? 0 : candidate.offset - windowBefore;
        // An anchor at 1000 whose text ends at 1020, with 256 before and 512 after, gives 744 to
        // 1532, cut to the file size if that is smaller.
        window.end = std::min(candidateEnd(candidate) + windowAfter, fileSize);
        window.candidates.push_back(candidate);
        windows.push_back(std::move(window));
    }
    std::vector<RevFocusRegion> regions;
    if (windows.empty()) {
        return regions;
    }
    // With starts ascending, the merge only has to compare each window with the last merged one.
    // Windows clamped to start 0 keep the order of their anchors.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const Window& a, const Window& b) { return a.start < b.start; });

    std::vector<Window> merged;
    merged.push_back(std::move(windows.front()));
    for (std::size_t i = 1; i < windows.size(); ++i) {
        Window& current = merged.back();
        Window& next = windows[i];
        // A window ending at 500 with a merge gap of 64 absorbs one that starts at 564, while a
        // start of 565 opens a new region.
        if (next.start <= current.end + mergeGap) {
            // The next window may lie wholly inside the current one, so the larger end is kept.
            current.end = std::max(current.end, next.end);
            // The absorbed window's anchors move along, so anchorCount and the role reflect every
            // anchor of the merged region.
            for (RevStringCandidate& anchor : next.candidates) {
                current.candidates.push_back(std::move(anchor));
            }
        } else {
            merged.push_back(std::move(next));
        }
    }

    // Built once, outside the loop, because each constructor passes over its whole list to test
    // the order.
    const ContainedCandidates contained(candidates);
    const NearbyBlocks nearby(blocks);
    regions.reserve(merged.size());
    for (std::size_t j = 0; j < merged.size(); ++j) {
        const Window& window = merged[j];
        RevFocusRegion region;
        region.index = j;
        region.startOffset = window.start;
        region.endOffset = window.end;
        // A file size smaller than the anchor offsets (inconsistent input) would
        // otherwise wrap the length around.
        region.byteLength = window.end > window.start ? window.end - window.start : 0;
        // Searched only after merging, so candidates lying in a bridged gap are included. The
        // anchors are found again here when they fit the window, so candidateCount normally
        // includes them.
        const std::vector<RevStringCandidate> inside = contained.within(window.start, window.end);
        region.anchorCount = window.candidates.size();
        region.candidateCount = inside.size();
        region.anchorClassificationCounts = countByClassification(window.candidates);
        region.candidateClassificationCounts = countByClassification(inside);
        // The role follows from the anchors alone; other candidates that happen to lie in the
        // window do not influence it.
        region.role = suggestFocusRole(region.anchorClassificationCounts);
        // Samples are limited to 16 distinct values, while the counts above cover all candidates.
        region.anchorValues = uniqueValues(window.candidates, kValueSampleLimit);
        region.candidateValues = uniqueValues(inside, kValueSampleLimit);
        region.nearbyResources = nearby.around(window.start, window.end);
        regions.push_back(std::move(region));
    }
    return regions;
}

bool RevFocusRegionReader::isFocusCandidate(const RevStringCandidate& candidate,
                                            const std::vector<std::string>& classifications) const {
    return std::find(classifications.begin(), classifications.end(), candidate.classification) !=
           classifications.end();
}

// Tests against the default classes, the same list buildFocusRegions uses.
bool RevFocusRegionReader::isFocusCandidate(const RevStringCandidate& candidate) const {
    return isFocusCandidate(candidate, signalClassifications());
}

// First offset after the text, counted from where the text starts and not from the length prefix.
std::uint64_t RevFocusRegionReader::candidateEnd(const RevStringCandidate& candidate) const {
    return candidate.valueOffset + candidate.length;
}

std::map<std::string, std::uint64_t> RevFocusRegionReader::countByClassification(
    const std::vector<RevStringCandidate>& candidates) const {
    std::map<std::string, std::uint64_t> counts;
    for (const RevStringCandidate& candidate : candidates) {
        ++counts[candidate.classification];
    }
    return counts;
}

// The first match wins, whatever the numbers: one boneName beside five animationName anchors still
// gives "skeletonRegion". "nameRegion" is left for anchors of classes the caller chose that are
// not named here.
std::string RevFocusRegionReader::suggestFocusRole(const std::map<std::string, std::uint64_t>& counts) const {
    if (countOf(counts, "boneName") + countOf(counts, "skeletonPartName") > 0) {
        return "skeletonRegion";
    }
    if (countOf(counts, "stateMachineName") > 0) {
        return "stateMachineRegion";
    }
    if (countOf(counts, "animationOrStateName") + countOf(counts, "animationName") > 0) {
        return "animationRegion";
    }
    return "nameRegion";
}

std::vector<std::string> RevFocusRegionReader::uniqueValues(const std::vector<RevStringCandidate>& candidates,
                                                            std::uint64_t limit) const {
    return uniqueCandidateValues(candidates, limit);
}

// Writes one field for each region, in the given order, with the role as its value and the
// region's start as its offset. The anchor and candidate samples are not carried over, and nearby
// resources appear only as a count. An empty list still gives a section, with regionCount "0" and
// no fields.
RevSection RevFocusRegionReader::buildSection(const std::vector<RevFocusRegion>& regions) const {
    RevSection section;
    section.name = "focus-regions";
    section.title = "focusCandidateRegions";
    // Both the section and its fields are marked probeOnly, as the regions rest on classified
    // names and distances and not on parsed objects.
    section.level = EvidenceLevel::probeOnly;
    section.attributes["source"] = "RevFocusRegionReader.buildFocusRegions";
    section.attributes["regionCount"] = std::to_string(regions.size());
    section.fields.reserve(regions.size());
    for (const RevFocusRegion& region : regions) {
        RevFieldCandidate field;
        field.name = "focusRegion";
        field.offset = region.startOffset;
        field.value = region.role;
        field.level = EvidenceLevel::probeOnly;
        field.attributes["index"] = std::to_string(region.index);
        field.attributes["startOffset"] = std::to_string(region.startOffset);
        field.attributes["endOffset"] = std::to_string(region.endOffset);
        field.attributes["byteLength"] = std::to_string(region.byteLength);
        field.attributes["anchorCount"] = std::to_string(region.anchorCount);
        field.attributes["candidateCount"] = std::to_string(region.candidateCount);
        field.attributes["nearbyResourceCount"] = std::to_string(region.nearbyResources.size());
        section.fields.push_back(std::move(field));
    }
    return section;
}

} // namespace quorlin::rive_preview
