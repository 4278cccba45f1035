/*
 * Recovers keyframe evidence by running a chain of passes over one byte buffer, with a single
 * summary collecting their counters. Later passes consume the results of earlier ones, so their
 * order is fixed by data as well as by the counters. The report side reads the finished summary
 * through two static tables that pair a printed key with a pointer to a counter.
 */
#include "rive_preview/probes/keyframe/rev_keyframe_probe.hpp"

#include "rive_preview/probes/keyframe/rev_keyframe_probe_semantics.hpp"

namespace quorlin::rive_preview {

using S = RevKeyFrameProbeSummary;

namespace {

// The overload is picked by the member's type: counters come here, flags go to the empty one
// below. A null key leaves a counter out of the table.
void addReportField(std::vector<RevKeyFrameProbeReportField>& fields, const char* key, std::uint64_t S::*member) {
    if (key != nullptr) {
        fields.push_back({key, member});
    }
}

// Flags are never printed.
void addReportField(std::vector<RevKeyFrameProbeReportField>&, const char*, bool S::*) {}

} // namespace

const std::vector<RevKeyFrameProbeReportField>& revKeyFrameProbeReportFields() {
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<RevKeyFrameProbeReportField> kFields = [] {
        std::vector<RevKeyFrameProbeReportField> fields;
#define QUORLIN_REV_KEYFRAME_PROBE_REPORT_FIELD(type, name, reportKey) addReportField(fields, reportKey, &S::name);
        QUORLIN_REV_KEYFRAME_PROBE_SUMMARY_FIELDS(QUORLIN_REV_KEYFRAME_PROBE_REPORT_FIELD)
#undef QUORLIN_REV_KEYFRAME_PROBE_REPORT_FIELD
        return fields;
    }();
    return kFields;
}

const std::vector<RevKeyFrameProbeReportField>& revKeyFrameProbeFurtherReportKeys() {
    // One counter may stand under several keys: the first three rows print the same number, and a
    // change to that counter shows in all three.
    static const std::vector<RevKeyFrameProbeReportField> kFields = {
        {"revTimelineOwnedProperties", &S::revTimelineKeyedPropertyBlocks},
        {"revTimelineExplicitOwnedProperties", &S::revTimelineKeyedPropertyBlocks},
        {"revTimelineResolvedProperties", &S::revTimelineKeyedPropertyBlocks},
        {"revAcceptedExplicitValueKeyFrames", &S::revAcceptedExplicitValueKeyFrames},
        {"revTimelineResolvedKeyFrames", &S::revTimelineOwnedKeyFrames},
    };
    return kFields;
}

RevKeyFrameProbeSummary RevKeyFrameProbe::analyze(const std::vector<std::uint8_t>& bytes,
                                                  Diagnostics& diagnostics) const {
    using namespace keyframe_probe;
    RevKeyFrameProbeSummary summary;

    const RawAnimationBlocks blocks = dedupeRawAnimationBlocks(findRawAnimationBlocks(bytes), bytes.size(), summary);
    // Needs the de-duplicated blocks, so that candidates are located against the kept ones.
    const BlockLocator locator(blocks.blocks);

    const KeyFrameCandidates candidates = scanLengthCodedKeyFrameCandidates(bytes, locator);
    summary.revLengthCodedFieldCandidates = candidates.size();
    for (const auto& c : candidates) {
        // Candidates with a block index are a subset of the total stored above.
        if (c.blockIndex) {
            ++summary.revLengthCodedCandidatesInsideRawBlocks;
        }
    }

    const auto keyedProperties = scanLengthCodedKeyedPropertyCandidates(bytes);
    const auto keyedObjects = scanLengthCodedKeyedObjectCandidates(bytes);
    // Takes its counts before ownership is closed, so they include records that later fail that
    // test.
    countRawKeyedRecords(keyedObjects, keyedProperties, blocks.identities, summary);

    const ClosedOwnership ownership =
        closeOwnership(candidates, keyedProperties, keyedObjects, blocks.identities, summary);
    // Default-value keyframes are searched with the closed ownership at hand, and the final count
    // needs both results.
    const DefaultKeyFrames defaults = scanDefaultValueKeyFrames(bytes, locator, ownership, summary);
    countOwnedKeyFrames(blocks, ownership, defaults, summary);

    appendKeyFrameProbeDiagnostics(summary, diagnostics);
    return summary;
}

} // namespace quorlin::rive_preview
