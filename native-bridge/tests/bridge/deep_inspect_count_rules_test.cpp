// The count rules of the deep inspection one by one, each on the case it was
// written for, and the whole pass over a fixed-seed stream of inputs.

#include "deep_inspect/deep_inspect_count_rules.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kelvara::bridge::deep_inspect;
using quorlin::rive_preview::Diagnostics;

// Flattens the nine counts in the order the case table uses. Comparing whole vectors makes a
// change to an unrelated count fail as well, and the pinned digest folds the counts in this same
// order, so reordering them changes it.
std::vector<std::uint64_t> countsOf(const Counters& c) {
    return {c.mesh,         c.vertices,        c.skin,     c.tendon, c.weight, c.animations,
            c.keyedObjects, c.keyedProperties, c.keyFrames};
}

// Compares the text of the names and returns the first match, or null when the table has no such
// rule. The pointer refers into what countRules() hands out, so it is good only as long as that
// storage is.
const CountRule* findRule(const std::string& name) {
    for (const CountRule& rule : countRules()) {
        if (name == rule.name)
            return &rule;
    }
    return nullptr;
}

// One rule on its motivating case: the inputs that differ from zero, the
// counts before and after the rule (mesh, vertices, skin, tendon, weight,
// animations, keyed objects, keyed properties, key frames) and the info the
// rule appends. Every flag of the pass is false.
struct RuleCase {
    // Must equal a rule's name exactly, because findRule uses it to find the rule.
    const char* rule;
    // Sets only the inputs the case needs. The lambdas capture nothing, so they convert to plain
    // function pointers.
    void (*inputs)(HeuristicInputs& n);
    // Copied for each run, so the same case can be played again with a pass flag set.
    Counters before;
    // Holds all nine counts, including those the rule must leave as they were.
    Counters after;
    // The code of the first info the rule must append; null means that the rule must append
    // nothing.
    const char* note;
};

