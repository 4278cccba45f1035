/*
 * Decides from parsed runtime records whether each accepted animation keys the owner-only targets
 * to the values its role demands. The rules are validated first, then the flat record list is cut
 * into segments, one per animation occurrence, grouped by name. For every pairing of animation,
 * group and target, the keyed values are gathered from a segment and tested against either a match
 * rule or a difference rule. Segments point into the caller's records, so that vector must stay
 * unchanged while they are in use. Failures are collected rather than stopping at the first, so
 * one run reports every broken target.
 */
#include "rive_preview/pipeline/animation_state_isolation_checker.hpp"

#include "rive/generated/animation/animation_base.hpp"
#include "rive/generated/animation/keyed_object_base.hpp"
#include "rive/generated/animation/keyed_property_base.hpp"
#include "rive/generated/animation/keyframe_double_base.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace quorlin::rive_preview {

namespace {

constexpr std::uint64_t kAnimationName = rive::AnimationBase::namePropertyKey;
constexpr std::uint64_t kKeyedObjectId = rive::KeyedObjectBase::objectIdPropertyKey;
constexpr std::uint64_t kKeyedPropertyKey = rive::KeyedPropertyBase::propertyKeyPropertyKey;
constexpr std::uint64_t kKeyFrameDoubleValue = rive::KeyFrameDoubleBase::valuePropertyKey;
// Absolute, not relative: with 1.0 expected, 1.00005 still matches and 1.001 does not.
constexpr double kTolerance = 0.0001;

using Segment = std::vector<const RuntimeRecord*>;

// Decides where a segment ends: the first record whose type is not listed here closes it, so a
// keyed record type left out would cut off everything behind it.
bool isKeyframeRecord(const std::string& typeName) {
    static const std::set<std::string> names = {"KeyFrameId",    "KeyedObject",    "KeyedProperty",
                                                "KeyFrameColor", "KeyFrameDouble", "KeyFrameString"};
    return names.count(typeName) != 0;
}

// A missing property and one of another kind both read as 0. For property keys this cannot cause a
// false match, since checkRules rejects groups with key 0; for object ids it equals a target with
// id 0.
std::uint64_t uintProperty(const RuntimeRecord& record, std::uint64_t key) {
    const RuntimePropertyValue* value = record.property(key);
    return value != nullptr && value->kind == RuntimePropertyValueKind::uint ? value->uintValue : 0;
}

// Relies on stream order: the keyed records of an animation directly follow its LinearAnimation
// record. Names need not be unique, hence a list of segments per name.
std::map<std::string, std::vector<Segment>> cutSegments(const std::vector<RuntimeRecord>& records) {
    std::map<std::string, std::vector<Segment>> segments;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RuntimeRecord& record = records[i];
        // Only animations with artboard index 0 take part. The test also skips the keyed records
        // already gathered by the inner loop, as the outer index does not jump over them.
        if (record.typeName != "LinearAnimation" || record.artboardIndex != 0) {
            continue;
        }
        const RuntimePropertyValue* name = record.property(kAnimationName);
        // An animation without a string name is filed under the empty name.
        const std::string animationName =
            name != nullptr && name->kind == RuntimePropertyValueKind::string ? name->stringValue : std::string();
        Segment segment;
        for (std::size_t j = i + 1; j < records.size() && isKeyframeRecord(records[j].typeName); ++j) {
            segment.push_back(&records[j]);
        }
        // Stored even when no keyed record follows, so the animation counts as present but fails
        // for each target.
        segments[animationName].push_back(std::move(segment));
    }
    return segments;
}

// The distinct values a segment keys for one target of the group.
std::set<double> keyedValues(const Segment& segment, const OwnerOnlyTargetGroup& group, std::uint64_t target) {
    // Values belong to the most recent object and property in the stream, so the walk carries both
    // along. For the sequence object 5, property 7, keyframes 0.0 and 1.0, object 6, property 7,
    // keyframe 2.0, target 5 with group key 7 yields {0.0, 1.0}.
    std::set<double> values;
    std::uint64_t objectId = 0;
    std::uint64_t propertyKey = 0;
    bool objectSeen = false;
    bool propertySeen = false;
    for (const RuntimeRecord* record : segment) {
        if (record->typeName == "KeyedObject") {
            objectId = uintProperty(*record, kKeyedObjectId);
            objectSeen = true;
            // A new object drops the previous object's property; otherwise a keyframe ahead of the
            // next KeyedProperty would be credited to the wrong pair.
            propertyKey = 0;
            propertySeen = false;
        } else if (record->typeName == "KeyedProperty") {
            propertyKey = uintProperty(*record, kKeyedPropertyKey);
            propertySeen = true;
        } else if (record->typeName == "KeyFrameDouble") {
            if (objectSeen && propertySeen && propertyKey == group.propertyKey && objectId == target) {
                const RuntimePropertyValue* value = record->property(kKeyFrameDoubleValue);
                // A keyframe lacking a double value still counts as keyed, with 0.0.
                values.insert(value != nullptr && value->kind == RuntimePropertyValueKind::double_
                                  ? value->doubleValue
                                  : 0.0);
            }
        }
    }
    return values;
}

