/*
 * Derives the final counters of a run from its parsed records and, for Rev files, from the probe
 * summaries. Records are first tallied by type key; for other files those tallies become the
 * counters directly. For Rev files the tallies serve mainly as supporting evidence, and the counts
 * come from rules that weigh name anchors, timeline references and decoded blocks against each
 * other. The animation count has to be settled first, because the keyed object and property counts
 * may be reduced by it. Remaining doubts are written to the run's diagnostics.
 */
#include "deep_inspect/deep_inspect_tallies.hpp"

#include <algorithm>
#include <string>

namespace kelvara::bridge::deep_inspect {

namespace {

using std::to_string;
using u64 = std::uint64_t;

constexpr u64 kLinearAnimation = 31;
constexpr u64 kKeyedObject = 25;
constexpr u64 kKeyedProperty = 26;
constexpr u64 kSkin = 43;
constexpr u64 kTendon = 44;
constexpr u64 kWeight = 45;
constexpr u64 kMesh = 109;
constexpr u64 kKeyedObjectIdProperty = 71;
constexpr u64 kKeyedPropertyIdProperty = 72;

// Both the tally and the ownership scan use this test, so their keyframe totals cover the same
// records and can be compared.
bool isKeyFrame(u64 typeKey) {
    switch (typeKey) {
    case 30: case 37: case 50: case 84: case 142: case 450:
        return true;
    default:
        return false;
    }
}

bool isVertex(u64 typeKey) {
    return typeKey == 108 || typeKey == 111;
}

// Subtraction that stops at zero; 3 minus 5 gives 0 where plain unsigned arithmetic would wrap to
// a huge number.
u64 flooredDifference(u64 a, u64 b) {
    return a > b ? a - b : 0;
}

// Starts from the animations the timeline references, then adjusts for unreferenced blocks and
// name evidence. The steps run in order and later ones read the value already adjusted, so moving
// one can change the result.
u64 revAnimations(const DeepInspectRun& run) {
    const auto& k = run.keyframes;
    const auto& s = run.signals;
    const u64 aA = s.animationNameAnchors;
    const u64 uA = s.uniqueAnimationNames;
    const u64 rL = s.rawLinearAnimationBlocks;
    const u64 smA = s.stateMachineNameAnchors;
    const u64 TUA = k.revTimelineUniqueAnimationRefs;
    const u64 TAB = k.revTimelineAnimationBlocks;
    const u64 U = k.revTimelineUnreferencedNamedAnimationBlocks;

    // One distinct name with more anchors than referenced animations settles the count at 1, for
    // example 3 anchors against 2 references.
    if (uA == 1 && TUA != 0 && aA > TUA)
        return 1;
    // Without timeline references the raw block count is used, or the timeline block count if that
    // is zero too.
    if (TUA == 0)
        return rL != 0 ? rL : TAB;

    // Detects a single unreferenced block that should not count as an animation. With 3
    // references, 4 blocks, 4 keyed objects, no unresolved keyframes and one unresolved property,
    // the base stays 3 instead of becoming 4.
    const bool soleUnreferencedHelper =
        U == 1 && TAB == TUA + 1 && k.revRawLengthCodedKeyedObjects == TAB && k.revTimelineUnresolvedKeyFrames == 0 &&
        (k.revTimelineUnresolvedProperties == 1 ||
         (k.revTimelineUnresolvedProperties == 0 && k.revRawKnownAnimationKeyedObjectsHeader5To8 == 1));
    u64 b = (aA > TUA || soleUnreferencedHelper) ? TUA : TUA + U;
    // With no names and no unreferenced blocks, one block beyond the base is accepted: a base of 4
    // and 5 blocks give 5.
    if (TAB == b + 1 && U == 0 && aA == 0 && smA == 0)
        b += 1;
    // Unique names fill a gap below the block count. With 2 references, 1 unreferenced block, 1
    // anchor, 1 unique name and 5 blocks, the base goes from 3 to 4.
    if (rL == 0 && smA == 0 && aA == U && b < TAB && uA != 0)
        b += uA;
    // Here the anchors outnumber the references, so the base left out the unreferenced blocks.
    // With 3 references, 4 anchors, 2 unique names, 2 unreferenced blocks and 6 blocks, it goes
    // from 3 to 5.
    if (uA == U && uA != 0 && b < TAB && aA > TUA)
        b += uA;

    u64 animations = b;
    // Drops back to the referenced animations when many skeleton names and a state machine name
    // are present but no animation name is. With 4 references, 2 unreferenced and 8 blocks, the
    // count falls from 6 to 4.
    if (U != 0 && TUA + U < TAB && rL == 0 && run.skeletonNameAnchors >= 100 && smA != 0 && aA == 0)
        animations = TUA;

    const auto& w = run.weight;
    // Tendon records raise the count in this narrow case. A base of 5 with 2 tendons and 1 anchor
    // gives 5 + 2 - 1 = 6.
    if (!run.records.empty() && rL == 1 && uA == 1 && aA != 0 && smA != 0 && w.revMeshChildLists != 0 &&
        w.revSkinnedMeshChildLists == 0 && run.tallies.tendons >= 2 && U > aA) {
        // Floored: the anchors can outnumber the animations and their Tendons.
        animations = flooredDifference(animations + run.tallies.tendons, aA);
    }
    return animations;
}

// Reads the animation counter, so it must run after that has been set.
void revTimelineCounters(DeepInspectRun& run) {
    const auto& k = run.keyframes;
    const u64 smA = run.signals.stateMachineNameAnchors;
    const u64 skel = run.skeletonNameAnchors;
    const u64 uKO = k.revTimelineUniqueKeyedObjectRefs;
    const u64 aKO = k.revTimelineAcceptedKeyedObjectRefs;
    Counters& c = run.counters;

    // Unique object references are the base unless unowned keyframes were discarded and some
    // references were accepted; then only the accepted ones count.
    const bool c0 = k.revDiscardedUnownedKeyFrames == 0 || aKO == 0;
    const u64 baseObjects = c0 ? uKO : aKO;
    c.keyedProperties = k.revTimelineUniqueKeyedPropertyRefs;
    // The surplus of unique over accepted objects is added to the properties: 7 unique and 5
    // accepted add 2.
    if (c0 && smA != 0 && uKO > aKO)
        c.keyedProperties += uKO - aKO;
    // The base is below the unique count only when c0 is false, so this surplus and the one above
    // are never both added.
    if (smA == 1 && skel == 0 && k.revTimelineAcceptedDrawTargetKeyedObjectRefs == 0 && uKO > baseObjects) {
        c.keyedProperties += uKO - baseObjects;
        c.keyedObjects = uKO;
    } else {
        c.keyedObjects = baseObjects;
    }
    // Takes the animations back out of both counts. With 3 animations, 10 properties and 8 unique
    // objects, the results are 8 properties and 5 objects. The last two conditions keep the
    // subtractions from wrapping.
    if (smA == 0 && skel == 0 && run.signals.rawLinearAnimationBlocks == 0 &&
        k.revTimelineDrawTargetKeyedPropertyRefs != 0 && c.animations >= 2 && uKO > c.animations &&
        c.keyedProperties + 1 > c.animations) {
        c.keyedProperties = c.keyedProperties + 1 - c.animations;
        c.keyedObjects = uKO - c.animations;
    }
    c.keyFrames = k.revAcceptedLengthCodedKeyFrames;
}

struct Ownership {
    u64 orderedProperties = 0;
    u64 orderedKeyFrames = 0;
    u64 propertiesWithObjectField = 0;
    u64 keyFramesWithPropertyField = 0;
};

// One pass in stream order, counting ownership by position and by explicit id field separately. An
// object clears the current property, an animation clears both, and other record types leave the
// state alone. A property outside an object still becomes current, so keyframes after it count as
// ordered.
Ownership scanOwnership(const std::vector<rp::RuntimeRecord>& records) {
    Ownership o;
    bool insideObject = false;
    bool insideProperty = false;
    for (const auto& record : records) {
        if (record.typeKey == kKeyedObject) {
            insideObject = true;
            insideProperty = false;
        } else if (record.typeKey == kKeyedProperty) {
            if (insideObject)
                ++o.orderedProperties;
            if (record.property(kKeyedObjectIdProperty) != nullptr)
                ++o.propertiesWithObjectField;
            insideProperty = true;
        } else if (record.typeKey == kLinearAnimation) {
            insideObject = false;
            insideProperty = false;
        } else if (isKeyFrame(record.typeKey)) {
            if (insideProperty)
                ++o.orderedKeyFrames;
            if (record.property(kKeyedPropertyIdProperty) != nullptr)
                ++o.keyFramesWithPropertyField;
        }
    }
    return o;
}

// Skinned vertices take precedence. Otherwise explicit weights count double when they equal the
// influence slots, so 12 and 12 give 24; a mismatch gives 0.
void revWeightCount(DeepInspectRun& run) {
    const auto& w = run.weight;
    const u64 weightRecords = run.tallies.weights;
    const u64 V = w.revSkinnedMeshChildListVertices;
    const u64 E = w.explicitWeight;
    u64 weight = V != 0 ? V : (E != 0 && E == w.revExplicitWeightInfluenceSlots ? 2 * E : 0);
    // A lone Weight record with hardly any decoded values falls back to the index fields less two
    // per tendon cluster: 10 fields and 3 clusters give 4.
    if (weightRecords == 1 && weight == 0 && E == 0 && w.revDecodedWeightValueFields <= 1)
        weight = flooredDifference(w.revDecodedWeightIndexFields, 2 * w.revRawTendonClosureClusters);
    run.counters.weight = weight;
    if (weightRecords != 0 && weight == 0) {
        run.diagnostics.warning("deep_inspect.rev_runtime_weight_probe_discarded",
                                "rev-like runtime stream probe found " + to_string(weightRecords) +
                                    " Weight records, but they are not promoted because .rev Weight object "
                                    "boundaries are not decoded yet");
    }
}

void revTimelineDiagnostics(DeepInspectRun& run) {
    const RecordTallies& t = run.tallies;
    if (t.linearAnimations == 0 && t.keyedObjects == 0 && t.keyedProperties == 0 && t.keyFrames == 0)
        return;
    const Ownership o = scanOwnership(run.records);
    // The larger count is taken, not the sum, since one record can be owned both by order and by
    // field. Of 10 properties, 8 ordered and 6 with a field leave 2 unresolved.
    const u64 ownedProperties = std::max(o.orderedProperties, o.propertiesWithObjectField);
    const u64 ownedKeyFrames = std::max(o.orderedKeyFrames, o.keyFramesWithPropertyField);
    auto& d = run.diagnostics;

    d.info("deep_inspect.rev_runtime_keyframe_candidate_chain",
           "rev-like runtime stream probe promoted a candidate animation chain from " +
               to_string(run.signals.uniqueAnimationNames) + " unique animation/state name anchors, " +
               to_string(t.keyFrames) + " KeyFrame-like records, " + to_string(t.keyedObjects) +
               " KeyedObject-like records, and " + to_string(t.keyedProperties) +
               " KeyedProperty-like records; this small runtime-region chain is candidate evidence");
    if (o.orderedKeyFrames != 0) {
        d.info("deep_inspect.rev_runtime_keyed_property_chain",
               "rev-like runtime stream probe found " + to_string(o.orderedProperties) +
                   " KeyedProperty records under KeyedObject order and " + to_string(o.orderedKeyFrames) +
                   " KeyFrame records under KeyedProperty order");
    }
    if (o.propertiesWithObjectField != 0 || o.keyFramesWithPropertyField != 0) {
        d.info("deep_inspect.rev_timeline_explicit_ownership_fields",
               "rev-like timeline stream probe decoded " + to_string(o.propertiesWithObjectField) +
                   " KeyedProperty.keyedObjectId fields and " + to_string(o.keyFramesWithPropertyField) +
                   " KeyFrame.keyedPropertyId fields");
    }
    const auto& k = run.keyframes;
    // When the keyframe probe accepted keyframes and left nothing unresolved, its result outweighs
    // gaps in the record stream and the warning is dropped.
    const bool probeSettled = k.revTimelineUnresolvedProperties == 0 && k.revTimelineUnresolvedKeyFrames == 0 &&
                              k.revAcceptedLengthCodedKeyFrames != 0;
    if (!probeSettled && (t.keyedProperties > ownedProperties || t.keyFrames > ownedKeyFrames)) {
        d.warning("deep_inspect.rev_timeline_unresolved_ownership",
                  "rev-like timeline stream still has " + to_string(flooredDifference(t.keyedProperties, ownedProperties)) +
                      " unresolved KeyedProperty records and " +
                      to_string(flooredDifference(t.keyFrames, ownedKeyFrames)) +
                      " unresolved KeyFrame records after ordered/explicit ownership probes");
    }
}

} // namespace

RecordTallies tallyRecords(const std::vector<rp::RuntimeRecord>& records) {
    RecordTallies t;
    for (const auto& record : records) {
        const u64 type = record.typeKey;
        if (type == kLinearAnimation)
            ++t.linearAnimations;
        else if (type == kKeyedObject)
            ++t.keyedObjects;
        else if (type == kKeyedProperty)
            ++t.keyedProperties;
        else if (isKeyFrame(type))
            ++t.keyFrames;
        else if (type == kSkin)
            ++t.skins;
        else if (type == kTendon)
            ++t.tendons;
        else if (type == kWeight)
            ++t.weights;
        else if (type == kMesh)
            ++t.meshes;
        else if (isVertex(type))
            ++t.vertices;
    }
    return t;
}

// Needs the records, anchors and probe summaries already in place. The tallies are stored first
// because the Rev rules read them.
void applyRecordTallies(DeepInspectRun& run) {
    run.tallies = tallyRecords(run.records);
    Counters& c = run.counters;
    if (!run.isRev()) {
        c.animations = run.tallies.linearAnimations;
        c.keyedObjects = run.tallies.keyedObjects;
        c.keyedProperties = run.tallies.keyedProperties;
        c.keyFrames = run.tallies.keyFrames;
        c.mesh = run.tallies.meshes;
        c.vertices = run.tallies.vertices;
        c.weight = run.tallies.weights;
        return;
    }
    c.animations = revAnimations(run);
    revTimelineCounters(run);
    revWeightCount(run);
    revTimelineDiagnostics(run);
    c.mesh = run.meshNameAnchors;
    // Raw vertex clusters count only when at least one mesh name was found.
    c.vertices = run.meshNameAnchors != 0 ? run.weight.revRawVertexXyClusters : 0;
}

} // namespace kelvara::bridge::deep_inspect
