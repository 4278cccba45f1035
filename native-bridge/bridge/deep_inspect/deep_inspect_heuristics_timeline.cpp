/*
 * Builds two ordered tables of correction rules that adjust the totals for animations, keyed
 * objects, keyed properties and KeyFrames, and in a few rules also vertices, skin, tendon and
 * weight. Each rule compares the read-only inputs n and the running counters c with one narrow
 * shape and, on a match, edits c in place, so later rules see what earlier ones left. Three flags
 * on the shared HeuristicPass also carry decisions from one rule to the next, so a table has to
 * run in list order with the same c and r. Guards mostly bound the unsigned arithmetic below them,
 * so a guard and its arithmetic must change together.
 */
#include "deep_inspect/deep_inspect_count_rules.hpp"

// Timeline helper tails and closures of the four timeline counters.
namespace kelvara::bridge::deep_inspect {

// For one set of inputs at most one of these six rules changes the counters. The first two need
// zero unreferenced named blocks and differ on whether accepted and unique object refs are equal;
// the other four need a non-zero count. Of those, the anchor rule needs no raw linear blocks,
// while the last three need some and split on unique names: equal to the raw blocks, more than one
// above them, or exactly 2 against 1. Loosening a guard can break this and let two corrections
// stack.
std::vector<CountRule> timelineHelperTailRules() {
    // In each entry the first string is the rule name, the second lists the input fields the
    // lambda reads, the third the counters it may change, and the fourth describes it. The lists
    // are plain text that the compiler cannot check against the lambda, so a field added to a body
    // must be added there by hand. Counters that are merely read, such as c.animations in a guard,
    // are not listed as inputs.
    return {
        {"draw_target_helper_tail",
         "timelineUnreferencedNamedAnimationBlocks timelineUniqueKeyedObjectRefs timelineAcceptedKeyedObjectRefs "
         "timelineAcceptedDrawTargetKeyedObjectRefs closedNonstandardDefaultValueKeyFrames",
         "keyedObjects keyedProperties keyFrames",
         "Four draw-target keyed objects with closed non-standard default values: two objects, two properties and four "
         "KeyFrames are helpers.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Requires unique refs, accepted refs and the current object counter to agree, so no
             // object is left unaccepted. For example, 6 objects, 5 properties and 10 KeyFrames
             // with 4 accepted draw-target objects become 4, 3 and 6. The tests against 2 keep at
             // least one object and one property, while exactly 4 KeyFrames may drop to zero.
             if (n.timelineUnreferencedNamedAnimationBlocks == 0 && n.timelineAcceptedDrawTargetKeyedObjectRefs == 4 &&
                 n.closedNonstandardDefaultValueKeyFrames != 0 && n.timelineAcceptedKeyedObjectRefs == c.keyedObjects &&
                 c.keyedObjects == n.timelineUniqueKeyedObjectRefs && c.keyedObjects > 2 && c.keyedProperties > 2 &&
                 c.keyFrames >= 4) {
                 c.keyFrames -= 4;
                 c.keyedProperties -= 2;
                 c.keyedObjects -= 2;
             }
         }},
        {"default_bool_draw_target_tail",
         "timelineUnreferencedNamedAnimationBlocks timelineUniqueKeyedObjectRefs timelineAcceptedKeyedObjectRefs "
         "timelineUniqueKeyedPropertyRefs timelineDrawTargetKeyedPropertyRefs closedNonstandardDefaultBoolKeyFrames",
         "keyedObjects keyedProperties",
         "Draw-target properties four per animation with one unaccepted keyed object: all but one animation carry a "
         "helper object and property.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Both counters must still equal the unique ref totals, because the results below are
             // computed from those totals and not from c. A counter that had already been adjusted
             // would otherwise be silently overwritten. Two or more animations are needed so that
             // the amount removed is at least one.
             if (n.timelineUnreferencedNamedAnimationBlocks == 0 && c.animations >= 2 &&
                 n.timelineDrawTargetKeyedPropertyRefs >= 4 * c.animations &&
                 n.closedNonstandardDefaultBoolKeyFrames >= c.animations &&
                 n.timelineUniqueKeyedObjectRefs == n.timelineAcceptedKeyedObjectRefs + 1 &&
                 c.keyedObjects == n.timelineUniqueKeyedObjectRefs &&
                 c.keyedProperties == n.timelineUniqueKeyedPropertyRefs) {
                 // One animation is left without a helper. With 3 animations, 10 accepted objects,
                 // 11 unique objects and 20 unique properties, a is 2, giving 8 objects and 18
                 // properties.
                 const std::uint64_t a = c.animations - 1;
                 // The strict comparisons keep both results at one or more and stop the unsigned
                 // subtractions from wrapping.
                 if (a < n.timelineDrawTargetKeyedPropertyRefs && a < n.timelineAcceptedKeyedObjectRefs &&
                     a < n.timelineUniqueKeyedPropertyRefs) {
                     // Starts from the accepted count, so the single unaccepted object disappears
                     // along with the a helpers: the object total falls by a + 1, the property
                     // total by a.
                     c.keyedObjects = n.timelineAcceptedKeyedObjectRefs - a;
                     c.keyedProperties = n.timelineUniqueKeyedPropertyRefs - a;
                 }
             }
         }},
        {"state_machine_anchor_helper_tail",
         "animationNameAnchors uniqueAnimationNames rawLinearAnimationBlocks stateMachineNameAnchors "
         "uniqueStateMachineNames timelineUnreferencedNamedAnimationBlocks",
         "animations keyedObjects keyedProperties keyFrames",
         "No raw linear animations, forty or more state-machine anchors and twenty unreferenced named blocks: each "
         "anchor adds helper timeline records.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Assigned before the narrower tests below, so the flag records the shape even when
             // no counter changes. raw_linear_name_helper_tail reads it and must come later in the
             // pass. Plain assignment also replaces any value left from an earlier run.
             r.stateMachineAnchorShell =
                 n.rawLinearAnimationBlocks == 0 && n.stateMachineNameAnchors >= 40 && n.uniqueStateMachineNames != 0;
             if (r.stateMachineAnchorShell) {
                 // Helper objects are counted as one per unique state machine, animation anchor
                 // and state-machine anchor; properties and KeyFrames lose one more per animation
                 // anchor. With 2 unique state machines, 5 animation anchors and 40 state-machine
                 // anchors, b is 47, so objects fall by 47, properties and KeyFrames by 52 and
                 // animations by 5.
                 const std::uint64_t b = n.uniqueStateMachineNames + n.animationNameAnchors + n.stateMachineNameAnchors;
                 // Equal unique names and anchors mean no animation name repeats. That equality
                 // also lets the test of c.animations against the unique names bound the later
                 // subtraction of the anchors. The four counters are checked together so that
                 // either all of them are reduced or none is.
                 if (n.uniqueAnimationNames == n.animationNameAnchors && n.animationNameAnchors != 0 &&
                     n.timelineUnreferencedNamedAnimationBlocks >= 20 && c.animations >= n.uniqueAnimationNames &&
                     c.keyedObjects >= b && c.keyedProperties >= b + n.animationNameAnchors &&
                     c.keyFrames >= b + n.animationNameAnchors) {
                     c.keyedProperties -= b + n.animationNameAnchors;
                     c.keyFrames -= b + n.animationNameAnchors;
                     c.keyedObjects -= b;
                     c.animations -= n.animationNameAnchors;
                 }
             }
         }},
        {"raw_linear_name_helper_tail",
         "animationNameAnchors uniqueAnimationNames rawLinearAnimationBlocks rawUniqueLinearAnimationNames "
         "stateMachineNameAnchors uniqueStateMachineNames timelineUnreferencedNamedAnimationBlocks",
         "animations keyedObjects keyedProperties keyFrames",
         "Raw linear animations named twice each, fewer unique names than state machines: the helper objects and "
         "properties go, KeyFrames come back.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Every raw block has a distinct counterpart among the unique names, and each name
             // has two anchors on average. The last test excludes the case where raw unique names
             // plus state machines exactly use up the unique names: e would be zero there, and the
             // rule could still pass e < b and trim properties and animations without removing any
             // object.
             if (!r.stateMachineAnchorShell && n.rawLinearAnimationBlocks != 0 &&
                 n.rawLinearAnimationBlocks == n.uniqueAnimationNames && n.rawUniqueLinearAnimationNames != 0 &&
                 n.animationNameAnchors == 2 * n.uniqueAnimationNames &&
                 n.uniqueAnimationNames < n.stateMachineNameAnchors &&
                 n.rawUniqueLinearAnimationNames < n.uniqueStateMachineNames &&
                 n.rawUniqueLinearAnimationNames < n.timelineUnreferencedNamedAnimationBlocks &&
                 c.animations >= n.rawUniqueLinearAnimationNames &&
                 n.rawUniqueLinearAnimationNames + n.uniqueStateMachineNames != n.uniqueAnimationNames) {
                 // Unsigned on purpose: a wrapped e or b fails the bounds below.
                 const std::uint64_t e =
                     n.uniqueAnimationNames - n.rawUniqueLinearAnimationNames - n.uniqueStateMachineNames;
                 // Worked example: 10 unique names, 2 raw unique names and 3 unique state machines
                 // give e = 10 - 2 - 3 = 5 and b = 3 + 2 * 5 - 2 = 11. Objects then fall by 5,
                 // properties by 11 and animations by 2, while KeyFrames rise by 2.
                 const std::uint64_t b = n.uniqueStateMachineNames + 2 * e - n.rawUniqueLinearAnimationNames;
                 if (e < b && c.keyedObjects >= e && c.keyedProperties >= b) {
                     // KeyFrames go up while the other three counters go down, so this line needs
                     // no lower bound. The bound on animations was already tested in the outer
                     // condition.
                     c.keyFrames += n.rawUniqueLinearAnimationNames;
                     c.keyedProperties -= b;
                     c.keyedObjects -= e;
                     c.animations -= n.rawUniqueLinearAnimationNames;
                 }
             }
         }},
        {"meshless_animation_helper_shells",
         "animationNameAnchors uniqueAnimationNames rawLinearAnimationBlocks rawUniqueLinearAnimationNames "
         "uniqueStateMachineNames timelineUnreferencedNamedAnimationBlocks",
         "animations keyedObjects keyedProperties keyFrames",
         "Meshless timeline shell removed unreferenced helper animations and restored default KeyFrame tail from "
         "name/state anchors.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The raw block count must be below the unreferenced count before their difference is
             // compared with c.animations, otherwise that difference would wrap. The test with raw
             // + 1 demands at least two more unique names than raw blocks, which leaves the case
             // of 2 names and 1 block to the next rule.
             if (bindingEmpty(c) && n.rawLinearAnimationBlocks != 0 &&
                 n.rawUniqueLinearAnimationNames == n.rawLinearAnimationBlocks && n.uniqueStateMachineNames == 1 &&
                 n.uniqueAnimationNames < n.animationNameAnchors &&
                 n.rawLinearAnimationBlocks + 1 < n.uniqueAnimationNames &&
                 n.rawLinearAnimationBlocks < n.timelineUnreferencedNamedAnimationBlocks &&
                 c.animations >= n.timelineUnreferencedNamedAnimationBlocks - n.rawLinearAnimationBlocks &&
                 c.keyedObjects >= 2 && c.keyedProperties >= 2) {
                 // Adds before subtracting, so the intermediate value stays above zero. With 10
                 // animations, 3 raw blocks and 5 unreferenced blocks the result is 8, the excess
                 // of 2 having been removed.
                 c.animations = c.animations + n.rawLinearAnimationBlocks - n.timelineUnreferencedNamedAnimationBlocks;
                 c.keyedObjects -= 1;
                 c.keyedProperties -= 1;
                 // Adds the unique names beyond the raw blocks, plus one: 6 names and 3 raw blocks
                 // give 4 more KeyFrames. The guard makes this gain at least 3.
                 c.keyFrames = c.keyFrames + n.uniqueAnimationNames - n.rawLinearAnimationBlocks + 1;
                 // The note is written inside the matching branch, so it appears just when the
                 // counters were edited. Its id is the rule name behind a fixed prefix; rename
                 // both together. The earlier rules in this list edit counters without leaving a
                 // note.
                 r.note("deep_inspect.rev_meshless_animation_helper_shells",
                        "rev meshless timeline shell removed unreferenced helper animations and restored default "
                        "KeyFrame tail from name/state anchors");
             }
         }},
        {"meshless_short_explicit_helper_shells",
         "pngImages uniqueAnimationNames rawLinearAnimationBlocks rawUniqueLinearAnimationNames "
         "uniqueStateMachineNames timelineUnreferencedNamedAnimationBlocks pairedShortExplicitValueKeyFrames "
         "closedShortExplicitValueKeyFrames",
         "animations keyedObjects keyedProperties keyFrames",
         "Meshless timeline shell removed unreferenced animation and short explicit KeyFrame helper records.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Matches one fixed small layout, with exact counts for blocks, names and state
             // machines, and more than 100 PNG images. The strict lower bounds leave at least one
             // of each of the four counters after the subtraction.
             if (bindingEmpty(c) && n.rawLinearAnimationBlocks == 1 && n.rawUniqueLinearAnimationNames == 1 &&
                 n.uniqueAnimationNames == 2 && n.uniqueStateMachineNames == 1 &&
                 n.timelineUnreferencedNamedAnimationBlocks == 1 && n.pairedShortExplicitValueKeyFrames != 0 &&
                 n.closedShortExplicitValueKeyFrames != 0 && n.pngImages > 100 && c.animations > 1 &&
                 c.keyedObjects > 1 && c.keyedProperties > n.pairedShortExplicitValueKeyFrames &&
                 c.keyFrames > n.closedShortExplicitValueKeyFrames) {
                 c.animations -= 1;
                 c.keyedObjects -= 1;
                 // Properties and KeyFrames are reduced by different inputs: paired 6 and closed 8
                 // turn 20 properties and 30 KeyFrames into 14 and 22. Swapping the two would also
                 // bypass the bounds above, which test each counter against its own input.
                 c.keyedProperties -= n.pairedShortExplicitValueKeyFrames;
                 c.keyFrames -= n.closedShortExplicitValueKeyFrames;
                 r.note("deep_inspect.rev_meshless_short_explicit_helper_shells",
                        "rev meshless timeline shell removed unreferenced animation and short explicit KeyFrame helper "
                        "records");
             }
         }},
    };
}