// Applies one of two rules to the values a segment keys for a target. Reference is used only by
// the difference rule, expected only by the match rule.
bool satisfies(const std::set<double>& values, bool mustMatch, double expected, double reference) {
    // Needed before the match rule, because all_of is true for an empty range and an unkeyed
    // target would pass.
    if (values.empty()) {
        return false;
    }
    // Every value must match: with 1.0 expected, {1.0} passes and {0.0, 1.0} fails.
    if (mustMatch) {
        return std::all_of(values.begin(), values.end(),
                           [&](double v) { return std::fabs(v - expected) <= kTolerance; });
    }
    // One differing value is enough: with reference 0.0, {0.0, 0.3} passes and {0.0} fails.
    return std::any_of(values.begin(), values.end(), [&](double v) { return std::fabs(v - reference) > kTolerance; });
}

// Reports all rule errors in one pass instead of returning at the first.
bool checkRules(const AnimationStateIsolationRules& rules, Diagnostics& diagnostics) {
    bool ok = true;
    if (rules.ownerAnimation.empty()) {
        diagnostics.error("animation_state_isolation_checker.empty_owner",
                          "owner animation is required for state isolation checks");
        ok = false;
    }
    if (rules.acceptedAnimations.empty()) {
        diagnostics.error("animation_state_isolation_checker.empty_accepted_animations",
                          "accepted animation list is required for state isolation checks");
        ok = false;
    }
    if (rules.ownerOnlyTargets.empty()) {
        diagnostics.error("animation_state_isolation_checker.empty_targets",
                          "at least one owner-only target group is required for state isolation checks");
        ok = false;
    }
    // Skipped for an empty owner, which has already been reported above.
    if (!rules.ownerAnimation.empty() &&
        std::find(rules.acceptedAnimations.begin(), rules.acceptedAnimations.end(), rules.ownerAnimation) ==
            rules.acceptedAnimations.end()) {
        diagnostics.error("animation_state_isolation_checker.owner_not_accepted",
                          "owner animation must be present in the accepted animation list");
        ok = false;
    }
    for (const OwnerOnlyTargetGroup& group : rules.ownerOnlyTargets) {
        if (group.propertyKey == 0) {
            diagnostics.error("animation_state_isolation_checker.empty_property_key",
                              "owner-only target group is missing a runtime property key");
            ok = false;
        }
        if (group.targetIds.empty()) {
            diagnostics.error("animation_state_isolation_checker.empty_target_ids",
                              "owner-only target group has no generated target object ids");
            ok = false;
        }
    }
    return ok;
}

std::string fixedSix(double value) {
    char buffer[64];
    // Six decimals, so 0.5 prints as 0.500000; snprintf cuts longer text to fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

} // namespace

bool AnimationStateIsolationChecker::check(const std::vector<RuntimeRecord>& records,
                                           const AnimationStateIsolationRules& rules, Diagnostics& diagnostics) const {
    // Must come first: with no accepted animations or no targets the loops below would have
    // nothing to test and would report success.
    if (!checkRules(rules, diagnostics)) {
        return false;
    }
    if (records.empty()) {
        diagnostics.error("animation_state_isolation_checker.empty_records",
                          "no runtime records were parsed; animation-switch state isolation cannot be verified");
        return false;
    }

    const std::map<std::string, std::vector<Segment>> segments = cutSegments(records);
    bool ok = true;
    for (const std::string& animation : rules.acceptedAnimations) {
        const auto found = segments.find(animation);
        if (found == segments.end()) {
            diagnostics.error("animation_state_isolation_checker.missing_animation",
                              "accepted animation is missing from runtime record stream: " + animation);
            ok = false;
            // Without segments there is nothing to test for this name, but later animations are
            // still examined.
            continue;
        }
        const bool isOwner = animation == rules.ownerAnimation;
        for (const OwnerOnlyTargetGroup& group : rules.ownerOnlyTargets) {
            const double expected = isOwner ? group.ownerValue : group.otherValue;
            const bool mustMatch = isOwner ? group.ownerMustMatch : group.otherMustMatch;
            for (const std::uint64_t target : group.targetIds) {
                // Among animations of the same name, one satisfying segment is enough. The choice
                // is made anew for each target, so two targets may be satisfied by different
                // segments.
                const bool satisfied =
                    std::any_of(found->second.begin(), found->second.end(), [&](const Segment& segment) {
                        // The reference is otherValue for the owner as well, so an owner under the
                        // difference rule must move away from the state the others use.
                        return satisfies(keyedValues(segment, group, target), mustMatch, expected, group.otherValue);
                    });
                if (!satisfied) {
                    diagnostics.error("animation_state_isolation_checker.state_not_isolated",
                                      "animation '" + animation + "' does not key " +
                                          (group.label.empty() ? std::string("owner-only target") : group.label) +
                                          " object " + std::to_string(target) + " to expected value " +
                                          fixedSix(expected));
                    ok = false;
                }
            }
        }
    }
    if (!ok) {
        return false;
    }
    diagnostics.info("animation_state_isolation_checker.complete",
                     "animation-switch owner-only state isolation checks passed");
    // Errors already in the caller's diagnostics also make the result false, even when every check
    // here passed.
    return diagnostics.ok();
}

} // namespace quorlin::rive_preview
