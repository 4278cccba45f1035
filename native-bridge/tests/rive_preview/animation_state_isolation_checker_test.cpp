/*
 * Runs the animation isolation checker over small hand-built record lists and compares the
 * diagnostic codes it reports. The lists are flat, so order carries the structure: an animation
 * record opens a segment, and the keyed object, keyed property and frame after it belong together
 * only in that sequence. The helpers build single records, then a whole segment, then joined
 * segments, and run() feeds them to a fresh checker. One rule set, with owner "On" and other
 * animation "Off", is the base that tests alter one field at a time.
 */
#include "rive_preview/pipeline/animation_state_isolation_checker.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;

namespace {

using Codes = std::vector<std::string>;

// A record without properties. The artboard defaults to 0, the one whose animations the base rules
// are tested against.
RuntimeRecord record(const std::string& typeName, std::int32_t artboard = 0) {
    RuntimeRecord r;
    r.typeName = typeName;
    r.artboardIndex = artboard;
    return r;
}

RuntimeRecord animation(const std::string& name, std::int32_t artboard = 0) {
    RuntimeRecord r = record("LinearAnimation", artboard);
    RuntimePropertyValue value;
    value.kind = RuntimePropertyValueKind::string;
    value.stringValue = name;
    // The checker finds an animation's name under this key, so it has to match the key the checker
    // reads.
    r.properties[55] = value;
    return r;
}

// The value's kind is left at its default here, unlike in the string and double records, which set
// theirs.
RuntimeRecord withUint(const std::string& typeName, std::uint64_t key, std::uint64_t v) {
    RuntimeRecord r = record(typeName);
    RuntimePropertyValue value;
    value.uintValue = v;
    r.properties[key] = value;
    return r;
}

RuntimeRecord keyedObject(std::uint64_t id) { return withUint("KeyedObject", 51, id); }
RuntimeRecord keyedProperty(std::uint64_t key) { return withUint("KeyedProperty", 53, key); }

RuntimeRecord frame(double v) {
    RuntimeRecord r = record("KeyFrameDouble");
    RuntimePropertyValue value;
    value.kind = RuntimePropertyValueKind::double_;
    value.doubleValue = v;
    r.properties[70] = value;
    return r;
}

// Owner "On" must key object 7's opacity (key 18) to 1; "Off" must key it to 0.
AnimationStateIsolationRules rules() {
    AnimationStateIsolationRules s;
    s.ownerAnimation = "On";
    // The owner has to be in this list too, or the rules themselves are refused. Each name listed
    // also needs an animation among the records, or the check ends in missing_animation.
    s.acceptedAnimations = {"On", "Off"};
    OwnerOnlyTargetGroup group;
    group.propertyKey = 18;
    group.targetIds = {7};
    group.ownerValue = 1.0;
    group.otherValue = 0.0;
    s.ownerOnlyTargets.push_back(group);
    return s;
}

// The smallest segment that can satisfy the rules: the name, object 7, property 18, then one
// frame. Leaving out or moving a record breaks the link between the frame and its target.
std::vector<RuntimeRecord> keyed(const std::string& name, double value) {
    return {animation(name), keyedObject(7), keyedProperty(18), frame(value)};
}

// Takes the first list by value, so the caller's list stays unchanged. The order of the arguments
// is the order of the segments.
std::vector<RuntimeRecord> joined(std::vector<RuntimeRecord> a, const std::vector<RuntimeRecord>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Checks the result against expectOk, which is false by default, and returns the codes. A call
// that expects success may drop them, since the result is already tested here.
Codes run(const std::vector<RuntimeRecord>& records, const AnimationStateIsolationRules& s, bool expectOk = false) {
    Diagnostics d;
    EXPECT_EQ(AnimationStateIsolationChecker().check(records, s, d), expectOk);
    return codesOf(d);
}

} // namespace

TEST(AnimationStateIsolationChecker, RuleErrors) {
    // Problems in the rules are gathered rather than stopping at the first, and the codes come in
    // this order.
    EXPECT_EQ(run(keyed("On", 1.0), AnimationStateIsolationRules{}),
              (Codes{"animation_state_isolation_checker.empty_owner",
                     "animation_state_isolation_checker.empty_accepted_animations",
                     "animation_state_isolation_checker.empty_targets"}));

    AnimationStateIsolationRules notAccepted = rules();
    notAccepted.acceptedAnimations = {"Off"};
    // The records are empty as well, yet only the rule error is reported: faulty rules end the
    // check before the records are looked at.
    EXPECT_EQ(run({}, notAccepted), Codes{"animation_state_isolation_checker.owner_not_accepted"});

    AnimationStateIsolationRules badGroup = rules();
    // A property key of 0 counts as not set.
    badGroup.ownerOnlyTargets[0].propertyKey = 0;
    badGroup.ownerOnlyTargets[0].targetIds.clear();
    EXPECT_EQ(run({}, badGroup), (Codes{"animation_state_isolation_checker.empty_property_key",
                                       "animation_state_isolation_checker.empty_target_ids"}));

    EXPECT_EQ(run({}, rules()), Codes{"animation_state_isolation_checker.empty_records"});
}

TEST(AnimationStateIsolationChecker, IsolatedAnimationsPass) {
    Diagnostics d;
    // 1.00005 is 0.00005 away from the expected 1.0 and passes, while the next test's 1.0002,
    // 0.0002 away, fails. The tolerance therefore lies between the two.
    EXPECT_TRUE(AnimationStateIsolationChecker().check(joined(keyed("On", 1.00005), keyed("Off", 0.0)), rules(), d));
    ASSERT_EQ(codesOf(d), Codes{"animation_state_isolation_checker.complete"});
    EXPECT_EQ(d.entries()[0].message, "animation-switch owner-only state isolation checks passed");
}

TEST(AnimationStateIsolationChecker, ValueOutsideTheToleranceFails) {
    Diagnostics d;
    EXPECT_FALSE(AnimationStateIsolationChecker().check(joined(keyed("On", 1.0002), keyed("Off", 0.0)), rules(), d));
    // The codes are asserted before entries()[0] is read, so an empty list ends the test instead
    // of being indexed.
    ASSERT_EQ(codesOf(d), Codes{"animation_state_isolation_checker.state_not_isolated"});
    EXPECT_EQ(d.entries()[0].message,
              "animation 'On' does not key owner-only target object 7 to expected value 1.000000");
}

TEST(AnimationStateIsolationChecker, SegmentsAndOwnershipRules) {
    // Animations of another artboard do not count.
    EXPECT_EQ(run(joined(keyed("On", 1.0), {animation("Off", 1), keyedObject(7), keyedProperty(18), frame(0.0)}),
                  rules()),
              Codes{"animation_state_isolation_checker.missing_animation"});

    // A target keyed only in the second of two same-named segments is satisfied.
    run(joined(joined(keyed("On", 1.0), {animation("Off"), keyedObject(9)}), keyed("Off", 0.0)), rules(), true);

    // A frame after a KeyedObject without its KeyedProperty does not count.
    EXPECT_EQ(run(joined(keyed("On", 1.0), {animation("Off"), keyedObject(7), frame(0.0)}), rules()),
              Codes{"animation_state_isolation_checker.state_not_isolated"});

    // A segment ends at the first record that is not a keyframe record.
    EXPECT_EQ(run(joined(keyed("On", 1.0), {animation("Off"), record("Shape"), keyedObject(7), keyedProperty(18),
                                             frame(0.0)}),
                  rules()),
              Codes{"animation_state_isolation_checker.state_not_isolated"});

    // The difference rule compares with otherValue for both roles.
    AnimationStateIsolationRules differ = rules();
    // With ownerMustMatch off, the owner's value need only differ from otherValue. So 0.5 against
    // 0.0 passes below, although ownerValue is 1.0, and 0.0 fails because it equals otherValue.
    differ.ownerOnlyTargets[0].ownerMustMatch = false;
    // A label takes the place of "owner-only target" in the message.
    differ.ownerOnlyTargets[0].label = "lamp";
    run(joined(keyed("On", 0.5), keyed("Off", 0.0)), differ, true);
    Diagnostics d;
    AnimationStateIsolationChecker().check(joined(keyed("On", 0.0), keyed("Off", 0.0)), differ, d);
    EXPECT_EQ(d.entries()[0].message, "animation 'On' does not key lamp object 7 to expected value 1.000000");
}