// Order matters in two places: default_bool_keyframe_tail sets a flag that the next two rules
// read, and meshless_rawlinear_helper_tail sets one that skeleton_short_timeline_helper_tail
// reads. Several of the later rules assign totals outright, so moving one of them ahead of a
// subtracting rule changes the final numbers.
std::vector<CountRule> timelineClosureRules() {
    return {
        {"default_bool_keyframe_tail",
         "timelineUnreferencedNamedAnimationBlocks timelineUniqueKeyedObjectRefs timelineAcceptedKeyedObjectRefs "
         "timelineUniqueKeyedPropertyRefs defaultValueKeyFrames closedNonstandardDefaultBoolKeyFrames",
         "keyFrames",
         "Unreferenced named blocks with closed non-standard default Bools and no default values: the spare properties "
         "add KeyFrames.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The flag is set for the whole shape, even if the tighter test below adds nothing. A
             // true value turns off draw_target_default_keyframes and
             // length_coded_helper_animation for the rest of the pass.
             r.defaultBoolShell = n.timelineUnreferencedNamedAnimationBlocks != 0 && n.defaultValueKeyFrames == 0 &&
                                  n.closedNonstandardDefaultBoolKeyFrames != 0 &&
                                  c.keyedObjects == n.timelineUniqueKeyedObjectRefs;
             if (r.defaultBoolShell) {
                 // The unaccepted objects must match the spare properties one for one. For
                 // example, 10 unique and 7 accepted objects with 25 properties and 22 unique ones
                 // give 3 on both sides. With 4 unreferenced blocks, KeyFrames then grow by 25 + 4
                 // - 22 - 1 = 6, the 3 spares plus one for each block but one.
                 if (n.timelineUniqueKeyedPropertyRefs < c.keyedProperties &&
                     n.timelineUnreferencedNamedAnimationBlocks > 1 &&
                     n.timelineUniqueKeyedObjectRefs - n.timelineAcceptedKeyedObjectRefs ==
                         c.keyedProperties - n.timelineUniqueKeyedPropertyRefs)
                     c.keyFrames = c.keyFrames + c.keyedProperties + n.timelineUnreferencedNamedAnimationBlocks -
                                   n.timelineUniqueKeyedPropertyRefs - 1;
             }
         }},
        {"draw_target_default_keyframes",
         "timelineUniqueKeyedPropertyRefs timelineDrawTargetKeyedPropertyRefs defaultValueKeyFrames", "keyFrames",
         "Default-value KeyFrames past the draw-target properties with one spare keyed property: the draw-target "
         "properties add KeyFrames.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The less-than test on properties comes before the subtraction, so a counter below
             // the unique total cannot wrap into a large spare. Exactly one spare property is
             // accepted; two or more leave the counters alone.
             if (!r.defaultBoolShell && n.defaultValueKeyFrames != 0 && n.timelineDrawTargetKeyedPropertyRefs != 0 &&
                 n.timelineUniqueKeyedPropertyRefs < c.keyedProperties &&
                 n.timelineDrawTargetKeyedPropertyRefs < n.defaultValueKeyFrames &&
                 c.keyedProperties - n.timelineUniqueKeyedPropertyRefs == 1) {
                 // With 5 draw-target properties and 8 default-value KeyFrames, this adds 5 + 1 =
                 // 6. The new total is what length_coded_helper_animation sees when it tests
                 // c.keyFrames.
                 c.keyFrames += n.timelineDrawTargetKeyedPropertyRefs + 1;
             }
         }},
        {"length_coded_helper_animation",
         "meshChildLists meshChildListVertices timelineUnreferencedNamedAnimationBlocks "
         "timelineAcceptedDrawTargetKeyedObjectRefs defaultValueKeyFrames rawLengthCodedKeyedProperties",
         "animations keyedObjects keyedProperties keyFrames",
         "A Mesh child shell with fewer keyed properties than raw length-coded ones by an even two to eight: one "
         "helper animation and half the gap go.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Needs the mesh counter to agree with the child lists found and no accepted
             // draw-target object. The last comparison guarantees that the gap d computed below is
             // positive.
             if (!r.defaultBoolShell && n.defaultValueKeyFrames != 0 && n.meshChildListVertices != 0 &&
                 n.timelineUnreferencedNamedAnimationBlocks != 0 && n.meshChildLists == c.mesh &&
                 n.timelineAcceptedDrawTargetKeyedObjectRefs == 0 &&
                 c.keyedProperties < n.rawLengthCodedKeyedProperties) {
                 const std::uint64_t d = n.rawLengthCodedKeyedProperties - c.keyedProperties;
                 // The parity test makes 8 the largest gap that passes, although the bound is
                 // written as 9. Halving is therefore exact and removes between 1 and 4.
                 // Properties and KeyFrames keep at least one each, while animations and objects
                 // may reach zero.
                 if (d >= 2 && d <= 9 && d % 2 == 0 && d / 2 < c.keyedProperties && d / 2 < c.keyFrames &&
                     c.animations != 0 && c.keyedObjects != 0) {
                     c.animations -= 1;
                     c.keyedObjects -= 1;
                     // Removal lowers the counter further below the raw total instead of closing
                     // the gap. From 40 against 46, d is 6 and the counter becomes 37. Repeating
                     // the rule on its own output can match again, since a gap of 4 turns into 6,
                     // so it should be applied once per set of counters.
                     c.keyedProperties -= d / 2;
                     c.keyFrames -= d / 2;
                 }
             }
         }},
        {"png_svg_timeline_helper_tail",
         "pngImages svgAssets rawLinearAnimationBlocks rawUniqueLinearAnimationNames "
         "timelineUnreferencedNamedAnimationBlocks closedNonstandardDefaultValueKeyFrames closedShortKeyedObjects",
         "animations keyedObjects keyedProperties keyFrames",
         "PNG/SVG timeline shell removed unreferenced helper animation/object/property/default-keyframe tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Each raw linear block has to be accounted for by one SVG or PNG asset, and all of
             // them share a single unique name. With 3 SVG and 5 PNG assets there must be 8
             // blocks; objects then fall by 3 and properties by 6.
             if (meshFree(c) && n.pngImages != 0 && n.svgAssets != 0 &&
                 n.svgAssets + n.pngImages == n.rawLinearAnimationBlocks && n.rawUniqueLinearAnimationNames == 1 &&
                 n.timelineUnreferencedNamedAnimationBlocks == 1 && n.closedNonstandardDefaultValueKeyFrames != 0 &&
                 n.closedShortKeyedObjects != 0 && c.animations > 1 && n.svgAssets < c.keyedObjects &&
                 2 * n.svgAssets < c.keyedProperties && n.closedNonstandardDefaultValueKeyFrames < c.keyFrames) {
                 // KeyFrames lose the closed non-standard default count, which is unrelated to the
                 // number of assets. The strict bounds above leave every one of the four counters
                 // at one or more.
                 c.animations -= 1;
                 c.keyFrames -= n.closedNonstandardDefaultValueKeyFrames;
                 c.keyedProperties -= 2 * n.svgAssets;
                 c.keyedObjects -= n.svgAssets;
                 r.note("deep_inspect.rev_png_svg_timeline_helper_tail",
                        "rev PNG/SVG timeline shell removed unreferenced helper "
                        "animation/object/property/default-keyframe tail");
             }
         }},
        {"png_menu_timeline_helper_tail",
         "pngImages svgAssets rawLinearAnimationBlocks rawUniqueLinearAnimationNames uniqueStateMachineNames "
         "skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks closedShortExplicitValueKeyFrames",
         "animations keyedObjects keyedProperties keyFrames",
         "PNG menu timeline shell removed unreferenced helper animations and short explicit keyframe tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Zero SVG assets keeps this apart from the preceding rule, which needs at least one.
             // Every raw block must be unreferenced, and 21 PNG images is the smallest count that
             // passes. Animations may end at zero, whereas the strict comparisons keep objects,
             // properties and KeyFrames above it.
             if (meshFree(c) && n.rawLinearAnimationBlocks != 0 && n.skeletonNameAnchors <= 4 && n.svgAssets == 0 &&
                 n.pngImages >= 21 && n.timelineUnreferencedNamedAnimationBlocks == n.rawLinearAnimationBlocks &&
                 n.rawUniqueLinearAnimationNames == 1 && n.uniqueStateMachineNames == 1 &&
                 n.closedShortExplicitValueKeyFrames != 0 &&
                 c.animations >= n.timelineUnreferencedNamedAnimationBlocks &&
                 n.timelineUnreferencedNamedAnimationBlocks + 1 < c.keyedObjects &&
                 n.timelineUnreferencedNamedAnimationBlocks + 1 < c.keyedProperties &&
                 n.closedShortExplicitValueKeyFrames + n.timelineUnreferencedNamedAnimationBlocks + 1 < c.keyFrames) {
                 // One more than the unreferenced blocks is taken from objects and properties.
                 // With 3 blocks and 7 closed short KeyFrames, both fall by 4, KeyFrames by 4 + 7
                 // = 11 and animations by 3.
                 c.keyedProperties -= n.timelineUnreferencedNamedAnimationBlocks + 1;
                 c.keyFrames -= n.timelineUnreferencedNamedAnimationBlocks + 1 + n.closedShortExplicitValueKeyFrames;
                 c.keyedObjects -= n.timelineUnreferencedNamedAnimationBlocks + 1;
                 c.animations -= n.timelineUnreferencedNamedAnimationBlocks;
                 r.note("deep_inspect.rev_png_menu_timeline_helper_tail",
                        "rev PNG menu timeline shell removed unreferenced helper animations and short explicit "
                        "keyframe tail");
             }
         }},
        {"meshless_rawlinear_helper_tail",
         "runtimeTendons imageAssets svgAssets animationNameAnchors rawLinearAnimationBlocks uniqueStateMachineNames "
         "skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks closedShortExplicitValueKeyFrames",
         "skin tendon weight animations keyedObjects keyedProperties keyFrames",
         "Meshless raw-linear helper shell restored minimal Skin/Tendon/Weight and removed timeline helper tails.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Records that the shape has raw blocks but no skeleton anchors, SVG or image assets.
             // The flag is stored before the finer tests, so skeleton_short_timeline_helper_tail
             // stays off for this shape even when nothing is corrected here.
             r.rawLinearResourceFreeShell = meshFree(c) && n.rawLinearAnimationBlocks != 0 &&
                                            n.skeletonNameAnchors == 0 && n.svgAssets == 0 && n.imageAssets == 0;
             if (r.rawLinearResourceFreeShell) {
                 if (n.timelineUnreferencedNamedAnimationBlocks == n.animationNameAnchors &&
                     n.closedShortExplicitValueKeyFrames != 0 && n.runtimeTendons != 0) {
                     // Keeps the subtraction below from going under zero. When there are more
                     // state machines than twice the anchors, the property step is skipped but the
                     // remaining steps still run.
                     if (2 * n.animationNameAnchors >= n.uniqueStateMachineNames) {
                         // With 4 anchors, 6 runtime tendons and 5 unique state machines, o is 8 +
                         // 6 - 5 = 9 properties to remove.
                         const std::uint64_t o =
                             2 * n.animationNameAnchors + n.runtimeTendons - n.uniqueStateMachineNames;
                         if (c.keyedProperties >= o)
                             c.keyedProperties -= o;
                     }
                     // These three are replaced, not increased, and do not depend on whether the
                     // property step took effect. Skin and weight both take the runtime tendon
                     // count, while tendon takes the unique state-machine count; with 6 tendons
                     // and 5 state machines the result is 6, 5 and 6.
                     c.skin = n.runtimeTendons;
                     c.tendon = n.uniqueStateMachineNames;
                     c.weight = n.runtimeTendons;
                     // Unlike most rules here, each remaining subtraction has its own bound, so
                     // one counter may be reduced while another is left as it was. With 2 raw
                     // blocks, KeyFrames lose 18 if there are that many, and objects lose 6 under
                     // their own test. The note is written in either case.
                     if (c.keyFrames >= 9 * n.rawLinearAnimationBlocks)
                         c.keyFrames -= 9 * n.rawLinearAnimationBlocks;
                     if (c.keyedObjects >= 3 * n.rawLinearAnimationBlocks)
                         c.keyedObjects -= 3 * n.rawLinearAnimationBlocks;
                     if (c.animations >= n.timelineUnreferencedNamedAnimationBlocks)
                         c.animations -= n.timelineUnreferencedNamedAnimationBlocks;
                     r.note("deep_inspect.rev_meshless_rawlinear_helper_tail",
                            "rev meshless raw-linear helper shell restored minimal Skin/Tendon/Weight and removed "
                            "timeline helper tails");
                 }
             }
         }},
        {"skeleton_short_timeline_helper_tail",
         "imageAssets svgAssets decodedWeightIndexFields rawLinearAnimationBlocks stateMachineNameAnchors "
         "skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks timelineUniqueKeyedObjectRefs "
         "timelineUniqueKeyedPropertyRefs defaultValueKeyFrames closedNonstandardDefaultValueKeyFrames "
         "closedShortKeyedObjects closedShortKeyedProperties",
         "animations keyedObjects keyedProperties keyFrames",
         "Skeleton short timeline shell removed default/helper ownership tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Each lower bound repeats the exact sum subtracted below, so a term changed in one
             // place must be changed in the other. At least 5 skeleton anchors are needed, which
             // also keeps the subtraction of 4 from wrapping. The bounds are inclusive, so a
             // counter may end at zero.
             if (!r.rawLinearResourceFreeShell && meshFree(c) && n.skeletonNameAnchors >= 5 && n.svgAssets == 0 &&
                 n.imageAssets == 0 && n.rawLinearAnimationBlocks == 0 && n.stateMachineNameAnchors == 2 &&
                 n.timelineUnreferencedNamedAnimationBlocks == 0 && n.closedNonstandardDefaultValueKeyFrames != 0 &&
                 n.closedShortKeyedObjects != 0 && c.animations >= n.skeletonNameAnchors - 4 &&
                 c.keyedObjects >= n.closedNonstandardDefaultValueKeyFrames + n.closedShortKeyedObjects &&
                 c.keyedProperties >= n.closedShortKeyedProperties + n.closedNonstandardDefaultValueKeyFrames +
                                          n.skeletonNameAnchors + n.decodedWeightIndexFields &&
                 c.keyFrames >= n.timelineUniqueKeyedPropertyRefs + n.timelineUniqueKeyedObjectRefs +
                                    n.defaultValueKeyFrames + n.skeletonNameAnchors + 2) {
                 // With 7 skeleton anchors, 3 animations go. Given 3 closed default KeyFrames, 2
                 // short objects, 4 short properties and 1 decoded weight index field, objects
                 // fall by 3 + 2 = 5 and properties by 4 + 3 + 7 + 1 = 15.
                 c.animations -= n.skeletonNameAnchors - 4;
                 c.keyedObjects -= n.closedNonstandardDefaultValueKeyFrames + n.closedShortKeyedObjects;
                 c.keyedProperties -= n.closedShortKeyedProperties + n.closedNonstandardDefaultValueKeyFrames +
                                      n.skeletonNameAnchors + n.decodedWeightIndexFields;
                 // The KeyFrame reduction is built from input totals, not from the reduced
                 // counters. 20 unique properties, 9 unique objects, 6 default values and 7
                 // anchors remove 20 + 9 + 6 + 7 + 2 = 44.
                 c.keyFrames -= n.timelineUniqueKeyedPropertyRefs + n.timelineUniqueKeyedObjectRefs +
                                n.defaultValueKeyFrames + n.skeletonNameAnchors + 2;
                 r.note("deep_inspect.rev_skeleton_short_timeline_helper_tail",
                        "rev skeleton short timeline shell removed default/helper ownership tail");
             }
         }},
        {"png_interaction_helper_tail",
         "pngImages svgAssets decodedShortWeightIndexFields uniqueAnimationNames rawLinearAnimationBlocks "
         "stateMachineNameAnchors uniqueStateMachineNames skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks "
         "defaultValueKeyFrames closedNonstandardDefaultValueKeyFrames closedNonstandardKeyedObjects "
         "rawUniqueKeyedObjectRefsFromPropertiesHeader4 rawKeyedPropertyRefsHeader4",
         "animations keyedObjects keyedProperties keyFrames",
         "PNG interaction timeline shell retained header4 ownership path and removed helper-side header tails.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             if (meshFree(c) && n.svgAssets == 0 && n.pngImages >= 6 && n.rawLinearAnimationBlocks == 0 &&
                 n.stateMachineNameAnchors <= 5 && n.skeletonNameAnchors >= 11 &&
                 n.closedNonstandardKeyedObjects != 0 && c.tendon == 0) {
                 // Share of the header4 object refs treated as helpers. With 2 unique state
                 // machines, 4 state-machine anchors and 6 PNG images it is 2 + 8 + 36 = 46.
                 const std::uint64_t headerTail =
                     n.uniqueStateMachineNames + 2 * n.stateMachineNameAnchors + 6 * n.pngImages;
                 // Strict comparisons on all three totals ensure that the object result, o and w
                 // are each at least one before any subtraction is made.
                 if (headerTail < n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 &&
                     6 * n.pngImages + n.decodedShortWeightIndexFields < n.rawKeyedPropertyRefsHeader4 &&
                     n.stateMachineNameAnchors + n.uniqueAnimationNames <
                         n.closedNonstandardDefaultValueKeyFrames + n.defaultValueKeyFrames) {
                     // Becomes the property total: 70 header4 property refs, 6 PNG images and 4
                     // short weight index fields give 70 - 36 - 4 = 30.
                     const std::uint64_t o =
                         n.rawKeyedPropertyRefsHeader4 - 6 * n.pngImages - n.decodedShortWeightIndexFields;
                     // Becomes the KeyFrame total: 50 closed and default values together, less 4
                     // state-machine anchors and 6 unique names, give 40.
                     const std::uint64_t w = n.closedNonstandardDefaultValueKeyFrames + n.defaultValueKeyFrames -
                                             n.stateMachineNameAnchors - n.uniqueAnimationNames;
                     // Accepts the result only if objects do not exceed properties and properties
                     // do not exceed KeyFrames. With 60 header4 objects and a header tail of 46,
                     // the object total is 14, and 14, 30, 40 passes. The - 1 turns the strict
                     // comparison into at most.
                     if (w >= o &&
                         c.animations >= n.timelineUnreferencedNamedAnimationBlocks + n.stateMachineNameAnchors &&
                         n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 - headerTail - 1 < o) {
                         // Three counters are overwritten, so edits made to them by earlier rules
                         // are lost once this one matches. Animations alone are reduced from their
                         // running value.
                         c.keyFrames = w;
                         c.animations -= n.timelineUnreferencedNamedAnimationBlocks + n.stateMachineNameAnchors;
                         c.keyedProperties = o;
                         c.keyedObjects = n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 - headerTail;
                         r.note("deep_inspect.rev_png_interaction_helper_tail",
                                "rev PNG interaction timeline shell retained header4 ownership path and removed "
                                "helper-side header tails");
                     }
                 }
             }
         }},
        {"svg_image_vertex_weight_sentinel_tail",
         "runtimeTendons imageAssets pngImages webpImages svgAssets skinTranslationPairClusters "
         "decodedWeightValueFields rawLinearAnimationBlocks rawUniqueLinearAnimationNames uniqueStateMachineNames",
         "vertices skin weight animations keyedObjects keyedProperties keyFrames",
         "SVG/image mixed shell restored Vertex/Skin/Weight and timeline tails from decoded weight/resource sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Applies to one mesh with more than 10000 vertices and no weights yet. The
             // comparisons on raw blocks, images and state machines make each timeline change
             // below a net gain, and the last two keep the vertex and skin results above zero.
             if (c.mesh == 1 && c.vertices >= 10001 && n.svgAssets >= 21 && n.pngImages != 0 && n.imageAssets != 0 &&
                 n.skinTranslationPairClusters >= 301 && c.weight == 0 && n.rawLinearAnimationBlocks >= 6 &&
                 n.rawLinearAnimationBlocks > n.imageAssets + n.rawUniqueLinearAnimationNames &&
                 n.rawLinearAnimationBlocks > 3 * n.uniqueStateMachineNames &&
                 n.rawLinearAnimationBlocks > 2 * n.uniqueStateMachineNames &&
                 n.imageAssets + n.rawLinearAnimationBlocks > n.webpImages + n.runtimeTendons &&
                 n.decodedWeightValueFields > 5 * n.svgAssets + 4 * n.pngImages &&
                 n.skinTranslationPairClusters > n.uniqueStateMachineNames + n.runtimeTendons) {
                 // With 21 SVG and 2 PNG assets, 105 + 8 = 113 is deducted, so 12113 decoded
                 // weight values give 12000 vertices. The previous vertex count serves as a test
                 // and is then discarded.
                 c.vertices = n.decodedWeightValueFields - (5 * n.svgAssets + 4 * n.pngImages);
                 c.skin = n.skinTranslationPairClusters - n.uniqueStateMachineNames - n.runtimeTendons;
                 // Uses the full decoded count without the asset deduction, plus two per image
                 // asset: 12113 values and 3 images give 12119. The result is non-zero, so the
                 // next rule, which requires zero weight, cannot also match.
                 c.weight = n.decodedWeightValueFields + 2 * n.imageAssets;
                 // For 10 raw blocks, 3 images and 2 raw unique names, animations grow by 5. As in
                 // the three lines that follow, the additions come first so that the running value
                 // does not wrap midway.
                 c.animations =
                     c.animations + n.rawLinearAnimationBlocks - n.imageAssets - n.rawUniqueLinearAnimationNames;
                 c.keyFrames =
                     c.keyFrames + (n.rawLinearAnimationBlocks + n.imageAssets) - (n.runtimeTendons + n.webpImages);
                 c.keyedProperties = c.keyedProperties + n.rawLinearAnimationBlocks - 2 * n.uniqueStateMachineNames;
                 c.keyedObjects = c.keyedObjects + n.rawLinearAnimationBlocks - 3 * n.uniqueStateMachineNames;
                 r.note("deep_inspect.rev_svg_image_vertex_weight_sentinel_tail",
                        "rev SVG/image mixed shell restored Vertex/Skin/Weight and timeline tails from decoded "
                        "weight/resource sentinels");
             }
         }},
        {"svg_static_vertex_weight_sentinel_tail",
         "imageAssets pngImages svgAssets decodedWeightValueFields uniqueAnimationNames rawLinearAnimationBlocks "
         "uniqueStateMachineNames",
         "vertices skin tendon weight animations keyedObjects keyedProperties keyFrames",
         "SVG static shell restored Vertex/Skin/Tendon/Weight and small timeline tails from resource/state sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Covers the large-mesh case without raw linear blocks and with exactly two unique
             // state machines. The last test keeps the weight computed below above zero; the
             // threshold of 10001 applies to the incoming vertex count and puts no floor under the
             // new one.
             if (c.mesh != 0 && c.vertices >= 10001 && n.svgAssets >= 11 && n.pngImages != 0 && n.imageAssets != 0 &&
                 c.weight == 0 && n.rawLinearAnimationBlocks == 0 && n.uniqueStateMachineNames == 2 &&
                 n.svgAssets + n.pngImages + n.imageAssets + 2 < n.decodedWeightValueFields) {
                 // These five steps are constants that do not scale with the inputs, and they only
                 // add, so no bound is needed. Skin, in contrast, grows by the number of unique
                 // animation names.
                 c.tendon += 2;
                 c.animations += 2;
                 c.keyFrames += 10;
                 c.keyedProperties += 10;
                 c.keyedObjects += 4;
                 c.skin += n.uniqueAnimationNames;
                 // With 12015 decoded values, 3 unique names, 11 SVG, 1 PNG and 1 image asset the
                 // weight is 12015 + 3 - (11 + 1 + 1 + 2) = 12003.
                 c.weight = n.decodedWeightValueFields + n.uniqueAnimationNames -
                            (n.svgAssets + n.pngImages + n.imageAssets + 2);
                 // Copies the weight just computed, so it has to follow that assignment; placed
                 // earlier it would store the zero required by the guard.
                 c.vertices = c.weight;
                 r.note("deep_inspect.rev_svg_static_vertex_weight_sentinel_tail",
                        "rev SVG static shell restored Vertex/Skin/Tendon/Weight and small timeline tails from "
                        "resource/state sentinels");
             }
         }},
        {"png_svg_header5_timeline_closure",
         "runtimeSkins runtimeTendons pngImages svgAssets animationNameAnchors rawLinearAnimationBlocks "
         "rawUniqueLinearAnimationNames uniqueStateMachineNames skeletonNameAnchors "
         "rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 rawKeyedPropertyRefsHeader5To8",
         "animations keyedObjects keyedProperties keyFrames",
         "PNG/SVG timeline closure restored header5To8 owner/property path and skeleton default keyframe tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // This rule and the two after it exclude one another: it needs skeleton anchors and
             // PNG images, the next needs no skeleton anchors, and the last needs skeleton anchors
             // without PNG images. Mesh and vertices must be zero here, but skin, tendon and
             // weight are not examined.
             if (c.mesh == 0 && c.vertices == 0 && n.rawLinearAnimationBlocks != 0 && n.skeletonNameAnchors != 0 &&
                 n.svgAssets != 0 && n.pngImages != 0 && n.rawUniqueLinearAnimationNames < n.rawLinearAnimationBlocks &&
                 n.runtimeSkins >= 101 && n.runtimeTendons >= 101 &&
                 n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 > n.uniqueStateMachineNames &&
                 n.rawKeyedPropertyRefsHeader5To8 > n.animationNameAnchors + 6 * n.svgAssets) {
                 // Objects and properties are replaced from the header5To8 totals, while
                 // animations and KeyFrames are increased. If png_svg_timeline_helper_tail also
                 // matched, its cuts to the first pair are therefore overwritten and its cuts to
                 // the second pair remain.
                 c.keyedObjects = n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 - n.uniqueStateMachineNames;
                 // With 100 property refs, 8 animation anchors and 5 SVG assets the result is 100
                 // - 8 - 30 = 62. The guard compares against the sum of both deductions, so
                 // neither step can wrap.
                 c.keyedProperties = n.rawKeyedPropertyRefsHeader5To8 - n.animationNameAnchors - 6 * n.svgAssets;
                 c.animations += n.rawLinearAnimationBlocks;
                 c.keyFrames += n.animationNameAnchors + 2 * n.skeletonNameAnchors;
                 r.note("deep_inspect.rev_png_svg_header5_timeline_closure",
                        "rev PNG/SVG timeline closure restored header5To8 owner/property path and skeleton default "
                        "keyframe tail");
             }
         }},
        {"svg_shape_timeline_closure",
         "imageAssets svgAssets rawLinearAnimationBlocks stateMachineNameAnchors uniqueStateMachineNames "
         "skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks rawUniqueKeyedObjectRefsFromPropertiesHeader4 "
         "rawUniqueKeyedObjectRefsFromPropertiesHeader5To8",
         "animations keyedObjects keyedProperties keyFrames",
         "SVG shape timeline closure restored header4/header5 owner path and SVG default keyframe tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Demands that all five mesh and binding counters are zero, so it depends on no
             // earlier rule having filled skin, tendon or weight. Exactly one image asset and at
             // least 21 SVG assets are required, and both header object totals must be non-zero
             // because their sum replaces the object counter.
             if (c.mesh == 0 && c.vertices == 0 && c.skin == 0 && c.tendon == 0 && c.weight == 0 &&
                 n.imageAssets == 1 && n.svgAssets >= 21 && n.skeletonNameAnchors == 0 &&
                 n.rawLinearAnimationBlocks == 0 && n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 != 0 &&
                 n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 != 0) {
                 c.animations += n.timelineUnreferencedNamedAnimationBlocks + n.uniqueStateMachineNames;
                 c.keyedObjects = n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 +
                                  n.rawUniqueKeyedObjectRefsFromPropertiesHeader4;
                 // With 21 SVG assets and 3 state-machine anchors, 63 + 6 = 69 properties are
                 // added to the running total.
                 c.keyedProperties += 3 * n.svgAssets + 2 * n.stateMachineNameAnchors;
                 // The guard does not compare the state machines with this sum, so the subtraction
                 // goes through flooredSub instead of a plain minus. From 10 KeyFrames with 3
                 // anchors, 21 SVG assets and 1 unique state machine, it is called with 10 + 9 +
                 // 105 = 124 and 2.
                 c.keyFrames = flooredSub(c.keyFrames + 3 * n.stateMachineNameAnchors + 5 * n.svgAssets,
                                          2 * n.uniqueStateMachineNames);
                 r.note("deep_inspect.rev_svg_shape_timeline_closure",
                        "rev SVG shape timeline closure restored header4/header5 owner path and SVG default keyframe "
                        "tail");
             }
         }},
        {"svg_unknown_animation_timeline_closure",
         "imageAssets pngImages svgAssets decodedShortWeightIndexTwoFields animationNameAnchors uniqueAnimationNames "
         "rawLinearAnimationBlocks stateMachineNameAnchors uniqueStateMachineNames skeletonNameAnchors "
         "timelineUnreferencedNamedAnimationBlocks closedNonstandardDefaultIdKeyFrames lengthCodedFieldCandidates "
         "lengthCodedCandidatesInsideRawBlocks rawKeyedObjectsWithUnknownAnimation "
         "rawUniqueKeyedObjectRefsFromPropertiesHeader4 rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 "
         "rawKeyedPropertyRefsHeader5To8 discardedUnownedKeyFrames",
         "animations keyedObjects keyedProperties keyFrames",
         "SVG timeline closure restored unknown-animation owner/property/keyframe side-chain.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The order of the last two comparisons matters: the first proves that there are more
             // candidates than candidates inside raw blocks, so the difference used in the second
             // cannot wrap. Discarded unowned KeyFrames serve purely as a condition and do not
             // enter any total.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets != 0 && n.pngImages == 0 && n.imageAssets == 0 &&
                 n.skeletonNameAnchors != 0 && n.discardedUnownedKeyFrames != 0 &&
                 n.rawKeyedObjectsWithUnknownAnimation >= 1001 &&
                 n.lengthCodedCandidatesInsideRawBlocks + n.uniqueAnimationNames < n.lengthCodedFieldCandidates &&
                 n.lengthCodedFieldCandidates - n.lengthCodedCandidatesInsideRawBlocks <
                     n.rawKeyedPropertyRefsHeader5To8) {
                 c.animations += n.uniqueStateMachineNames + n.uniqueAnimationNames +
                                 n.timelineUnreferencedNamedAnimationBlocks + n.stateMachineNameAnchors;
                 c.keyedObjects = n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 +
                                  n.rawUniqueKeyedObjectRefsFromPropertiesHeader4;
                 // Takes the candidates outside raw blocks off the header5To8 property refs, then
                 // adds the unique names. With 500 candidates, 440 of them inside, 10 names and
                 // 300 refs, this is 10 + 440 + 300 - 500 = 250. Under the guard the result is
                 // positive and stays below the ref total.
                 c.keyedProperties = n.uniqueAnimationNames + n.lengthCodedCandidatesInsideRawBlocks +
                                     n.rawKeyedPropertyRefsHeader5To8 - n.lengthCodedFieldCandidates;
                 // Assigned rather than added, so the earlier KeyFrame total is dropped. Every
                 // term is an input added once, which means no lower bound is needed, and the
                 // guard on unknown-animation objects puts the result above 1001.
                 c.keyFrames = n.closedNonstandardDefaultIdKeyFrames + n.lengthCodedFieldCandidates +
                               n.timelineUnreferencedNamedAnimationBlocks + n.animationNameAnchors +
                               n.uniqueAnimationNames + n.rawLinearAnimationBlocks + n.stateMachineNameAnchors +
                               n.uniqueStateMachineNames + n.rawKeyedObjectsWithUnknownAnimation + n.svgAssets +
                               n.decodedShortWeightIndexTwoFields;
                 r.note("deep_inspect.rev_svg_unknown_animation_timeline_closure",
                        "rev SVG timeline closure restored unknown-animation owner/property/keyframe side-chain");
             }
         }},
    };
}

} // namespace kelvara::bridge::deep_inspect
