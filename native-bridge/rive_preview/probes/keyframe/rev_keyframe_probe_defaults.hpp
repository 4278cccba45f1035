#pragma once

// Keyframes stored without a value field (the value equals the type's default).

#include "rive_preview/probes/keyframe/rev_keyframe_probe_ownership.hpp"

namespace quorlin::rive_preview::keyframe_probe {

struct DefaultScanFlags {
    bool requireInterpolation = false;
    bool explicitValueMustBeEmpty = false;
    bool rejectExplicitValue = false;
    bool closedCheck = false;
};

std::optional<LengthCodedKeyFrameCandidate> scanDefaultAt(const Bytes& bytes, const BlockLocator& blocks,
                                                          std::uint64_t occurrence, const KeyFrameTypeInfo& type,
                                                          std::uint64_t headerLength, const IdSet& allowed,
                                                          const DefaultScanFlags& flags);

// Whether a keyframe read with header length n fits the accepted header
// length g of its keyed property, in the learned-header scans of default
// Double (D1, D2), Bool (F) and Id (G) keyframes.
bool valueHeaderFits(std::uint64_t n, std::uint64_t g);
bool boolHeaderFits(std::uint64_t n, std::uint64_t g);
bool idHeaderFits(std::uint64_t n, std::uint64_t g);

// Results of the default-value scans, named after their order of running (A to G).
struct DefaultKeyFrames {
    KeyFrameCandidates defaultValue;            // A
    KeyFrameCandidates closedShortDefaultValue; // B
    KeyFrameCandidates closedShortDefaultId;    // C
    KeyFrameCandidates standardDefaultBool;     // E
    KeyFrameCandidates nonstandardDefaultBool;  // F
    KeyFrameCandidates nonstandardDefaultId;    // G
    KeyFrameCandidates nonstandardDefaultValue; // D2; D1 is only counted
    KeyFrameRefs singleFieldDefaultBool;        // subset of F
    KeyFrameRefs frameOnlyDefaultBool;          // subset of F
};

DefaultKeyFrames scanDefaultValueKeyFrames(const Bytes& bytes, const BlockLocator& blocks,
                                           const ClosedOwnership& ownership, RevKeyFrameProbeSummary& summary);

} // namespace quorlin::rive_preview::keyframe_probe
