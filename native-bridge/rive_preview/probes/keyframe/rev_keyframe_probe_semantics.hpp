#pragma once

// Joining explicit and default keyframes, semantic de-duplication, ownership
// counts, the single-name drop and the probe's diagnostics.

#include "rive_preview/probes/keyframe/rev_keyframe_probe_defaults.hpp"

namespace quorlin::rive_preview::keyframe_probe {

// keyedPropertyRefHex|frame or ?|typeName|valueHex|1 or 0
std::string keyFrameSignature(const LengthCodedKeyFrameCandidate& candidate);

KeyFrameRefs dedupeSemanticKeyFrameCandidates(const KeyFrameRefs& combined, const HeaderById& keyedPropertyHeaderById);

void countOwnedKeyFrames(const RawAnimationBlocks& blocks, const ClosedOwnership& ownership,
                         const DefaultKeyFrames& defaults, RevKeyFrameProbeSummary& summary);

void appendKeyFrameProbeDiagnostics(const RevKeyFrameProbeSummary& summary, Diagnostics& diagnostics);

} // namespace quorlin::rive_preview::keyframe_probe