// Small cases, found by shrinking inputs and counts for as long as the rule
// still applied.
const RuleCase kRuleCases[] = {
    {"resource_free_mesh_child_vertices",
     [](HeuristicInputs& n) { n.meshChildLists = 1; n.meshChildListVertices = 1; },
     {1, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 0, 0, 0, 0, 0, 0, 0},
     "deep_inspect.rev_resource_free_mesh_child_vertices"},
    {"meshless_short_index_skin_pairs",
     [](HeuristicInputs& n) { n.skinTranslationPairClusters = 1; n.decodedShortWeightIndexTwoFields = 1; },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 1, 0, 0, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_short_index_skin_pairs"},
    {"runtime_skin_tendon_sentinels",
     [](HeuristicInputs& n) { n.runtimeSkins = 1; },
     {0, 0, 2, 3, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     nullptr},
    {"runtime_tendon_hidden_skins",
     [](HeuristicInputs& n) { n.runtimeTendons = 1; },
     {0, 0, 1, 1, 0, 0, 0, 0, 0},
     {0, 0, 3, 1, 0, 0, 0, 0, 0},
     nullptr},
    {"svg_skin_translation_pairs",
     [](HeuristicInputs& n) {
         // Skin rises from 0 to 1 beside two tendons that stay. Counts not named in these notes
         // must come back unchanged.
         n.imageAssets = 1;
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 1;
         n.uniqueStateMachineNames = 1;
         n.skeletonNameAnchors = 1;
     },
     {0, 0, 0, 2, 0, 0, 0, 0, 0},
     {0, 0, 1, 2, 0, 0, 0, 0, 0},
     "deep_inspect.rev_svg_skin_translation_pairs"},
    {"png_bone_skin_pairs",
     [](HeuristicInputs& n) {
         // Skin goes from 0 to 1 and weight from 0 to 1958, one less than half of the 3918 index
         // fields, while the four tendons stay.
         n.resourceBlocks = 2;
         n.imageAssets = 2;
         n.pngImages = 2;
         n.skinTranslationPairClusters = 3;
         n.decodedWeightIndexFields = 3918;
         n.stateMachineNameAnchors = 1;
         n.skeletonNameAnchors = 65;
     },
     {0, 0, 0, 4, 0, 0, 0, 0, 0},
     {0, 0, 1, 4, 1958, 0, 0, 0, 0},
     "deep_inspect.rev_png_bone_skin_pairs"},
    {"png_short_index_skin_grid",
     [](HeuristicInputs& n) {
         // Three counts rise together: skin 1 to 2, tendon 3 to 8 and weight 4 to 8. The result
         // has four tendons and four weights for each skin.
         n.resourceBlocks = 2;
         n.pngImages = 2;
         n.skinTranslationPairClusters = 1;
         n.decodedShortWeightIndexTwoFields = 2;
     },
     {0, 0, 1, 3, 4, 0, 0, 0, 0},
     {0, 0, 2, 8, 8, 0, 0, 0, 0},
     "deep_inspect.rev_png_short_index_skin_grid"},
    {"png_runtime_tendon_skin_pairs",
     [](HeuristicInputs& n) {
         // Skin already equals the two pair clusters and stays at 2; tendon goes from 3 to 4 and
         // weight from 0 to 2.
         n.runtimeTendons = 1;
         n.resourceBlocks = 2;
         n.pngImages = 2;
         n.skinTranslationPairClusters = 2;
         n.decodedShortWeightIndexTwoFields = 2;
     },
     {0, 0, 2, 3, 0, 0, 0, 0, 0},
     {0, 0, 2, 4, 2, 0, 0, 0, 0},
     "deep_inspect.rev_png_runtime_tendon_skin_pairs"},
    {"resource_free_runtime_skin_tendon_bridge",
     [](HeuristicInputs& n) {
         // Starts from all zeros and must reach skin 1, tendon 3 and weight 2, so these counts
         // come from the inputs alone.
         n.runtimeSkins = 1;
         n.runtimeTendons = 1;
         n.skinTranslationPairClusters = 1;
         n.decodedShortWeightIndexFields = 2;
         n.decodedShortWeightIndexTwoFields = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 1, 3, 2, 0, 0, 0, 0},
     "deep_inspect.rev_resource_free_runtime_skin_tendon_bridge"},
    {"resource_free_runtime_skin_tendon_weights",
     [](HeuristicInputs& n) {
         // Skin goes from 0 to 1, tendon from 2 to 4 and weight from 0 to 1. The next case begins
         // with the same counts but has neither a runtime tendon nor index fields, and there
         // weight must reach 2.
         n.runtimeSkins = 2;
         n.runtimeTendons = 1;
         n.skinTranslationPairClusters = 1;
         n.decodedWeightIndexFields = 3;
     },
     {0, 0, 0, 2, 0, 0, 0, 0, 0},
     {0, 0, 1, 4, 1, 0, 0, 0, 0},
     "deep_inspect.rev_resource_free_runtime_skin_tendon_weights"},
    {"resource_free_runtime_skin_weight_bridge",
     [](HeuristicInputs& n) { n.runtimeSkins = 2; n.skinTranslationPairClusters = 1; },
     {0, 0, 0, 2, 0, 0, 0, 0, 0},
     {0, 0, 1, 4, 2, 0, 0, 0, 0},
     "deep_inspect.rev_resource_free_runtime_skin_weight_bridge"},
    {"tendon_quad_skin_split",
     [](HeuristicInputs& n) { n.runtimeTendons = 1; },
     {0, 0, 10, 40, 0, 0, 0, 0, 0},
     {0, 0, 20, 40, 21, 0, 0, 0, 0},
     nullptr},
    {"short_index_rows_single_skin",
     [](HeuristicInputs& n) { n.decodedShortWeightIndexFields = 22; n.decodedShortWeightIndexTwoFields = 22; },
     {0, 0, 1, 4, 0, 0, 0, 0, 0},
     {0, 0, 2, 4, 11, 0, 0, 0, 0},
     nullptr},
    {"value_field_single_skin",
     [](HeuristicInputs& n) { n.decodedWeightValueFields = 2; n.decodedShortWeightIndexTwoFields = 255; },
     {0, 0, 1, 512, 0, 0, 0, 0, 0},
     {0, 0, 256, 512, 1, 0, 0, 0, 0},
     nullptr},
    {"explicit_weight_bone_slots",
     [](HeuristicInputs& n) {
         // Skin goes from 0 to 1 and weight from 16 to 17, so a weight count that is already
         // filled is still corrected. The two tendons stay.
         n.decodedShortWeightIndexFields = 16;
         n.explicitWeight = 8;
         n.explicitWeightInfluenceSlots = 8;
         n.maxWeightBoneSlotIndex = 1;
     },
     {0, 0, 0, 2, 16, 0, 0, 0, 0},
     {0, 0, 1, 2, 17, 0, 0, 0, 0},
     nullptr},
    {"explicit_weight_both_fields",
     [](HeuristicInputs& n) {
         // Skin goes from 0 to 1 and weight from 0 to 2, while tendon stays at 0: a skin is
         // expected here without any tendon.
         n.decodedWeightValueFields = 1;
         n.explicitWeight = 1;
         n.explicitWeightInfluenceSlots = 1;
         n.explicitWeightBothFields = 1;
         n.maxWeightBoneSlotIndex = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 1, 0, 2, 0, 0, 0, 0},
     nullptr},
    {"single_runtime_tendon_odd_closure",
     [](HeuristicInputs& n) { n.runtimeTendons = 1; n.explicitWeight = 1; n.explicitWeightInfluenceSlots = 2; },
     {0, 0, 0, 32597, 0, 0, 0, 0, 0},
     {0, 0, 16297, 32597, 2, 0, 0, 0, 0},
     nullptr},
    {"runtime_weight_bridge",
     [](HeuristicInputs& n) { n.runtimeSkins = 1; n.runtimeWeights = 1; n.rawLinearAnimationBlocks = 1; },
     {0, 0, 1, 1, 0, 0, 0, 0, 0},
     {0, 0, 1, 1, 1, 0, 0, 0, 0},
     nullptr},
    {"meshless_skin_pair_weight_closure",
     [](HeuristicInputs&) {},
     {0, 0, 2, 4, 0, 0, 0, 0, 0},
     {0, 0, 2, 4, 4, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_skin_pair_weight_closure"},
    {"svg_meshless_skin_weight_closure",
     [](HeuristicInputs& n) {
         // The case before this one also starts from two skins and four tendons but sets no
         // inputs, and its weight ends at 4. Here the inputs must bring it to 10.
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 2;
         n.decodedWeightValueFields = 2;
         n.decodedWeightIndexFields = 4;
     },
     {0, 0, 2, 4, 0, 0, 0, 0, 0},
     {0, 0, 2, 4, 10, 0, 0, 0, 0},
     "deep_inspect.rev_svg_meshless_skin_weight_closure"},
    {"svg_multi_skin_shell",
     [](HeuristicInputs& n) { n.imageAssets = 1; n.svgAssets = 2; n.skinTranslationPairClusters = 2; },
     {0, 0, 1, 0, 0, 0, 0, 0, 0},
     {0, 0, 3, 0, 0, 0, 0, 0, 0},
     "deep_inspect.rev_svg_multi_skin_shell"},
    {"png_runtime_tendon_shell",
     [](HeuristicInputs& n) {
         // Sets imageAssets but leaves pngImages at 0, whatever the rule's name suggests. Skin
         // goes from 0 to 1 and tendon from 0 to 3, and weight stays at 0.
         n.runtimeTendons = 1;
         n.imageAssets = 1;
         n.skinTranslationPairClusters = 1;
         n.decodedShortWeightIndexTwoFields = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 1, 3, 0, 0, 0, 0, 0},
     "deep_inspect.rev_png_runtime_tendon_shell"},
    {"svg_png_runtime_tendon_weight_bridge",
     [](HeuristicInputs& n) { n.runtimeTendons = 2; n.imageAssets = 1; n.svgAssets = 1; },
     {0, 0, 2, 4, 0, 0, 0, 0, 0},
     {0, 0, 2, 4, 1, 0, 0, 0, 0},
     "deep_inspect.rev_svg_png_runtime_tendon_weight_bridge"},
    {"meshless_state_machine_skin_pairs",
     [](HeuristicInputs& n) {
         // Skin goes from 1 to 2 and weight from 0 to 1, with the two tendons unchanged.
         n.skinTranslationPairClusters = 1;
         n.rawLinearAnimationBlocks = 1;
         n.stateMachineNameAnchors = 33;
         n.uniqueStateMachineNames = 1;
     },
     {0, 0, 1, 2, 0, 0, 0, 0, 0},
     {0, 0, 2, 2, 1, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_state_machine_skin_pairs"},
    {"resource_free_mesh_child_weights",
     [](HeuristicInputs& n) { n.meshChildLists = 1; n.meshChildListVertices = 2; },
     {1, 2, 0, 0, 0, 0, 0, 0, 0},
     {1, 2, 0, 0, 1, 0, 0, 0, 0},
     "deep_inspect.rev_resource_free_mesh_child_weights"},
    {"single_skin_tendon_pairs",
     [](HeuristicInputs& n) { n.runtimeSkins = 1; n.runtimeTendons = 1; n.decodedWeightIndexFields = 2; },
     {0, 0, 1, 29298, 1, 0, 0, 0, 0},
     {0, 0, 14648, 29298, 1, 0, 0, 0, 0},
     nullptr},
    {"even_runtime_tendon_skin_sum",
     [](HeuristicInputs& n) {
         // Skin goes from 1 to 5 and weight from 1 to 2, although the tendon count is 0 before and
         // after.
         n.runtimeSkins = 2;
         n.runtimeTendons = 2;
         n.decodedWeightIndexFields = 2;
         n.decodedShortWeightIndexFields = 1;
     },
     {0, 0, 1, 0, 1, 0, 0, 0, 0},
     {0, 0, 5, 0, 2, 0, 0, 0, 0},
     nullptr},
    {"short_two_field_skins",
     [](HeuristicInputs& n) {
         // Only skin moves, from 1 to 2; the weight of 1 must survive.
         n.runtimeSkins = 2;
         n.runtimeTendons = 2;
         n.decodedWeightIndexFields = 1;
         n.decodedShortWeightIndexTwoFields = 2;
     },
     {0, 0, 1, 0, 1, 0, 0, 0, 0},
     {0, 0, 2, 0, 1, 0, 0, 0, 0},
     nullptr},
    {"single_runtime_skin_tendon_halves",
     [](HeuristicInputs& n) { n.runtimeSkins = 1; n.decodedWeightIndexFields = 2; },
     {0, 0, 1, 2, 1, 0, 0, 0, 0},
     {0, 0, 2, 2, 2, 0, 0, 0, 0},
     nullptr},
    {"index_only_skin_shell",
     [](HeuristicInputs& n) {
         // The inputs are near 65535 but the corrections stay small: skin 5 to 6 and weight 0 to
         // 22, with tendon kept at 10.
         n.decodedWeightIndexFields = 65535;
         n.decodedShortWeightIndexFields = 65535;
         n.decodedShortWeightIndexTwoFields = 65533;
     },
     {0, 0, 5, 10, 0, 0, 0, 0, 0},
     {0, 0, 6, 10, 22, 0, 0, 0, 0},
     nullptr},
    {"mesh_uv_cluster_vertices",
     [](HeuristicInputs& n) { n.decodedWeightValueFields = 1; n.rawVertexXyClusters = 5; n.rawVertexXyUvClusters = 1; },
     {1, 0, 1, 0, 0, 0, 0, 0, 0},
     {1, 1, 1, 0, 3, 0, 0, 0, 0},
     nullptr},
    {"single_runtime_tendon_short_index_weights",
     [](HeuristicInputs& n) {
         // Tendon goes from 0 to 3 and weight from 0 to 2 while skin stays at 0, so tendons are
         // expected here without a skin.
         n.runtimeTendons = 1;
         n.decodedWeightIndexFields = 1;
         n.decodedShortWeightIndexFields = 2;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 3, 2, 0, 0, 0, 0},
     nullptr},
    {"multi_runtime_short_index_skins",
     [](HeuristicInputs& n) {
         // Only skin moves, from 0 to 1, even though most of the decoded field inputs are set.
         n.runtimeSkins = 2;
         n.runtimeTendons = 2;
         n.decodedWeightValueFields = 1;
         n.decodedWeightIndexFields = 3;
         n.decodedShortWeightIndexFields = 1;
         n.decodedShortWeightIndexTwoFields = 1;
     },
     {0, 0, 0, 0, 1, 0, 0, 0, 0},
     {0, 0, 1, 0, 1, 0, 0, 0, 0},
     nullptr},
    {"single_runtime_tendon_short_index_skins",
     [](HeuristicInputs& n) { n.runtimeTendons = 1; n.decodedShortWeightIndexFields = 1; },
     {0, 0, 2, 4, 0, 0, 0, 0, 0},
     {0, 0, 3, 7, 3, 0, 0, 0, 0},
     nullptr},
    {"single_runtime_skin_empty_skin_shell",
     [](HeuristicInputs& n) {
         // One runtime skin gives skin 1, tendon 4 and weight 4. The
         // multi_runtime_skin_empty_skin_shell case differs from this one only in having two
         // runtime skins.
         n.runtimeSkins = 1;
         n.decodedWeightIndexFields = 1;
         n.decodedShortWeightIndexFields = 1;
     },
     {0, 0, 0, 1, 0, 0, 0, 0, 0},
     {0, 0, 1, 4, 4, 0, 0, 0, 0},
     nullptr},
    {"explicit_weight_runtime_tendon_skins",
     [](HeuristicInputs& n) {
         // Skin goes from 0 to 3 and tendon from 0 to 2; the weight of 1 is kept.
         n.runtimeSkins = 1;
         n.runtimeTendons = 2;
         n.decodedShortWeightIndexFields = 2;
         n.explicitWeight = 1;
     },
     {0, 0, 0, 0, 1, 0, 0, 0, 0},
     {0, 0, 3, 2, 1, 0, 0, 0, 0},
     nullptr},
    {"large_explicit_weight_shell",
     [](HeuristicInputs& n) {
         // Skin rises by 16 from 33 to 49, tendon goes from 0 to 2 and weight from 1 to 53.
         n.runtimeSkins = 1;
         n.runtimeTendons = 1;
         n.decodedShortWeightIndexTwoFields = 1;
         n.explicitWeight = 32;
     },
     {0, 0, 33, 0, 1, 0, 0, 0, 0},
     {0, 0, 49, 2, 53, 0, 0, 0, 0},
     nullptr},
    {"single_runtime_skin_short_two_field_skins",
     [](HeuristicInputs& n) {
         // Skin goes from 0 to 5, tendon from 0 to 3 and weight from 1 to 4.
         n.runtimeSkins = 1;
         n.runtimeTendons = 2;
         n.decodedWeightIndexFields = 1;
         n.decodedShortWeightIndexFields = 1;
     },
     {0, 0, 0, 0, 1, 0, 0, 0, 0},
     {0, 0, 5, 3, 4, 0, 0, 0, 0},
     nullptr},
    {"multi_runtime_skin_empty_skin_shell",
     [](HeuristicInputs& n) {
         // With two runtime skins the same starting counts end at skin 6, tendon 4 and weight 9,
         // against 1, 4 and 4 for a single runtime skin.
         n.runtimeSkins = 2;
         n.decodedWeightIndexFields = 1;
         n.decodedShortWeightIndexFields = 1;
     },
     {0, 0, 0, 1, 0, 0, 0, 0, 0},
     {0, 0, 6, 4, 9, 0, 0, 0, 0},
     nullptr},
    {"mesh_child_single_runtime_tendon",
     [](HeuristicInputs& n) { n.runtimeTendons = 1; n.decodedWeightIndexFields = 1; n.meshChildLists = 1; },
     {1, 0, 2, 0, 0, 0, 0, 0, 0},
     {1, 1, 1, 0, 2, 0, 0, 0, 0},
     nullptr},
    {"multi_runtime_skin_two_field_weights",
     [](HeuristicInputs& n) { n.runtimeSkins = 2; n.decodedShortWeightIndexTwoFields = 3; },
     {0, 0, 1, 0, 1, 0, 0, 0, 0},
     {0, 0, 5, 2, 0, 0, 0, 0, 0},
     nullptr},
    {"runtime_skin_value_field_bridge",
     [](HeuristicInputs& n) { n.runtimeSkins = 1; n.runtimeTendons = 1; n.decodedWeightValueFields = 1; },
     {0, 0, 2, 2, 1, 0, 0, 0, 0},
     {0, 0, 3, 2, 2, 0, 0, 0, 0},
     nullptr},
    {"short_index_extra_skins",
     [](HeuristicInputs& n) { n.decodedWeightValueFields = 1; n.decodedShortWeightIndexFields = 3; },
     {0, 0, 2, 0, 0, 0, 0, 0, 0},
     {0, 0, 3, 0, 1, 0, 0, 0, 0},
     nullptr},
    {"draw_target_helper_tail",
     [](HeuristicInputs& n) {
         // A lowering case: keyed objects and keyed properties drop from 3 to 1 and key frames
         // from 4 to 0.
         n.timelineUniqueKeyedObjectRefs = 3;
         n.timelineAcceptedKeyedObjectRefs = 3;
         n.timelineAcceptedDrawTargetKeyedObjectRefs = 4;
         n.closedNonstandardDefaultValueKeyFrames = 1;
     },
     {0, 0, 0, 0, 0, 0, 3, 3, 4},
     {0, 0, 0, 0, 0, 0, 1, 1, 0},
     nullptr},
    {"default_bool_draw_target_tail",
     [](HeuristicInputs& n) {
         // Keyed objects drop from 3 to 1 but keyed properties only from 3 to 2, and the two
         // animations stay. The two keyed counts must therefore not be lowered by the same amount.
         n.timelineUniqueKeyedObjectRefs = 3;
         n.timelineAcceptedKeyedObjectRefs = 2;
         n.timelineUniqueKeyedPropertyRefs = 3;
         n.timelineDrawTargetKeyedPropertyRefs = 8;
         n.closedNonstandardDefaultBoolKeyFrames = 2;
     },
     {0, 0, 0, 0, 0, 2, 3, 3, 0},
     {0, 0, 0, 0, 0, 2, 1, 2, 0},
     nullptr},
    {"state_machine_anchor_helper_tail",
     [](HeuristicInputs& n) {
         // All four timeline counts fall to 0, from 1, 42, 43 and 43. The subtraction has to end
         // at zero exactly, since the counts are unsigned.
         n.animationNameAnchors = 1;
         n.uniqueAnimationNames = 1;
         n.stateMachineNameAnchors = 40;
         n.uniqueStateMachineNames = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 20;
     },
     {0, 0, 0, 0, 0, 1, 42, 43, 43},
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     nullptr},
    {"raw_linear_name_helper_tail",
     [](HeuristicInputs& n) {
         // Animations, keyed objects and keyed properties fall to 0 while key frames rise from 0
         // to 1, so the counts move in opposite directions.
         n.animationNameAnchors = 8;
         n.uniqueAnimationNames = 4;
         n.rawLinearAnimationBlocks = 4;
         n.rawUniqueLinearAnimationNames = 1;
         n.stateMachineNameAnchors = 5;
         n.uniqueStateMachineNames = 2;
         n.timelineUnreferencedNamedAnimationBlocks = 2;
     },
     {0, 0, 0, 0, 0, 1, 1, 3, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 1},
     nullptr},
    {"meshless_animation_helper_shells",
     [](HeuristicInputs& n) {
         // Animations fall from 1 to 0 and both keyed counts from 2 to 1, while key frames rise
         // from 0 to 3.
         n.animationNameAnchors = 4;
         n.uniqueAnimationNames = 3;
         n.rawLinearAnimationBlocks = 1;
         n.rawUniqueLinearAnimationNames = 1;
         n.uniqueStateMachineNames = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 2;
     },
     {0, 0, 0, 0, 0, 1, 2, 2, 0},
     {0, 0, 0, 0, 0, 0, 1, 1, 3},
     "deep_inspect.rev_meshless_animation_helper_shells"},
    {"meshless_short_explicit_helper_shells",
     [](HeuristicInputs& n) {
         // Each of the four timeline counts falls from 2 to 1, the same step for all of them.
         n.pngImages = 101;
         n.uniqueAnimationNames = 2;
         n.rawLinearAnimationBlocks = 1;
         n.rawUniqueLinearAnimationNames = 1;
         n.uniqueStateMachineNames = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 1;
         n.pairedShortExplicitValueKeyFrames = 1;
         n.closedShortExplicitValueKeyFrames = 1;
     },
     {0, 0, 0, 0, 0, 2, 2, 2, 2},
     {0, 0, 0, 0, 0, 1, 1, 1, 1},
     "deep_inspect.rev_meshless_short_explicit_helper_shells"},
    {"skeleton_runtime_tendon_grid",
     [](HeuristicInputs& n) {
         // The two vertices are dropped, and skin, tendon and weight go from 0 to 20, 80 and 2,
         // which is four tendons for each skin.
         n.runtimeTendons = 4;
         n.decodedShortWeightIndexFields = 1;
         n.stateMachineNameAnchors = 1;
         n.skeletonNameAnchors = 100;
     },
     {0, 2, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 20, 80, 2, 0, 0, 0, 0},
     nullptr},
    {"skinned_child_default_weight_shell",
     [](HeuristicInputs& n) {
         // The large entry-id input does not show in the result: vertices go from 0 to 1 and
         // weight from 0 to 2.
         n.runtimeSkins = 1;
         n.runtimeTendons = 1;
         n.decodedWeightValueFields = 1;
         n.skinnedMeshChildLists = 1;
         n.skinnedMeshChildListEntryIds = 13364;
         n.defaultOnlyWeight = 1;
         n.weightVertexOwners = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 1, 0, 0, 2, 0, 0, 0, 0},
     nullptr},
    {"mesh_child_short_index_weights",
     [](HeuristicInputs& n) {
         // Vertices fall from 4 to 1, the number set in meshChildListVertices, and weight goes
         // from 0 to 1. Mesh and skin stay at 1.
         n.decodedShortWeightIndexFields = 3;
         n.meshChildLists = 1;
         n.meshChildListVertices = 1;
         n.meshChildListEntryIds = 1;
         n.rawLinearAnimationBlocks = 2;
     },
     {1, 4, 1, 0, 0, 0, 0, 0, 0},
     {1, 1, 1, 0, 1, 0, 0, 0, 0},
     "deep_inspect.rev_mesh_child_short_index_weights"},
    {"mesh_child_sparse_short_index_shell",
     [](HeuristicInputs& n) {
         // Mesh and skin go from 0 to 3, vertices from 1 to 4 and weight from 0 to 4, though only
         // one mesh child list is set.
         n.decodedWeightValueFields = 1;
         n.decodedWeightIndexFields = 1;
         n.decodedShortWeightIndexTwoFields = 1;
         n.meshChildLists = 1;
     },
     {0, 1, 0, 0, 0, 0, 0, 0, 0},
     {3, 4, 3, 0, 4, 0, 0, 0, 0},
     nullptr},
    {"mesh_child_single_animation_shell",
     [](HeuristicInputs& n) {
         // From all zeros to mesh 1, vertices 22 and weight 21. Skin and tendon stay at 0 although
         // two runtime tendons are set.
         n.runtimeTendons = 2;
         n.decodedShortWeightIndexTwoFields = 1;
         n.meshChildLists = 1;
         n.meshChildListVertices = 1;
         n.uniqueAnimationNames = 1;
         n.rawLinearAnimationBlocks = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 22, 0, 0, 21, 0, 0, 0, 0},
     nullptr},
    {"mesh_child_equal_field_vertices",
     [](HeuristicInputs& n) {
         // Vertices fall from 2 to 1 and weight rises from 0 to 1, which leaves all five geometry
         // counts at 1.
         n.decodedWeightValueFields = 5;
         n.decodedWeightIndexFields = 5;
         n.meshChildLists = 1;
         n.meshChildListVertices = 1;
         n.meshChildListEntryIds = 1;
     },
     {1, 2, 1, 1, 0, 0, 0, 0, 0},
     {1, 1, 1, 1, 1, 0, 0, 0, 0},
     nullptr},
    {"default_bool_keyframe_tail",
     [](HeuristicInputs& n) {
         // Only key frames move, from 0 to 2; the single keyed object and keyed property stay.
         n.timelineUnreferencedNamedAnimationBlocks = 2;
         n.timelineUniqueKeyedObjectRefs = 1;
         n.closedNonstandardDefaultBoolKeyFrames = 1;
     },
     {0, 0, 0, 0, 0, 0, 1, 1, 0},
     {0, 0, 0, 0, 0, 0, 1, 1, 2},
     nullptr},
    {"draw_target_default_keyframes",
     [](HeuristicInputs& n) {
         // Key frames go from 0 to 2, the number in defaultValueKeyFrames, and the two keyed
         // properties stay.
         n.timelineUniqueKeyedPropertyRefs = 1;
         n.timelineDrawTargetKeyedPropertyRefs = 1;
         n.defaultValueKeyFrames = 2;
     },
     {0, 0, 0, 0, 0, 0, 0, 2, 0},
     {0, 0, 0, 0, 0, 0, 0, 2, 2},
     nullptr},
    {"length_coded_helper_animation",
     [](HeuristicInputs& n) {
         // Keyed properties drop by two from 6682 to 6680, key frames from 3 to 1, and the one
         // animation and keyed object go to 0. The equally large mesh count must not move.
         n.meshChildLists = 6682;
         n.meshChildListVertices = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 1;
         n.defaultValueKeyFrames = 1;
         n.rawLengthCodedKeyedProperties = 6686;
     },
     {6682, 0, 0, 0, 0, 1, 1, 6682, 3},
     {6682, 0, 0, 0, 0, 0, 0, 6680, 1},
     nullptr},
    {"png_svg_timeline_helper_tail",
     [](HeuristicInputs& n) {
         // Animations, keyed objects, keyed properties and key frames start at 2, 2, 3 and 2 and
         // all end at 1.
         n.pngImages = 1;
         n.svgAssets = 1;
         n.rawLinearAnimationBlocks = 2;
         n.rawUniqueLinearAnimationNames = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 1;
         n.closedNonstandardDefaultValueKeyFrames = 1;
         n.closedShortKeyedObjects = 1;
     },
     {0, 0, 0, 0, 0, 2, 2, 3, 2},
     {0, 0, 0, 0, 0, 1, 1, 1, 1},
     "deep_inspect.rev_png_svg_timeline_helper_tail"},
    {"png_menu_timeline_helper_tail",
     [](HeuristicInputs& n) {
         // The only animation goes to 0, and the other three timeline counts fall from 3, 3 and 4
         // to 1.
         n.pngImages = 21;
         n.rawLinearAnimationBlocks = 1;
         n.rawUniqueLinearAnimationNames = 1;
         n.uniqueStateMachineNames = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 1;
         n.closedShortExplicitValueKeyFrames = 1;
     },
     {0, 0, 0, 0, 0, 1, 3, 3, 4},
     {0, 0, 0, 0, 0, 0, 1, 1, 1},
     "deep_inspect.rev_png_menu_timeline_helper_tail"},
    {"meshless_rawlinear_helper_tail",
     [](HeuristicInputs& n) {
         // Skin and weight go from 0 to 1 while the timeline counts stay at 0, although the inputs
         // include an animation block and a key frame.
         n.runtimeTendons = 1;
         n.rawLinearAnimationBlocks = 1;
         n.closedShortExplicitValueKeyFrames = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 1, 0, 1, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_rawlinear_helper_tail"},
    {"skeleton_short_timeline_helper_tail",
     [](HeuristicInputs& n) {
         // Clears the timeline entirely: 1, 2, 6 and 7 all become 0.
         n.stateMachineNameAnchors = 2;
         n.skeletonNameAnchors = 5;
         n.closedNonstandardDefaultValueKeyFrames = 1;
         n.closedShortKeyedObjects = 1;
     },
     {0, 0, 0, 0, 0, 1, 2, 6, 7},
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     "deep_inspect.rev_skeleton_short_timeline_helper_tail"},
    {"png_interaction_helper_tail",
     [](HeuristicInputs& n) {
         // Both header inputs are 37, yet keyed objects, keyed properties and key frames only go
         // from 0 to 1.
         n.pngImages = 6;
         n.skeletonNameAnchors = 11;
         n.closedNonstandardDefaultValueKeyFrames = 1;
         n.closedNonstandardKeyedObjects = 1;
         n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 = 37;
         n.rawKeyedPropertyRefsHeader4 = 37;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 1, 1, 1},
     "deep_inspect.rev_png_interaction_helper_tail"},
    {"svg_image_vertex_weight_sentinel_tail",
     [](HeuristicInputs& n) {
         // Vertices fall from 10001 to 1 and skin rises to 301, the number of pair clusters.
         // Weight becomes 112, and the four timeline counts become 5, 6, 6 and 7; mesh and tendon
         // stay.
         n.imageAssets = 1;
         n.pngImages = 1;
         n.svgAssets = 21;
         n.skinTranslationPairClusters = 301;
         n.decodedWeightValueFields = 110;
         n.rawLinearAnimationBlocks = 6;
     },
     {1, 10001, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 301, 0, 112, 5, 6, 6, 7},
     "deep_inspect.rev_svg_image_vertex_weight_sentinel_tail"},
    {"svg_static_vertex_weight_sentinel_tail",
     [](HeuristicInputs& n) {
         // Starts from the same counts as the case before but without pair clusters: skin stays at
         // 0, tendon becomes 2 and weight 1. Vertices again fall from 10001 to 1, and the timeline
         // counts end at 2, 4, 10 and 10.
         n.imageAssets = 1;
         n.pngImages = 1;
         n.svgAssets = 11;
         n.decodedWeightValueFields = 16;
         n.uniqueStateMachineNames = 2;
     },
     {1, 10001, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 0, 2, 1, 2, 4, 10, 10},
     "deep_inspect.rev_svg_static_vertex_weight_sentinel_tail"},
    {"png_svg_header5_timeline_closure",
     [](HeuristicInputs& n) {
         // Only the timeline is filled in, with one animation, one keyed object, one keyed
         // property and two key frames; the runtime skins and tendons do not show in the counts.
         n.runtimeSkins = 101;
         n.runtimeTendons = 101;
         n.pngImages = 1;
         n.svgAssets = 1;
         n.rawLinearAnimationBlocks = 1;
         n.skeletonNameAnchors = 1;
         n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 = 1;
         n.rawKeyedPropertyRefsHeader5To8 = 7;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 1, 1, 1, 2},
     "deep_inspect.rev_png_svg_header5_timeline_closure"},
    {"svg_shape_timeline_closure",
     [](HeuristicInputs& n) {
         // Keyed objects become 2, keyed properties 63 and key frames 105. The last two are three
         // and five times the 21 SVG assets.
         n.imageAssets = 1;
         n.svgAssets = 21;
         n.rawUniqueKeyedObjectRefsFromPropertiesHeader4 = 1;
         n.rawUniqueKeyedObjectRefsFromPropertiesHeader5To8 = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 2, 63, 105},
     "deep_inspect.rev_svg_shape_timeline_closure"},
    {"svg_unknown_animation_timeline_closure",
     [](HeuristicInputs& n) {
         // Keyed properties go from 0 to 1 and key frames from 0 to 1003, while keyed objects stay
         // at 0.
         n.svgAssets = 1;
         n.skeletonNameAnchors = 1;
         n.lengthCodedFieldCandidates = 1;
         n.rawKeyedObjectsWithUnknownAnimation = 1001;
         n.rawKeyedPropertyRefsHeader5To8 = 2;
         n.discardedUnownedKeyFrames = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 1, 1003},
     "deep_inspect.rev_svg_unknown_animation_timeline_closure"},
    {"meshless_single_skin_weight_pair",
     [](HeuristicInputs& n) {
         // Skin and weight go from 0 to 1 each; no tendon is expected with them.
         n.skinTranslationPairClusters = 1;
         n.decodedWeightValueFields = 1;
         n.uniqueAnimationNames = 1;
         n.uniqueStateMachineNames = 1;
         n.pairedShortExplicitValueKeyFrames = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 1, 0, 1, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_single_skin_weight_pair"},
    {"meshless_skin_tendon_unreferenced_tail",
     [](HeuristicInputs& n) {
         // The counts swap places: weight falls from 1 to 0 and tendon rises from 0 to 1.
         n.decodedWeightValueFields = 1;
         n.decodedWeightIndexFields = 1;
         n.uniqueAnimationNames = 2;
         n.stateMachineNameAnchors = 2;
     },
     {0, 0, 0, 0, 1, 0, 0, 0, 0},
     {0, 0, 0, 1, 0, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_skin_tendon_unreferenced_tail"},
    {"meshless_state_skin_weight_tail",
     [](HeuristicInputs& n) {
         // Tendon is halved from 4 to 2 and weight goes from 0 to 1, with the one skin kept.
         n.skinTranslationPairClusters = 1;
         n.decodedShortWeightIndexFields = 1;
         n.stateMachineNameAnchors = 2;
         n.pairedShortExplicitValueKeyFrames = 1;
     },
     {0, 0, 1, 4, 0, 0, 0, 0, 0},
     {0, 0, 1, 2, 1, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_state_skin_weight_tail"},
    {"svg_pair_skin_weight_shell",
     [](HeuristicInputs& n) {
         // Skin falls from 2 to 1 while weight goes from 0 to 2. Animations and key frames also go
         // to 1, so one rule touches both the geometry and the timeline counts.
         n.svgAssets = 2;
         n.skinTranslationPairClusters = 1;
         n.uniqueAnimationNames = 1;
         n.rawLinearAnimationBlocks = 1;
         n.uniqueStateMachineNames = 1;
     },
     {0, 0, 2, 2, 0, 0, 0, 0, 0},
     {0, 0, 1, 2, 2, 1, 0, 0, 1},
     "deep_inspect.rev_svg_pair_skin_weight_shell"},
    {"svg_skin_weight_index_tail",
     [](HeuristicInputs& n) {
         // Skin and weight go from 0 to 1; the 30 tendons stay as they are.
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 1;
         n.decodedWeightIndexFields = 1;
         n.uniqueAnimationNames = 2;
     },
     {0, 0, 0, 30, 0, 0, 0, 0, 0},
     {0, 0, 1, 30, 1, 0, 0, 0, 0},
     "deep_inspect.rev_svg_skin_weight_index_tail"},
    {"png_svg_skin_tendon_weight_shell",
     [](HeuristicInputs& n) {
         // Skin comes down to the 65530 pair clusters and tendon to 65533, while weight goes from
         // 0 to the 65534 value fields.
         n.pngImages = 1;
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 65530;
         n.decodedWeightValueFields = 65534;
     },
     {0, 0, 65535, 65535, 0, 0, 0, 0, 0},
     {0, 0, 65530, 65533, 65534, 0, 0, 0, 0},
     "deep_inspect.rev_png_svg_skin_tendon_weight_shell"},
    {"png_svg_binding_sentinel_shell",
     [](HeuristicInputs& n) {
         // Skin falls from 3 to 2 and tendon from 12 to 6, while weight rises from 0 to 2.
         n.runtimeSkins = 1;
         n.runtimeTendons = 1;
         n.pngImages = 2;
         n.svgAssets = 1;
         n.uniqueStateMachineNames = 1;
     },
     {0, 0, 3, 12, 0, 0, 0, 0, 0},
     {0, 0, 2, 6, 2, 0, 0, 0, 0},
     "deep_inspect.rev_png_svg_binding_sentinel_shell"},
    {"png_svg_short_index_weight_shell",
     [](HeuristicInputs& n) {
         // Only weight moves, from 1 to 2; skin stays at 0 even though a pair cluster is set.
         n.pngImages = 1;
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 1;
         n.decodedShortWeightIndexFields = 1;
     },
     {0, 0, 0, 0, 1, 0, 0, 0, 0},
     {0, 0, 0, 0, 2, 0, 0, 0, 0},
     "deep_inspect.rev_png_svg_short_index_weight_shell"},
    {"svg_runtime_skin_sentinel_bridge",
     [](HeuristicInputs& n) {
         // Skin falls from 4 to 1 and tendon from 3 to 1, while weight rises from 1 to 2.
         n.runtimeSkins = 2;
         n.imageAssets = 1;
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 1;
         n.decodedWeightValueFields = 1;
         n.rawLinearAnimationBlocks = 1;
     },
     {0, 0, 4, 3, 1, 0, 0, 0, 0},
     {0, 0, 1, 1, 2, 0, 0, 0, 0},
     "deep_inspect.rev_svg_runtime_skin_sentinel_bridge"},
    {"skinned_child_resource_sentinel_weights",
     [](HeuristicInputs& n) {
         // Mesh rises from 0 to 13107, the same number as the skins and pair clusters. Vertices
         // fall from 3 to 2 and weight goes from 0 to 2; the 65535 tendons, five for each skin,
         // stay.
         n.runtimeSkins = 1;
         n.imageAssets = 1;
         n.pngImages = 1;
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 13107;
         n.decodedWeightValueFields = 2;
         n.skinnedMeshChildLists = 1;
         n.skinnedMeshChildListEntryIds = 1;
         n.weightVertexOwners = 1;
     },
     {0, 3, 13107, 65535, 0, 0, 0, 0, 0},
     {13107, 2, 13107, 65535, 2, 0, 0, 0, 0},
     "deep_inspect.rev_skinned_child_resource_sentinel_weights"},
    {"mesh_child_image_sentinel_weights",
     [](HeuristicInputs& n) {
         // From all zeros to skin 1, tendon 2 and weight 2. No mesh child input is set, so the
         // case does not depend on one.
         n.runtimeSkins = 1;
         n.runtimeTendons = 11;
         n.imageAssets = 2;
         n.skinTranslationPairClusters = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 1, 2, 2, 0, 0, 0, 0},
     "deep_inspect.rev_mesh_child_image_sentinel_weights"},
    {"mesh_child_large_image_timeline_tail",
     [](HeuristicInputs& n) {
         // Vertices go from 0 to 2, the number set in meshChildListVertices, and tendon from 0 to
         // 1, while skin stays at 0.
         n.runtimeSkins = 1;
         n.imageAssets = 51;
         n.meshChildLists = 1;
         n.meshChildListVertices = 2;
         n.meshChildListEntryIds = 2;
         n.uniqueStateMachineNames = 2;
     },
     {1, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 2, 0, 1, 0, 0, 0, 0, 0},
     "deep_inspect.rev_mesh_child_large_image_timeline_tail"},
    {"meshless_bulk_skin_weight_tail",
     [](HeuristicInputs& n) { n.pngImages = 1; n.skinTranslationPairClusters = 301; n.stateMachineNameAnchors = 51; },
     {0, 0, 0, 0, 1, 0, 0, 0, 0},
     {0, 0, 300, 1199, 1200, 0, 0, 0, 0},
     "deep_inspect.rev_meshless_bulk_skin_weight_tail"},
    {"png_character_binding_skin_weight_tail",
     [](HeuristicInputs& n) {
         // Fills four counts from zero: vertices 57, skin 41, tendon 123 and weight 68. Skin
         // equals the pair clusters, and there are three tendons for each skin.
         n.pngImages = 11;
         n.skinTranslationPairClusters = 41;
         n.decodedWeightValueFields = 111;
         n.explicitWeight = 1;
         n.rawLinearAnimationBlocks = 1;
         n.skeletonNameAnchors = 101;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 57, 41, 123, 68, 0, 0, 0, 0},
     "deep_inspect.rev_png_character_binding_skin_weight_tail"},
    {"resource_free_skin_weight_pair_shell",
     [](HeuristicInputs& n) {
         // Skin goes from 0 to 10, one below the 11 pair clusters, and weight from 2 to 18.
         n.runtimeSkins = 2;
         n.runtimeTendons = 1;
         n.skinTranslationPairClusters = 11;
         n.decodedWeightValueFields = 12;
         n.explicitWeight = 1;
         n.explicitWeightInfluenceSlots = 1;
         n.uniqueStateMachineNames = 2;
     },
     {0, 0, 0, 0, 2, 0, 0, 0, 0},
     {0, 0, 10, 0, 18, 0, 0, 0, 0},
     "deep_inspect.rev_resource_free_skin_weight_pair_shell"},
    {"png_rawlinear_skin_sentinel",
     [](HeuristicInputs& n) {
         // Both counts are lowered by one: skin from 2 to 1 and weight from 1 to 0.
         n.runtimeSkins = 1;
         n.runtimeTendons = 1;
         n.pngImages = 2;
         n.skinTranslationPairClusters = 1;
         n.rawLinearAnimationBlocks = 1;
         n.rawUniqueLinearAnimationNames = 1;
     },
     {0, 0, 2, 0, 1, 0, 0, 0, 0},
     {0, 0, 1, 0, 0, 0, 0, 0, 0},
     "deep_inspect.rev_png_rawlinear_skin_sentinel"},
    {"small_skinned_child_mesh_weight_tail",
     [](HeuristicInputs& n) {
         // Mesh and skin go to 4 and tendon to 12, the one weight is dropped, and keyed objects,
         // keyed properties and key frames each go from 0 to 1. Animations stay at 0.
         n.imageAssets = 11;
         n.pngImages = 11;
         n.skinTranslationPairClusters = 5;
         n.meshChildLists = 1;
         n.meshChildListVertices = 1;
         n.skinnedMeshChildLists = 1;
         n.skinnedMeshChildListEntryIds = 1;
         n.rawLinearAnimationBlocks = 2;
     },
     {0, 0, 0, 0, 1, 0, 0, 0, 0},
     {4, 0, 4, 12, 0, 0, 1, 1, 1},
     "deep_inspect.rev_small_skinned_child_mesh_weight_tail"},
    {"mesh_child_short_weight_timeline_tail",
     [](HeuristicInputs& n) {
         // Vertices go from 0 to 1 and weight from 0 to 3, and all four timeline counts go from 0
         // to 1.
         n.pngImages = 11;
         n.decodedWeightValueFields = 1;
         n.decodedShortWeightIndexTwoFields = 1;
         n.meshChildLists = 1;
         n.meshChildListVertices = 1;
         n.skinnedMeshChildLists = 1;
         n.uniqueStateMachineNames = 1;
     },
     {1, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 0, 0, 3, 1, 1, 1, 1},
     "deep_inspect.rev_mesh_child_short_weight_timeline_tail"},
    {"skinned_child_short_index_sentinel_shell",
     [](HeuristicInputs& n) {
         // Vertices fall from 3 to 1 and the one skin is dropped, while weight rises from 0 to 1.
         n.runtimeSkins = 2;
         n.runtimeTendons = 2;
         n.pngImages = 1;
         n.svgAssets = 1;
         n.decodedShortWeightIndexTwoFields = 1;
         n.meshChildLists = 1;
         n.skinnedMeshChildLists = 1;
     },
     {0, 3, 1, 0, 0, 0, 0, 0, 0},
     {0, 1, 0, 0, 1, 0, 0, 0, 0},
     "deep_inspect.rev_skinned_child_short_index_sentinel_shell"},
    {"png_svg_mesh_weight_closure",
     [](HeuristicInputs& n) {
         // The one mesh stays and gains one vertex, one skin, four tendons and one weight.
         n.pngImages = 1;
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 2;
         n.decodedWeightValueFields = 1;
         n.decodedShortWeightIndexTwoFields = 2;
         n.stateMachineNameAnchors = 11;
     },
     {1, 0, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 1, 4, 1, 0, 0, 0, 0},
     "deep_inspect.rev_png_svg_mesh_weight_closure"},
    {"png_runtime_animation_shell",
     [](HeuristicInputs& n) {
         // This case and the next two all start from zeros and only add one animation. Their
         // counts cannot tell the rules apart, so the expected note is what shows which rule ran.
         n.runtimeSkins = 1;
         n.runtimeTendons = 1;
         n.pngImages = 1;
         n.uniqueStateMachineNames = 1;
         n.timelineAnimationBlocks = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 1, 0, 0, 0},
     "deep_inspect.rev_png_runtime_animation_shell"},
    {"png_svg_runtime_animation_refs",
     [](HeuristicInputs& n) {
         n.runtimeTendons = 1;
         n.pngImages = 1;
         n.svgAssets = 1;
         n.skinTranslationPairClusters = 1;
         n.uniqueStateMachineNames = 1;
         n.timelineAnimationBlocks = 1;
         n.rawUniqueAnimationRefsFromKeyedObjects = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 1, 0, 0, 0},
     "deep_inspect.rev_png_svg_runtime_animation_refs"},
    {"png_skin_pair_animation_shell",
     [](HeuristicInputs& n) {
         n.runtimeTendons = 1;
         n.pngImages = 2;
         n.skinTranslationPairClusters = 2;
         n.uniqueAnimationNames = 2;
         n.skeletonNameAnchors = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 1;
         n.rawKnownAnimationKeyedObjectsHeaderGt12 = 1;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 1, 0, 0, 0},
     "deep_inspect.rev_png_skin_pair_animation_shell"},
    {"svg_default_bool_keyframe_tail",
     [](HeuristicInputs& n) {
         // One key frame is added, although standardDefaultBoolKeyFrames is 2.
         n.runtimeTendons = 2;
         n.svgAssets = 2;
         n.uniqueStateMachineNames = 1;
         n.timelineUnreferencedNamedAnimationBlocks = 1;
         n.standardDefaultBoolKeyFrames = 2;
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 1},
     "deep_inspect.rev_svg_default_bool_keyframe_tail"},
};

// What a rule leaves behind: the corrected counts and the infos it appended.
struct RuleRun {
    Counters counts;
    Diagnostics diagnostics;
};

// Plays one rule alone on one case. The optional gates function sets flags in the pass just before
// the rule runs, standing in for the rules that would have come earlier in a whole pass.
RuleRun runCase(const CountRule& rule, const RuleCase& rc, void (*gates)(HeuristicPass&) = nullptr) {
    HeuristicInputs n;
    // Set before the case's own inputs, so a case could still override it.
    n.isRev = true;
    rc.inputs(n);
    RuleRun run{rc.before, {}};
    // Built on the diagnostics inside run, which is where the tests look for the infos after this
    // pass is gone; run must therefore exist first.
    HeuristicPass pass{run.diagnostics};
    if (gates)
        gates(pass);
    rule.apply(n, run.counts, pass);
    return run;
}

TEST(DeepInspectCountRules, EachRuleCorrectsTheCaseItWasWrittenFor) {
    for (const RuleCase& rc : kRuleCases) {
        const CountRule* rule = findRule(rc.rule);
        // Carries the case's rule name itself, because the trace below needs a rule that was
        // found. A missing rule ends the whole test here.
        ASSERT_NE(rule, nullptr) << rc.rule;
        SCOPED_TRACE(std::string(rule->name) + ": " + rule->motivatingCase);
        const RuleRun run = runCase(*rule, rc);
        // Checks all nine counts, so a rule that also disturbs a count outside its case fails.
        EXPECT_EQ(countsOf(run.counts), countsOf(rc.after));
        if (rc.note) {
            // Stops before front() would be called on an empty list. Only the first info is
            // compared, by its code.
            ASSERT_FALSE(run.diagnostics.entries().empty());
            EXPECT_EQ(run.diagnostics.entries().front().code, rc.note);
        } else {
            EXPECT_TRUE(run.diagnostics.entries().empty());
        }
    }
}

// A flag an earlier rule leaves in the pass holds these rules back even on
// their own case.
TEST(DeepInspectCountRules, PassFlagsHoldBackTheRulesAfterThem) {
    struct HeldBack {
        // Names both the rule and its entry in kRuleCases.
        const char* rule;
        void (*gate)(HeuristicPass& r);
    };
    // Each gate sets exactly one flag, so a failure points at the rule's check of that flag. Some
    // flags hold back two rules, such as skinPairsPromoted, meshUvShell and defaultBoolShell.
    const HeldBack held[] = {
        {"runtime_skin_tendon_sentinels", [](HeuristicPass& r) { r.skinPairsPromoted = true; }},
        {"runtime_tendon_hidden_skins", [](HeuristicPass& r) { r.skinPairsPromoted = true; }},
        {"png_short_index_skin_grid", [](HeuristicPass& r) { r.boneAnchorShell = true; }},
        {"meshless_skin_pair_weight_closure", [](HeuristicPass& r) { r.runtimeWeightBridged = true; }},
        {"png_runtime_tendon_shell", [](HeuristicPass& r) { r.multiSvgSingleSkinShell = true; }},
        {"short_two_field_skins", [](HeuristicPass& r) { r.evenRuntimeTendonSkinsApplied = true; }},
        {"single_runtime_tendon_short_index_weights", [](HeuristicPass& r) { r.meshUvShell = true; }},
        {"single_runtime_tendon_short_index_skins", [](HeuristicPass& r) { r.meshUvShell = true; }},
        {"raw_linear_name_helper_tail", [](HeuristicPass& r) { r.stateMachineAnchorShell = true; }},
        {"draw_target_default_keyframes", [](HeuristicPass& r) { r.defaultBoolShell = true; }},
        {"length_coded_helper_animation", [](HeuristicPass& r) { r.defaultBoolShell = true; }},
        {"skeleton_short_timeline_helper_tail", [](HeuristicPass& r) { r.rawLinearResourceFreeShell = true; }},
        {"meshless_skin_tendon_unreferenced_tail", [](HeuristicPass& r) { r.singleNameStaticShell = true; }},
        {"png_skin_pair_animation_shell", [](HeuristicPass& r) { r.svgPngRuntimeTendonShell = true; }},
    };
    for (const HeldBack& h : held) {
        SCOPED_TRACE(h.rule);
        const RuleCase* rc = nullptr;
        for (const RuleCase& candidate : kRuleCases) {
            if (std::string(candidate.rule) == h.rule)
                rc = &candidate;
        }
        ASSERT_NE(rc, nullptr);
        const RuleRun run = runCase(*findRule(h.rule), *rc, h.gate);
        // The same case without the flag changes its counts in the test above, so unchanged counts
        // here show that the flag stopped the rule. The info list must be empty too.
        EXPECT_EQ(countsOf(run.counts), countsOf(rc->before));
        EXPECT_TRUE(run.diagnostics.entries().empty());
    }
}

// Draws pass inputs that reach the rules: mostly zeros and small numbers,
// values drawn before (equal, one off, doubled, halved) and the thresholds the
// rules compare against. Only the engine's raw output is used, so the stream
// is the same on every standard library.
class InputStream {
  public:
    // The same seed gives the same sequence of inputs, since the standard fixes the output of this
    // engine.
    explicit InputStream(std::uint64_t seed) : m_rng(seed) {}

    // Fills both structures anew. The engine is not reseeded between calls, so a set of inputs
    // depends on all the draws before it, and one extra draw anywhere shifts everything after it.
    void next(HeuristicInputs& n, Counters& c) {
        m_seen.clear();
        // Between 20 and 94 percent of the fields are zeroed, chosen once per call, so some inputs
        // are dense and others nearly empty.
        m_zeroPercent = 20 + below(75);
        n = HeuristicInputs{};
        // Off in about one call out of 20, so the pass is also run without the flag.
        n.isRev = below(20) != 0;
        for (const auto field : kInputFields)
            n.*field = value();
        c = Counters{};
        // The counts are drawn after the inputs and share m_seen with them, so a count can equal,
        // double or just miss an input.
        for (const auto field : kCountFields)
            c.*field = value();
    }

  private:
    // Pointers to members let one loop fill all these fields. Their order is part of the stream:
    // adding, removing or moving an entry gives later fields other values and so changes the
    // pinned digest.
    static constexpr std::uint64_t HeuristicInputs::*kInputFields[] = {
        &HeuristicInputs::runtimeSkins,
        &HeuristicInputs::runtimeTendons,
        &HeuristicInputs::runtimeWeights,
        &HeuristicInputs::resourceBlocks,
        &HeuristicInputs::imageAssets,
        &HeuristicInputs::pngImages,
        &HeuristicInputs::webpImages,
        &HeuristicInputs::svgAssets,
        &HeuristicInputs::skinTranslationPairClusters,
        &HeuristicInputs::decodedWeightValueFields,
        &HeuristicInputs::decodedWeightIndexFields,
        &HeuristicInputs::decodedShortWeightIndexFields,
        &HeuristicInputs::decodedShortWeightIndexTwoFields,
        &HeuristicInputs::rawVertexXyClusters,
        &HeuristicInputs::rawVertexXyUvClusters,
        &HeuristicInputs::rawSkinMatrixClusters,
        &HeuristicInputs::rawTendonClosureClusters,
        &HeuristicInputs::meshChildLists,
        &HeuristicInputs::meshChildListVertices,
        &HeuristicInputs::meshChildListEntryIds,
        &HeuristicInputs::skinnedMeshChildLists,
        &HeuristicInputs::skinnedMeshChildListEntryIds,
        &HeuristicInputs::explicitWeight,
        &HeuristicInputs::defaultOnlyWeight,
        &HeuristicInputs::explicitWeightInfluenceSlots,
        &HeuristicInputs::explicitWeightBothFields,
        &HeuristicInputs::maxWeightBoneSlotIndex,
        &HeuristicInputs::weightVertexOwners,
        &HeuristicInputs::animationNameAnchors,
        &HeuristicInputs::uniqueAnimationNames,
        &HeuristicInputs::rawLinearAnimationBlocks,
        &HeuristicInputs::rawUniqueLinearAnimationNames,
        &HeuristicInputs::stateMachineNameAnchors,
        &HeuristicInputs::uniqueStateMachineNames,
        &HeuristicInputs::skeletonNameAnchors,
        &HeuristicInputs::meshNameAnchors,
        &HeuristicInputs::timelineUnreferencedNamedAnimationBlocks,
        &HeuristicInputs::timelineAnimationBlocks,
        &HeuristicInputs::timelineUniqueAnimationRefs,
        &HeuristicInputs::timelineUniqueKeyedObjectRefs,
        &HeuristicInputs::timelineAcceptedKeyedObjectRefs,
        &HeuristicInputs::timelineAcceptedDrawTargetKeyedObjectRefs,
        &HeuristicInputs::timelineUniqueKeyedPropertyRefs,
        &HeuristicInputs::timelineDrawTargetKeyedPropertyRefs,
        &HeuristicInputs::acceptedLengthCodedKeyFrames,
        &HeuristicInputs::defaultValueKeyFrames,
        &HeuristicInputs::standardDefaultBoolKeyFrames,
        &HeuristicInputs::closedNonstandardDefaultValueKeyFrames,
        &HeuristicInputs::closedNonstandardDefaultBoolKeyFrames,
        &HeuristicInputs::closedNonstandardDefaultIdKeyFrames,
        &HeuristicInputs::closedShortKeyedObjects,
        &HeuristicInputs::closedShortKeyedProperties,
        &HeuristicInputs::closedNonstandardKeyedObjects,
        &HeuristicInputs::pairedShortExplicitValueKeyFrames,
        &HeuristicInputs::closedShortExplicitValueKeyFrames,
        &HeuristicInputs::lengthCodedFieldCandidates,
        &HeuristicInputs::lengthCodedCandidatesInsideRawBlocks,
        &HeuristicInputs::rawLengthCodedKeyedProperties,
        &HeuristicInputs::rawUniqueAnimationRefsFromKeyedObjects,
        &HeuristicInputs::rawKeyedObjectsWithUnknownAnimation,
        &HeuristicInputs::rawKnownAnimationKeyedObjectsHeaderGt12,
        &HeuristicInputs::rawUniqueKeyedObjectRefsFromPropertiesHeader4,
        &HeuristicInputs::rawKeyedPropertyRefsHeader4,
        &HeuristicInputs::rawUniqueKeyedObjectRefsFromPropertiesHeader5To8,
        &HeuristicInputs::rawKeyedPropertyRefsHeader5To8,
        &HeuristicInputs::discardedUnownedKeyFrames};
    // Filled after the inputs and in this order, which matters to the digest in the same way.
    static constexpr std::uint64_t Counters::*kCountFields[] = {
        &Counters::mesh,         &Counters::vertices,        &Counters::skin,
        &Counters::tendon,       &Counters::weight,          &Counters::animations,
        &Counters::keyedObjects, &Counters::keyedProperties, &Counters::keyFrames};

    // Takes the remainder of one raw draw, giving 0 to n - 1; n must not be zero.
    std::uint64_t below(std::uint64_t n) { return m_rng() % n; }

    // Draws one field. After the zero test, 30 percent of the values lie in 1 to 4, 20 percent in
    // 1 to 12, 25 percent derive from an earlier value, 17 percent lie at or next to a threshold,
    // and 8 percent are below 2000.
    std::uint64_t value() {
        static const std::uint64_t thresholds[] = {2,  3,  4,  5,  6,  8,  9,   10,  11,  12,  20,   21,
                                                   32, 33, 40, 50, 51, 65, 100, 101, 300, 301, 1001, 10001};
        // Returns before the value is remembered, so these frequent zeros do not crowd out the
        // useful values in m_seen.
        if (below(100) < m_zeroPercent)
            return 0;
        std::uint64_t v = 0;
        const std::uint64_t kind = below(100);
        if (kind < 30) {
            v = 1 + below(4);
        } else if (kind < 50) {
            v = 1 + below(12);
        } else if (kind < 75 && !m_seen.empty()) {
            v = m_seen[below(m_seen.size())];
            // Cases 0 and 7 leave the value as it is, so a quarter of these draws repeat an
            // earlier value exactly. The rest move it slightly or scale it.
            switch (below(8)) {
            case 1: v += 1; break;
            // Zero stays zero here, since an unsigned value would otherwise wrap to its maximum.
            // Zeros can be in the list, for example after halving 1.
            case 2: v -= v != 0 ? 1 : 0; break;
            case 3: v *= 2; break;
            case 4: v += 2; break;
            case 5: v /= 2; break;
            case 6: v *= 4; break;
            default: break;
            }
        } else if (kind < 92) {
            v = thresholds[below(sizeof thresholds / sizeof *thresholds)];
            const std::uint64_t shift = below(3);
            // Gives the threshold itself or a neighbour, so both sides of a comparison are tried.
            // The smallest threshold is 2, so subtracting one cannot wrap.
            v = shift == 1 ? v + 1 : shift == 2 ? v - 1 : v;
        } else {
            v = below(2000);
        }
        // Stores the value after its change, so later fields can build on it: 3 may become 6 and
        // then 12.
        m_seen.push_back(v);
        return v;
    }

    std::mt19937_64 m_rng;
    std::vector<std::uint64_t> m_seen;
    // Replaced at the start of every next() call, before any field is drawn.
    std::uint64_t m_zeroPercent = 50;
};

// One run of 64-bit FNV-1a: each byte is mixed in by XOR and then multiplied by the FNV prime. The
// hash is passed in and returned, so calls can be chained. Bytes are taken as they lie in memory,
// so for a count the result also depends on byte order.
std::uint64_t fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// The whole pass over 20000 drawn inputs, folded into one digest of the
// corrected counts and infos. The digest was taken with the rules as they were
// before they became a table; a change to any rule these inputs reach changes
// it, and should be made on purpose together with the rule's own case above.
TEST(DeepInspectCountRules, WholePassKeepsItsPinnedDigest) {
    InputStream stream(1);
    // The standard 64-bit FNV starting value.
    std::uint64_t digest = 14695981039346656037ull;
    for (int trial = 0; trial < 20000; ++trial) {
        HeuristicInputs n;
        Counters c;
        stream.next(n, c);
        // New for each trial, so a trial's infos are folded in once and do not carry over into the
        // next.
        Diagnostics diagnostics;
        // Corrects c in place, with the rules seeing what earlier ones left, unlike the
        // single-rule tests above.
        applyCountHeuristics(n, c, diagnostics);
        for (const std::uint64_t count : countsOf(c))
            digest = fnv(digest, &count, sizeof count);
        // Infos are folded in the order they were appended, and with their message text, so
        // rewording a message or reordering infos also changes the digest.
        for (const auto& entry : diagnostics.entries()) {
            digest = fnv(digest, entry.code.data(), entry.code.size());
            digest = fnv(digest, entry.message.data(), entry.message.size());
        }
    }
    EXPECT_EQ(digest, 0xd4b0c37313bc82b5ull);
}

} // namespace
