#pragma once

#include "rive_preview/core/diagnostics.hpp"
#include "rive_preview/runtime_stream/runtime_record.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

// Objects sharing one animated property whose state must be set by every
// accepted animation.
struct OwnerOnlyTargetGroup {
    std::uint64_t propertyKey = 0; // 0 is invalid
    std::vector<std::uint64_t> targetIds;
    double ownerValue = 0.0;
    double otherValue = 0.0; // also the reference of the difference rule
    bool ownerMustMatch = true; // false: the owner must differ from otherValue
    bool otherMustMatch = true; // false: the others must differ from otherValue
    std::string label;          // empty: "owner-only target"
};

struct AnimationStateIsolationRules {
    std::string ownerAnimation;
    std::vector<std::string> acceptedAnimations; // must hold ownerAnimation
    std::vector<OwnerOnlyTargetGroup> ownerOnlyTargets;
};

// Checks that switching between animations cannot leave an owner-only target
// in the wrong state: every accepted animation keys every target as required.
class AnimationStateIsolationChecker {
public:
    bool check(const std::vector<RuntimeRecord>& records, const AnimationStateIsolationRules& rules,
               Diagnostics& diagnostics) const;
};

} // namespace quorlin::rive_preview
