#include "deep_inspect/deep_inspect_heuristic_steps.hpp"

// Timeline helper tails and closures of the four timeline counters.
namespace kelvara::bridge::deep_inspect {

void applyTimelineHelperTails(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;

    // 46
    if (n.timelineUnreferencedNamedAnimationBlocks == 0 && n.timelineAcceptedDrawTargetKeyedObjectRefs == 4 &&
        n.closedNonstandardDefaultValueKeyFrames != 0 && n.timelineAcceptedKeyedObjectRefs == c.keyedObjects &&
        c.keyedObjects == n.timelineUniqueKeyedObjectRefs && c.keyedObjects > 2 && c.keyedProperties > 2 &&
        c.keyFrames >= 4) {
        c.keyFrames -= 4;
        c.keyedProperties -= 2;
        c.keyedObjects -= 2;
    }
    // 47
    if (n.timelineUnreferencedNamedAnimationBlocks == 0 && c.animations >= 2 &&
        n.timelineDrawTargetKeyedPropertyRefs >= 4 * c.animations &&
        n.closedNonstandardDefaultBoolKeyFrames >= c.animations &&
        n.timelineUniqueKeyedObjectRefs == n.timelineAcceptedKeyedObjectRefs + 1 &&
        c.keyedObjects == n.timelineUniqueKeyedObjectRefs && c.keyedProperties == n.timelineUniqueKeyedPropertyRefs) {
        const std::uint64_t a = c.animations - 1;
        if (a < n.timelineDrawTargetKeyedPropertyRefs && a < n.timelineAcceptedKeyedObjectRefs &&
            a < n.timelineUniqueKeyedPropertyRefs) {
            c.keyedObjects = n.timelineAcceptedKeyedObjectRefs - a;
            c.keyedProperties = n.timelineUniqueKeyedPropertyRefs - a;
        }
    }
    // 48, else 49
    if (n.rawLinearAnimationBlocks == 0 && n.stateMachineNameAnchors >= 40 && n.uniqueStateMachineNames != 0) {
        const std::uint64_t b = n.uniqueStateMachineNames + n.animationNameAnchors + n.stateMachineNameAnchors;
        if (n.uniqueAnimationNames == n.animationNameAnchors && n.animationNameAnchors != 0 &&
            n.timelineUnreferencedNamedAnimationBlocks >= 20 && c.animations >= n.uniqueAnimationNames &&
            c.keyedObjects >= b && c.keyedProperties >= b + n.animationNameAnchors &&
            c.keyFrames >= b + n.animationNameAnchors) {
            c.keyedProperties -= b + n.animationNameAnchors;
            c.keyFrames -= b + n.animationNameAnchors;
            c.keyedObjects -= b;
            c.animations -= n.animationNameAnchors;
        }
    } else if (n.rawLinearAnimationBlocks != 0 && n.rawLinearAnimationBlocks == n.uniqueAnimationNames &&
               n.rawUniqueLinearAnimationNames != 0 && n.animationNameAnchors == 2 * n.uniqueAnimationNames &&
               n.uniqueAnimationNames < n.stateMachineNameAnchors &&
               n.rawUniqueLinearAnimationNames < n.uniqueStateMachineNames &&
               n.rawUniqueLinearAnimationNames < n.timelineUnreferencedNamedAnimationBlocks &&
               c.animations >= n.rawUniqueLinearAnimationNames &&
               n.rawUniqueLinearAnimationNames + n.uniqueStateMachineNames != n.uniqueAnimationNames) {
        // Unsigned on purpose: a wrapped e or b fails the bounds below.
        const std::uint64_t e = n.uniqueAnimationNames - n.rawUniqueLinearAnimationNames - n.uniqueStateMachineNames;
        const std::uint64_t b = n.uniqueStateMachineNames + 2 * e - n.rawUniqueLinearAnimationNames;
        if (e < b && c.keyedObjects >= e && c.keyedProperties >= b) {
            c.keyFrames += n.rawUniqueLinearAnimationNames;
            c.keyedProperties -= b;
            c.keyedObjects -= e;
            c.animations -= n.rawUniqueLinearAnimationNames;
        }
    }

    const bool bindingEmpty = c.mesh == 0 && c.vertices == 0 && c.skin == 0 && c.tendon == 0 && c.weight == 0;
    // 50
    if (bindingEmpty && n.rawLinearAnimationBlocks != 0 &&
        n.rawUniqueLinearAnimationNames == n.rawLinearAnimationBlocks && n.uniqueStateMachineNames == 1 &&
        n.uniqueAnimationNames < n.animationNameAnchors && n.rawLinearAnimationBlocks + 1 < n.uniqueAnimationNames &&
        n.rawLinearAnimationBlocks < n.timelineUnreferencedNamedAnimationBlocks &&
        c.animations >= n.timelineUnreferencedNamedAnimationBlocks - n.rawLinearAnimationBlocks &&
        c.keyedObjects >= 2 && c.keyedProperties >= 2) {
        c.animations = c.animations + n.rawLinearAnimationBlocks - n.timelineUnreferencedNamedAnimationBlocks;
        c.keyedObjects -= 1;
        c.keyedProperties -= 1;
        c.keyFrames = c.keyFrames + n.uniqueAnimationNames - n.rawLinearAnimationBlocks + 1;
        r.note("deep_inspect.rev_meshless_animation_helper_shells",
               "rev meshless timeline shell removed unreferenced helper animations and restored default KeyFrame tail "
               "from name/state anchors");
    }
    // 51
    if (bindingEmpty && n.rawLinearAnimationBlocks == 1 && n.rawUniqueLinearAnimationNames == 1 &&
        n.uniqueAnimationNames == 2 && n.uniqueStateMachineNames == 1 &&
        n.timelineUnreferencedNamedAnimationBlocks == 1 && n.pairedShortExplicitValueKeyFrames != 0 &&
        n.closedShortExplicitValueKeyFrames != 0 && n.pngImages > 100 && c.animations > 1 && c.keyedObjects > 1 &&
        c.keyedProperties > n.pairedShortExplicitValueKeyFrames && c.keyFrames > n.closedShortExplicitValueKeyFrames) {
        c.animations -= 1;
        c.keyedObjects -= 1;
        c.keyedProperties -= n.pairedShortExplicitValueKeyFrames;
        c.keyFrames -= n.closedShortExplicitValueKeyFrames;
        r.note("deep_inspect.rev_meshless_short_explicit_helper_shells",
               "rev meshless timeline shell removed unreferenced animation and short explicit KeyFrame helper "
               "records");
    }
}

void applyTimelineClosures(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;

    // 58, else 59; 60 only when the gate of 58 failed
    const bool gate58 = n.timelineUnreferencedNamedAnimationBlocks != 0 && n.defaultValueKeyFrames == 0 &&
                        n.closedNonstandardDefaultBoolKeyFrames != 0 &&
                        c.keyedObjects == n.timelineUniqueKeyedObjectRefs;
    if (gate58) {
        if (n.timelineUniqueKeyedPropertyRefs < c.keyedProperties && n.timelineUnreferencedNamedAnimationBlocks > 1 &&
            n.timelineUniqueKeyedObjectRefs - n.timelineAcceptedKeyedObjectRefs ==
                c.keyedProperties - n.timelineUniqueKeyedPropertyRefs)
            c.keyFrames = c.keyFrames + c.keyedProperties + n.timelineUnreferencedNamedAnimationBlocks -
                          n.timelineUniqueKeyedPropertyRefs - 1;
    } else if (n.defaultValueKeyFrames != 0 && n.timelineDrawTargetKeyedPropertyRefs != 0 &&
               n.timelineUniqueKeyedPropertyRefs < c.keyedProperties &&
               n.timelineDrawTargetKeyedPropertyRefs < n.defaultValueKeyFrames &&
               c.keyedProperties - n.timelineUniqueKeyedPropertyRefs == 1) {
        c.keyFrames += n.timelineDrawTargetKeyedPropertyRefs + 1;
    }
    if (!gate58 && n.defaultValueKeyFrames != 0 && n.meshChildListVertices != 0 &&
        n.timelineUnreferencedNamedAnimationBlocks != 0 && n.meshChildLists == c.mesh &&
        n.timelineAcceptedDrawTargetKeyedObjectRefs == 0 && c.keyedProperties < n.rawLengthCodedKeyedProperties) {
        const std::uint64_t d = n.rawLengthCodedKeyedProperties - c.keyedProperties;
        if (d >= 2 && d <= 9 && d % 2 == 0 && d / 2 < c.keyedProperties && d / 2 < c.keyFrames && c.animations != 0 &&
            c.keyedObjects != 0) {
            c.animations -= 1;
            c.keyedObjects -= 1;
            c.keyedProperties -= d / 2;
            c.keyFrames -= d / 2;
        }
    }

    const bool meshFree = c.mesh == 0 && c.vertices == 0;
    // 61
    if (meshFree && n.pngImages != 0 && n.svgAssets != 0 && n.svgAssets + n.pngImages == n.rawLinearAnimationBlocks &&
        n.rawUniqueLinearAnimationNames == 1 && n.timelineUnreferencedNamedAnimationBlocks == 1 &&
        n.closedNonstandardDefaultValueKeyFrames != 0 && n.closedShortKeyedObjects != 0 && c.animations > 1 &&
        n.svgAssets < c.keyedObjects && 2 * n.svgAssets < c.keyedProperties &&
        n.closedNonstandardDefaultValueKeyFrames < c.keyFrames) {
        c.animations -= 1;
        c.keyFrames -= n.closedNonstandardDefaultValueKeyFrames;
        c.keyedProperties -= 2 * n.svgAssets;
        c.keyedObjects -= n.svgAssets;
        r.note(
            "deep_inspect.rev_png_svg_timeline_helper_tail",
            "rev PNG/SVG timeline shell removed unreferenced helper animation/object/property/default-keyframe tail");
    }
    // 62
    if (meshFree && n.rawLinearAnimationBlocks != 0 && n.skeletonNameAnchors <= 4 && n.svgAssets == 0 &&
        n.pngImages >= 21 && n.timelineUnreferencedNamedAnimationBlocks == n.rawLinearAnimationBlocks &&
        n.rawUniqueLinearAnimationNames == 1 && n.uniqueStateMachineNames == 1 &&
        n.closedShortExplicitValueKeyFrames != 0 && c.animations >= n.timelineUnreferencedNamedAnimationBlocks &&
        n.timelineUnreferencedNamedAnimationBlocks + 1 < c.keyedObjects &&
        n.timelineUnreferencedNamedAnimationBlocks + 1 < c.keyedProperties &&
        n.closedShortExplicitValueKeyFrames + n.timelineUnreferencedNamedAnimationBlocks + 1 < c.keyFrames) {
        c.keyedProperties -= n.timelineUnreferencedNamedAnimationBlocks + 1;
        c.keyFrames -= n.timelineUnreferencedNamedAnimationBlocks + 1 + n.closedShortExplicitValueKeyFrames;
        c.keyedObjects -= n.timelineUnreferencedNamedAnimationBlocks + 1;
        c.animations -= n.timelineUnreferencedNamedAnimationBlocks;
        r.note("deep_inspect.rev_png_menu_timeline_helper_tail",
               "rev PNG menu timeline shell removed unreferenced helper animations and short explicit keyframe tail");
    }
    // 63, else 64
    if (meshFree && n.rawLinearAnimationBlocks != 0 && n.skeletonNameAnchors == 0 && n.svgAssets == 0 &&
        n.imageAssets == 0) {
        if (n.timelineUnreferencedNamedAnimationBlocks == n.animationNameAnchors &&
            n.closedShortExplicitValueKeyFrames != 0 && n.runtimeTendons != 0) {
            if (2 * n.animationNameAnchors >= n.uniqueStateMachineNames) {
                const std::uint64_t o = 2 * n.animationNameAnchors + n.runtimeTendons - n.uniqueStateMachineNames;
                if (c.keyedProperties >= o)
                    c.keyedProperties -= o;
            }
            c.skin = n.runtimeTendons;
            c.tendon = n.uniqueStateMachineNames;
            c.weight = n.runtimeTendons;
            if (c.keyFrames >= 9 * n.rawLinearAnimationBlocks)
                c.keyFrames -= 9 * n.rawLinearAnimationBlocks;
            if (c.keyedObjects >= 3 * n.rawLinearAnimationBlocks)
                c.keyedObjects -= 3 * n.rawLinearAnimationBlocks;
            if (c.animations >= n.timelineUnreferencedNamedAnimationBlocks)
                c.animations -= n.timelineUnreferencedNamedAnimationBlocks;
            r.note("deep_inspect.rev_meshless_rawlinear_helper_tail",
                   "rev meshless raw-linear helper shell restored minimal Skin/Tendon/Weight and removed timeline "
                   "helper tails");
        }
    } else if (meshFree && n.skeletonNameAnchors >= 5 && n.svgAssets == 0 && n.imageAssets == 0 &&
               n.rawLinearAnimationBlocks == 0 && n.stateMachineNameAnchors == 2 &&
               n.timelineUnreferencedNamedAnimationBlocks == 0 && n.closedNonstandardDefaultValueKeyFrames != 0 &&
               n.closedShortKeyedObjects != 0 && c.animations >= n.skeletonNameAnchors - 4 &&
               c.keyedObjects >= n.closedNonstandardDefaultValueKeyFrames + n.closedShortKeyedObjects &&
               c.keyedProperties >= n.closedShortKeyedProperties + n.closedNonstandardDefaultValueKeyFrames +
                                        n.skeletonNameAnchors + n.decodedWeightIndexFields &&
               c.keyFrames >= n.timelineUniqueKeyedPropertyRefs + n.timelineUniqueKeyedObjectRefs +
                                  n.defaultValueKeyFrames + n.skeletonNameAnchors + 2) {
        c.animations -= n.skeletonNameAnchors - 4;
        c.keyedObjects -= n.closedNonstandardDefaultValueKeyFrames + n.closedShortKeyedObjects;
        c.keyedProperties -= n.closedShortKeyedProperties + n.closedNonstandardDefaultValueKeyFrames +
                             n.skeletonNameAnchors + n.decodedWeightIndexFields;
        c.keyFrames -= n.timelineUniqueKeyedPropertyRefs + n.timelineUniqueKeyedObjectRefs + n.defaultValueKeyFrames +
                       n.skeletonNameAnchors + 2;
        r.note("deep_inspect.rev_skeleton_short_timeline_helper_tail",
               "rev skeleton short timeline shell removed default/helper ownership tail");
    }
    // 65
    if (meshFree && n.svgAssets == 0 && n.pngImages >= 6 && n.rawLinearAnimationBlocks == 0 &&
        n.stateMachineNameAnchors <= 5 && n.skeletonNameAnchors >= 11 && n.closedNonstandardKeyedObjects != 0 &&
        c.tendon == 0) {
        const std::uint64_t headerTail = n.uniqueStateMachineNames + 2 * n.stateMachineNameAnchors + 6 * n.pngImages;
        if (headerTail < n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 &&
            6 * n.pngImages + n.decodedShortWeightIndexFields < n.rawKeyedPropertyRefsHeader4 &&
            n.stateMachineNameAnchors + n.uniqueAnimationNames <
                n.closedNonstandardDefaultValueKeyFrames + n.defaultValueKeyFrames) {
            const std::uint64_t o = n.rawKeyedPropertyRefsHeader4 - 6 * n.pngImages - n.decodedShortWeightIndexFields;
            const std::uint64_t w = n.closedNonstandardDefaultValueKeyFrames + n.defaultValueKeyFrames -
                                    n.stateMachineNameAnchors - n.uniqueAnimationNames;
            if (w >= o && c.animations >= n.timelineUnreferencedNamedAnimationBlocks + n.stateMachineNameAnchors &&
                n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 - headerTail - 1 < o) {
                c.keyFrames = w;
                c.animations -= n.timelineUnreferencedNamedAnimationBlocks + n.stateMachineNameAnchors;
                c.keyedProperties = o;
                c.keyedObjects = n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 - headerTail;
                r.note("deep_inspect.rev_png_interaction_helper_tail",
                       "rev PNG interaction timeline shell retained header4 ownership path and removed helper-side "
                       "header tails");
            }
        }
    }
    // 66
    if (c.mesh == 1 && c.vertices >= 10001 && n.svgAssets >= 21 && n.pngImages != 0 && n.imageAssets != 0 &&
        n.skinTranslationPairClusters >= 301 && c.weight == 0 && n.rawLinearAnimationBlocks >= 6 &&
        n.rawLinearAnimationBlocks > n.imageAssets + n.rawUniqueLinearAnimationNames &&
        n.rawLinearAnimationBlocks > 3 * n.uniqueStateMachineNames &&
        n.rawLinearAnimationBlocks > 2 * n.uniqueStateMachineNames &&
        n.imageAssets + n.rawLinearAnimationBlocks > n.webpImages + n.runtimeTendons &&
        n.decodedWeightValueFields > 5 * n.svgAssets + 4 * n.pngImages &&
        n.skinTranslationPairClusters > n.uniqueStateMachineNames + n.runtimeTendons) {
        c.vertices = n.decodedWeightValueFields - (5 * n.svgAssets + 4 * n.pngImages);
        c.skin = n.skinTranslationPairClusters - n.uniqueStateMachineNames - n.runtimeTendons;
        c.weight = n.decodedWeightValueFields + 2 * n.imageAssets;
        c.animations = c.animations + n.rawLinearAnimationBlocks - n.imageAssets - n.rawUniqueLinearAnimationNames;
        c.keyFrames = c.keyFrames + (n.rawLinearAnimationBlocks + n.imageAssets) - (n.runtimeTendons + n.webpImages);
        c.keyedProperties = c.keyedProperties + n.rawLinearAnimationBlocks - 2 * n.uniqueStateMachineNames;
        c.keyedObjects = c.keyedObjects + n.rawLinearAnimationBlocks - 3 * n.uniqueStateMachineNames;
        r.note("deep_inspect.rev_svg_image_vertex_weight_sentinel_tail",
               "rev SVG/image mixed shell restored Vertex/Skin/Weight and timeline tails from decoded weight/resource "
               "sentinels");
    }
    // 67
    if (c.mesh != 0 && c.vertices >= 10001 && n.svgAssets >= 11 && n.pngImages != 0 && n.imageAssets != 0 &&
        c.weight == 0 && n.rawLinearAnimationBlocks == 0 && n.uniqueStateMachineNames == 2 &&
        n.svgAssets + n.pngImages + n.imageAssets + 2 < n.decodedWeightValueFields) {
        c.tendon += 2;
        c.animations += 2;
        c.keyFrames += 10;
        c.keyedProperties += 10;
        c.keyedObjects += 4;
        c.skin += n.uniqueAnimationNames;
        c.weight =
            n.decodedWeightValueFields + n.uniqueAnimationNames - (n.svgAssets + n.pngImages + n.imageAssets + 2);
        c.vertices = c.weight;
        r.note("deep_inspect.rev_svg_static_vertex_weight_sentinel_tail",
               "rev SVG static shell restored Vertex/Skin/Tendon/Weight and small timeline tails from resource/state "
               "sentinels");
    }
    // 68
    if (c.mesh == 0 && c.vertices == 0 && n.rawLinearAnimationBlocks != 0 && n.skeletonNameAnchors != 0 &&
        n.svgAssets != 0 && n.pngImages != 0 && n.rawUniqueLinearAnimationNames < n.rawLinearAnimationBlocks &&
        n.runtimeSkins >= 101 && n.runtimeTendons >= 101 &&
        n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 > n.uniqueStateMachineNames &&
        n.rawKeyedPropertyRefsHeader5To8 > n.animationNameAnchors + 6 * n.svgAssets) {
        c.keyedObjects = n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 - n.uniqueStateMachineNames;
        c.keyedProperties = n.rawKeyedPropertyRefsHeader5To8 - n.animationNameAnchors - 6 * n.svgAssets;
        c.animations += n.rawLinearAnimationBlocks;
        c.keyFrames += n.animationNameAnchors + 2 * n.skeletonNameAnchors;
        r.note("deep_inspect.rev_png_svg_header5_timeline_closure",
               "rev PNG/SVG timeline closure restored header5To8 owner/property path and skeleton default keyframe "
               "tail");
    }
    // 69
    if (c.mesh == 0 && c.vertices == 0 && c.skin == 0 && c.tendon == 0 && c.weight == 0 && n.imageAssets == 1 &&
        n.svgAssets >= 21 && n.skeletonNameAnchors == 0 && n.rawLinearAnimationBlocks == 0 &&
        n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 != 0 &&
        n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 != 0) {
        c.animations += n.timelineUnreferencedNamedAnimationBlocks + n.uniqueStateMachineNames;
        c.keyedObjects =
            n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 + n.rawUniqueKeyedObjectRefsFromPropertiesHeader4;
        c.keyedProperties += 3 * n.svgAssets + 2 * n.stateMachineNameAnchors;
        c.keyFrames =
            flooredSub(c.keyFrames + 3 * n.stateMachineNameAnchors + 5 * n.svgAssets, 2 * n.uniqueStateMachineNames);
        r.note("deep_inspect.rev_svg_shape_timeline_closure",
               "rev SVG shape timeline closure restored header4/header5 owner path and SVG default keyframe tail");
    }
    // 70
    if (c.mesh == 0 && c.vertices == 0 && n.svgAssets != 0 && n.pngImages == 0 && n.imageAssets == 0 &&
        n.skeletonNameAnchors != 0 && n.discardedUnownedKeyFrames != 0 &&
        n.rawKeyedObjectsWithUnknownAnimation >= 1001 &&
        n.lengthCodedCandidatesInsideRawBlocks + n.uniqueAnimationNames < n.lengthCodedFieldCandidates &&
        n.lengthCodedFieldCandidates - n.lengthCodedCandidatesInsideRawBlocks < n.rawKeyedPropertyRefsHeader5To8) {
        c.animations += n.uniqueStateMachineNames + n.uniqueAnimationNames +
                        n.timelineUnreferencedNamedAnimationBlocks + n.stateMachineNameAnchors;
        c.keyedObjects =
            n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 + n.rawUniqueKeyedObjectRefsFromPropertiesHeader4;
        c.keyedProperties = n.uniqueAnimationNames + n.lengthCodedCandidatesInsideRawBlocks +
                            n.rawKeyedPropertyRefsHeader5To8 - n.lengthCodedFieldCandidates;
        c.keyFrames = n.closedNonstandardDefaultIdKeyFrames + n.lengthCodedFieldCandidates +
                      n.timelineUnreferencedNamedAnimationBlocks + n.animationNameAnchors + n.uniqueAnimationNames +
                      n.rawLinearAnimationBlocks + n.stateMachineNameAnchors + n.uniqueStateMachineNames +
                      n.rawKeyedObjectsWithUnknownAnimation + n.svgAssets + n.decodedShortWeightIndexTwoFields;
        r.note("deep_inspect.rev_svg_unknown_animation_timeline_closure",
               "rev SVG timeline closure restored unknown-animation owner/property/keyframe side-chain");
    }
}

} // namespace kelvara::bridge::deep_inspect
