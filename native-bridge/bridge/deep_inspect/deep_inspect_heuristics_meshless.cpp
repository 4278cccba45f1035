/*
 * Builds an ordered table of rules that correct Vertex, Skin, Tendon and Weight counts when the
 * input counts form a recognised pattern. An entry joins its name, inputs, outputs and description
 * with a lambda that tests the pattern and then overwrites the counters. The entries are meant to
 * run in list order over one shared set of counters and one pass object, so later tests see what
 * earlier entries left. Many ask for a Weight count of zero, so whichever fills it first shuts out
 * the later ones that ask for it. Flags on the pass carry further decisions forward.
 */
#include "deep_inspect/deep_inspect_count_rules.hpp"

#include <algorithm>

// Skin, Tendon and Weight closures of meshless and resource-free shells.
namespace kelvara::bridge::deep_inspect {

// The second string of an entry names the input fields its lambda reads and the third the counters
// it may write, so a changed condition has to be carried into both. Values read from c are not
// listed as inputs. Counts are unsigned, so the conditions bound both operands before a
// subtraction; loosening such a bound can make the result wrap to a huge number.
std::vector<CountRule> meshlessClosureRules() {
    return {
        {"resource_free_mesh_child_vertices",
         "resourceBlocks imageAssets svgAssets meshChildLists meshChildListVertices", "vertices",
         "Resource-free mesh object used Mesh child-list vertices as the authoritative Vertex boundary.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The list total is trusted over the counted Vertices when there is one child list
             // per counted Mesh and no resource or asset is present. Two Meshes with two lists
             // holding 40 vertices give 40 Vertices.
             if (n.meshChildLists != 0 && n.meshChildLists == c.mesh && n.meshChildListVertices != 0 &&
                 n.resourceBlocks == 0 && n.imageAssets == 0 && n.svgAssets == 0) {
                 // This makes the Vertex count equal the list total, which
                 // resource_free_mesh_child_weights at the end of the table requires before it
                 // derives Weights.
                 c.vertices = n.meshChildListVertices;
                 r.note("deep_inspect.rev_resource_free_mesh_child_vertices",
                        "rev resource-free mesh object used Mesh child-list vertices as the authoritative Vertex "
                        "boundary");
             }
         }},
        {"meshless_short_index_skin_pairs",
         "runtimeTendons imageAssets pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields "
         "decodedWeightIndexFields decodedShortWeightIndexFields decodedShortWeightIndexTwoFields "
         "skinnedMeshChildLists explicitWeight",
         "skin weight",
         "Meshless shell promoted Skin translation-pair clusters because the short Weight index two-field count "
         "matches the Skin candidate boundary.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // At most one Skin has been counted while more pair clusters exist, and the short
             // two-field index count must agree with the clusters exactly. That agreement of two
             // separate counts is what justifies replacing the Skin count.
             if (meshFree(c) && n.skinnedMeshChildLists == 0 && c.weight == 0 && n.explicitWeight == 0 && c.skin <= 1 &&
                 n.skinTranslationPairClusters > c.skin &&
                 n.decodedShortWeightIndexTwoFields == n.skinTranslationPairClusters) {
                 c.skin = n.skinTranslationPairClusters;
                 // Tells the two runtime sentinel entries below to leave this count alone. Without
                 // the flag, a shell with runtime Tendons that was just promoted to 6 Skins could
                 // lose two of them again, or gain hidden ones.
                 r.skinPairsPromoted = true;
                 r.note("deep_inspect.rev_meshless_short_index_skin_pairs",
                        "rev meshless shell promoted Skin translation-pair clusters because the short Weight index "
                        "two-field count matches the Skin candidate boundary");
                 // Weights are derived only when the Tendons are exactly two per promoted Skin.
                 // The index fields must exceed the value fields so that their difference is
                 // positive. If this fails, Weight stays zero and a later closure may still fill
                 // it, for example meshless_skin_pair_weight_closure.
                 if (c.tendon == 2 * n.skinTranslationPairClusters &&
                     n.decodedWeightValueFields >= n.skinTranslationPairClusters &&
                     n.decodedWeightIndexFields > n.decodedWeightValueFields) {
                     // The strictest shape, with SVG assets only and every decoded field count
                     // equal to the Skins or the Tendons, yields five Weights per Skin. With 5
                     // clusters, 10 Tendons, 5 value fields and 10 index fields the result is 10 +
                     // 3 * 5 = 25.
                     if (n.decodedWeightValueFields == n.skinTranslationPairClusters && n.pngImages == 0 &&
                         n.imageAssets == 0 && n.svgAssets != 0 &&
                         n.decodedShortWeightIndexFields == n.skinTranslationPairClusters &&
                         n.decodedShortWeightIndexTwoFields == n.skinTranslationPairClusters &&
                         n.decodedWeightIndexFields == c.tendon) {
                         c.weight = c.tendon + 3 * n.skinTranslationPairClusters;
                     } else {
                         // Otherwise the surplus of index fields over value fields is the Weight
                         // count, so 14 index and 6 value fields give 8.
                         c.weight = n.decodedWeightIndexFields - n.decodedWeightValueFields;
                         // With PNG and SVG assets both present and one runtime Tendon per Skin,
                         // the asset total acts as a lower limit. A surplus of 8 stands against 3
                         // images and 2 SVGs, while a surplus of 4 is raised to 5.
                         if (n.imageAssets != 0 && n.pngImages != 0 && n.svgAssets != 0 &&
                             n.decodedShortWeightIndexTwoFields == n.skinTranslationPairClusters &&
                             n.runtimeTendons == n.skinTranslationPairClusters)
                             c.weight = std::max(n.decodedWeightIndexFields - n.decodedWeightValueFields,
                                                 n.imageAssets + n.svgAssets);
                     }
                     r.note("deep_inspect.rev_meshless_short_index_weight_balance",
                            "rev meshless shell inferred Weight boundaries from decoded Weight index/value field "
                            "balance after Skin translation-pair closure");
                 }
             }
         }},
        {"runtime_skin_tendon_sentinels", "runtimeSkins runtimeTendons skinnedMeshChildLists", "skin tendon",
         "A shell without skinned child lists whose runtime Skin/Tendon records add two Skin and three Tendon closures "
         "that bind nothing.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The lower bounds of two Skins and three Tendons keep the subtractions from
             // wrapping. Exactly two Skins drop to zero, which then stops the next entry because
             // it needs a Skin. The entry makes no note.
             if (n.skinnedMeshChildLists == 0 && (n.runtimeSkins != 0 || n.runtimeTendons != 0) &&
                 !r.skinPairsPromoted && c.skin >= 2 && c.tendon >= 3) {
                 c.skin -= 2;
                 c.tendon -= 3;
             }
         }},
        {"runtime_tendon_hidden_skins", "runtimeSkins runtimeTendons skinnedMeshChildLists", "skin",
         "Runtime Tendons but no runtime Skins or Weights: each runtime Tendon hides one more Skin, plus the base one.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Works on the counts the previous entry may just have lowered, so the two must stay
             // in this order. With 2 runtime Tendons, 5 Skins and 9 Tendons, the previous entry
             // leaves 3 and 6, and this one raises the Skins to 3 + 2 + 1 = 6.
             if (n.skinnedMeshChildLists == 0 && n.runtimeSkins == 0 && n.runtimeTendons != 0 && !r.skinPairsPromoted &&
                 c.skin != 0 && c.tendon != 0 && c.weight == 0)
                 c.skin += n.runtimeTendons + 1;
         }},
        {"svg_skin_translation_pairs",
         "runtimeSkins runtimeTendons runtimeWeights imageAssets svgAssets skinTranslationPairClusters "
         "decodedWeightValueFields decodedWeightIndexFields rawLinearAnimationBlocks uniqueStateMachineNames "
         "skeletonNameAnchors",
         "skin weight",
         "SVG/image hybrid skin shell used Skin translation-pair clusters as the authoritative Skin boundary.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The clusters must lie strictly between the counted Skins and the Tendons, so the
             // Skin count can only grow and stays below the Tendon count. All runtime records must
             // be absent, which keeps this apart from the sentinel entries above.
             if (meshFree(c) && n.runtimeSkins == 0 && n.runtimeTendons == 0 && n.rawLinearAnimationBlocks == 0 &&
                 n.runtimeWeights == 0 && n.uniqueStateMachineNames == 1 && n.imageAssets == 1 && n.svgAssets != 0 &&
                 n.skeletonNameAnchors != 0 && c.skin < n.skinTranslationPairClusters &&
                 n.skinTranslationPairClusters < c.tendon) {
                 c.skin = n.skinTranslationPairClusters;
                 r.note("deep_inspect.rev_svg_skin_translation_pairs",
                        "rev SVG/image hybrid skin shell used Skin translation-pair clusters as the authoritative Skin "
                        "boundary");
                 // One index field beyond the balance is set aside, and the extra one in the test
                 // guarantees at least one Weight. 12 index and 5 value fields give 6, whereas 6
                 // and 5 leave Weight at zero although the Skins have already been changed.
                 if (c.weight == 0 && n.decodedWeightIndexFields > n.decodedWeightValueFields + 1) {
                     c.weight = n.decodedWeightIndexFields - n.decodedWeightValueFields - 1;
                     r.note("deep_inspect.rev_svg_skin_weight_bridge",
                            "rev SVG/image hybrid skin shell inferred Weight records from decoded Weight index/value "
                            "field balance");
                 }
             }
         }},
        {"png_bone_skin_pairs",
         "runtimeSkins runtimeTendons runtimeWeights resourceBlocks imageAssets pngImages svgAssets "
         "skinTranslationPairClusters decodedWeightIndexFields animationNameAnchors stateMachineNameAnchors "
         "skeletonNameAnchors",
         "skin weight",
         "PNG-only bone shell promoted Skin translation-pair clusters after resource sentinels and inferred Weight "
         "records from paired decoded Weight indices.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The flag is assigned on every run and describes the shape of the shell, not whether
             // the counts below were changed. The grid entry that follows reads it, so it has to
             // be set even when the inner test fails.
             r.boneAnchorShell = n.runtimeWeights == 0 && n.runtimeSkins == 0 && n.runtimeTendons == 0 && meshFree(c) &&
                                 n.animationNameAnchors == 0 && n.stateMachineNameAnchors == 1 &&
                                 n.skeletonNameAnchors >= 65;
             if (r.boneAnchorShell) {
                 // One cluster per PNG is treated as a resource sentinel. Requiring Skins plus
                 // PNGs to be below the clusters means that the reduced cluster count is still
                 // larger than the old Skin count.
                 if (n.resourceBlocks == n.pngImages && n.pngImages >= 2 && n.imageAssets == n.pngImages &&
                     n.svgAssets == 0 && c.skin + n.pngImages < n.skinTranslationPairClusters &&
                     n.skinTranslationPairClusters < c.tendon && n.decodedWeightIndexFields >= 3 &&
                     n.decodedWeightIndexFields % 2 == 0) {
                     c.skin = n.skinTranslationPairClusters - n.pngImages;
                     // Index fields are taken in pairs, less one pair. Being even and at least
                     // three means at least four, so the result is one or more. With 3 PNGs, 10
                     // clusters and 16 index fields this gives 7 Skins and 7 Weights, replacing
                     // whatever Weight count was there.
                     c.weight = n.decodedWeightIndexFields / 2 - 1;
                     r.note("deep_inspect.rev_png_bone_skin_pairs",
                            "rev PNG-only bone shell promoted Skin translation-pair clusters after resource sentinels "
                            "and inferred Weight records from paired decoded Weight indices");
                 }
             }
         }},
        {"png_short_index_skin_grid",
         "runtimeSkins runtimeTendons resourceBlocks pngImages svgAssets skinTranslationPairClusters "
         "decodedShortWeightIndexTwoFields rawLinearAnimationBlocks skeletonNameAnchors",
         "skin tendon weight",
         "PNG-only meshless shell inferred Skin/Tendon/Weight boundaries from short Weight index grid.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Unlike most entries this one starts from a Weight count that is already filled and
             // larger than the Tendons. The counts must rise strictly from Skins through two-field
             // indices and Tendons to Weights before the grid replaces them.
             if (!r.boneAnchorShell && n.runtimeSkins == 0 && n.runtimeTendons == 0 && meshFree(c) &&
                 n.rawLinearAnimationBlocks == 0 && n.skeletonNameAnchors <= 1 && n.pngImages >= 2 &&
                 n.resourceBlocks == n.pngImages && n.svgAssets == 0 && c.skin == n.skinTranslationPairClusters &&
                 n.decodedShortWeightIndexTwoFields > c.skin && c.tendon > n.decodedShortWeightIndexTwoFields &&
                 c.weight > c.tendon) {
                 // The two-field index count becomes the Skins, with four Tendons and four Weights
                 // for each. Counts of 3 Skins, 10 Tendons and 12 Weights with 6 two-field indices
                 // become 6, 24 and 24. A larger Weight count can shrink here.
                 c.skin = n.decodedShortWeightIndexTwoFields;
                 c.tendon = 4 * n.decodedShortWeightIndexTwoFields;
                 c.weight = 4 * n.decodedShortWeightIndexTwoFields;
                 r.note(
                     "deep_inspect.rev_png_short_index_skin_grid",
                     "rev PNG-only meshless shell inferred Skin/Tendon/Weight boundaries from short Weight index grid");
             }
         }},
        {"png_runtime_tendon_skin_pairs",
         "runtimeSkins runtimeTendons resourceBlocks pngImages svgAssets skinTranslationPairClusters "
         "decodedShortWeightIndexTwoFields rawLinearAnimationBlocks",
         "skin tendon weight",
         "PNG-only meshless shell used Skin translation-pair clusters and runtime Tendon sentinels to infer "
         "Skin/Tendon/Weight boundaries.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The equalities are written for counts that the two sentinel entries have already
             // altered. Take 4 Skins, 8 Tendons, 4 clusters and 2 runtime Tendons: those entries
             // leave 5 Skins and 5 Tendons, so 4 + 2 equals 5 + 1 and 5 equals 4 + 1. Changing
             // either sentinel entry would break this match.
             if (n.runtimeTendons != 0 && n.runtimeSkins == 0 && c.weight == 0 && meshFree(c) &&
                 n.rawLinearAnimationBlocks == 0 && n.pngImages >= 2 && n.resourceBlocks == n.pngImages &&
                 n.svgAssets == 0 && n.skinTranslationPairClusters != 0 &&
                 n.skinTranslationPairClusters + n.runtimeTendons == c.skin + 1 &&
                 c.tendon == n.skinTranslationPairClusters + 1 &&
                 n.decodedShortWeightIndexTwoFields == n.skinTranslationPairClusters) {
                 // In that example the counts return to 4 Skins and 8 Tendons, and 4 Weights are
                 // added. All three values come from the clusters alone, so nothing of the altered
                 // counts survives.
                 c.skin = n.skinTranslationPairClusters;
                 c.tendon = 2 * n.skinTranslationPairClusters;
                 c.weight = n.skinTranslationPairClusters;
                 r.note("deep_inspect.rev_png_runtime_tendon_skin_pairs",
                        "rev PNG-only meshless shell used Skin translation-pair clusters and runtime Tendon sentinels "
                        "to infer Skin/Tendon/Weight boundaries");
             }
         }},
        {"resource_free_runtime_skin_tendon_bridge",
         "runtimeSkins runtimeTendons resourceBlocks skinTranslationPairClusters decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields rawLinearAnimationBlocks",
         "skin tendon weight",
         "Resource-free meshless shell promoted Skin translation-pair clusters and decoded short Weight indices "
         "through runtime Skin/Tendon sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Exactly one runtime Skin and one runtime Tendon select this entry; the next two
             // take shells with two or more runtime Skins. The short index fields must exceed the
             // clusters, so the Weights end up above the Skins.
             if (c.weight == 0 && meshFree(c) && n.resourceBlocks == 0 && n.runtimeSkins == 1 &&
                 n.runtimeTendons == 1 && n.rawLinearAnimationBlocks == 0 && c.skin < n.skinTranslationPairClusters &&
                 n.decodedShortWeightIndexTwoFields == 1 &&
                 n.decodedShortWeightIndexFields > n.skinTranslationPairClusters) {
                 c.skin = n.skinTranslationPairClusters;
                 // Matches the three Tendons that runtime_skin_tendon_sentinels takes off.
                 // Starting from 3 Skins and 12 Tendons, that entry leaves 1 and 9, and here the
                 // Tendons return to 12. If it did not apply, the count really grows by three.
                 c.tendon += 3;
                 c.weight = n.decodedShortWeightIndexFields;
                 r.note("deep_inspect.rev_resource_free_runtime_skin_tendon_bridge",
                        "rev resource-free meshless shell promoted Skin translation-pair clusters and decoded short "
                        "Weight indices through runtime Skin/Tendon sentinels");
             }
         }},
        {"resource_free_runtime_skin_tendon_weights",
         "runtimeSkins runtimeTendons resourceBlocks skinTranslationPairClusters decodedWeightIndexFields "
         "rawLinearAnimationBlocks",
         "skin tendon weight",
         "Resource-free meshless shell promoted Skin translation-pair clusters and Weight indices through multi "
         "Skin/Tendon runtime sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The upper bound on the clusters is tested against the Tendon count before the
             // runtime Skins are added to it. The index fields must exceed the runtime Skins,
             // because those are subtracted from them below.
             if (meshFree(c) && n.resourceBlocks == 0 && c.weight == 0 && n.runtimeSkins >= 2 &&
                 n.runtimeTendons != 0 && n.rawLinearAnimationBlocks == 0 && c.skin < n.skinTranslationPairClusters &&
                 n.skinTranslationPairClusters < c.tendon && n.decodedWeightIndexFields > n.runtimeSkins) {
                 // With 3 runtime Skins, 6 clusters, 10 Tendons and 14 index fields the result is
                 // 6 Skins, 13 Tendons and 11 Weights. Each runtime Skin thus moves one record
                 // from the index fields to the Tendons.
                 c.skin = n.skinTranslationPairClusters;
                 c.tendon += n.runtimeSkins;
                 c.weight = n.decodedWeightIndexFields - n.runtimeSkins;
                 r.note("deep_inspect.rev_resource_free_runtime_skin_tendon_weights",
                        "rev resource-free meshless shell promoted Skin translation-pair clusters and Weight indices "
                        "through multi Skin/Tendon runtime sentinels");
             }
         }},
        {"resource_free_runtime_skin_weight_bridge",
         "runtimeSkins runtimeTendons resourceBlocks skinTranslationPairClusters rawLinearAnimationBlocks "
         "skeletonNameAnchors",
         "skin tendon weight",
         "Resource-free meshless shell promoted Skin translation-pair clusters and inferred Weight records from Tendon "
         "closure count.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Differs from the entry above in having no runtime Tendons and no skeleton anchors.
             // It does not look at the index fields and takes the Weights from the Tendons
             // instead.
             if (meshFree(c) && c.weight == 0 && n.resourceBlocks == 0 && n.runtimeSkins >= 2 &&
                 n.runtimeTendons == 0 && n.rawLinearAnimationBlocks == 0 && n.skeletonNameAnchors == 0 &&
                 c.skin < n.skinTranslationPairClusters && n.skinTranslationPairClusters < c.tendon) {
                 // The Weights must equal the Tendon count before the runtime Skins are added, so
                 // the old value is kept apart from the update. With 9 Tendons and 2 runtime
                 // Skins, Weight becomes 9 and Tendon 11.
                 const std::uint64_t tendonBefore = c.tendon;
                 c.skin = n.skinTranslationPairClusters;
                 c.weight = tendonBefore;
                 c.tendon = tendonBefore + n.runtimeSkins;
                 r.note("deep_inspect.rev_resource_free_runtime_skin_weight_bridge",
                        "rev resource-free meshless shell promoted Skin translation-pair clusters and inferred Weight "
                        "records from Tendon closure count");
             }
         }},
        {"tendon_quad_skin_split", "runtimeSkins runtimeTendons skinnedMeshChildLists explicitWeight", "skin weight",
         "Tendon closures four times the Skins with runtime Tendons and no Weights: half the Tendons are Skins, and "
         "Weights are those plus the runtime Tendons.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Since the Tendons are exactly four per Skin, halving them is exact and doubles the
             // Skins. 3 Skins, 12 Tendons and 2 runtime Tendons give 6 Skins and 8 Weights. The
             // ratio is tested on the counts as the sentinel entries left them.
             if (n.skinnedMeshChildLists == 0 && n.runtimeSkins == 0 && n.runtimeTendons != 0 && c.weight == 0 &&
                 n.explicitWeight == 0 && c.skin != 0 && c.tendon == 4 * c.skin) {
                 c.skin = c.tendon / 2;
                 c.weight = c.tendon / 2 + n.runtimeTendons;
             }
         }},
        {"short_index_rows_single_skin",
         "runtimeSkins runtimeTendons decodedShortWeightIndexFields decodedShortWeightIndexTwoFields "
         "skinnedMeshChildLists",
         "skin weight",
         "One Skin, an even Tendon count and short two-field Weight indices in whole rows of half the Tendons: Skins "
         "are half the Tendons, Weights one per row.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Four or more Tendons make the half at least two, and this is tested before the
             // modulo and the division, so neither can divide by zero. At least two whole rows are
             // required.
             if (n.skinnedMeshChildLists == 0 && n.runtimeSkins == 0 && n.runtimeTendons == 0 && c.weight == 0 &&
                 c.skin == 1 && c.tendon >= 4 && c.tendon % 2 == 0 && n.decodedShortWeightIndexFields >= 2 &&
                 n.decodedShortWeightIndexTwoFields == n.decodedShortWeightIndexFields &&
                 n.decodedShortWeightIndexFields % (c.tendon / 2) == 0 &&
                 n.decodedShortWeightIndexFields / (c.tendon / 2) >= 2) {
                 // With 8 Tendons and 12 short index fields, the half is 4 and the rows are 12 / 4
                 // = 3, giving 4 Skins and 3 Weights.
                 const std::uint64_t half = c.tendon / 2;
                 c.skin = half;
                 c.weight = n.decodedShortWeightIndexFields / half;
             }
         }},
        {"value_field_single_skin",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedShortWeightIndexTwoFields skinnedMeshChildLists "
         "explicitWeight",
         "skin weight",
         "One Skin and no explicit Weights, with half the Tendons one above the short two-field indices: Skins are "
         "half the Tendons, Weights the value fields less one.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Handles the case where the two-field indices fall one short of half the Tendons,
             // which the row test above cannot match. 10 Tendons, 4 two-field indices and 7 value
             // fields give 5 Skins and 6 Weights. At least two value fields keep the Weight above
             // zero.
             if (n.skinnedMeshChildLists == 0 && n.runtimeSkins == 0 && n.runtimeTendons == 0 &&
                 n.explicitWeight == 0 && c.weight == 0 && c.skin == 1 && c.tendon >= 4 && c.tendon % 2 == 0 &&
                 n.decodedWeightValueFields >= 2 && c.tendon / 2 == n.decodedShortWeightIndexTwoFields + 1) {
                 c.skin = c.tendon / 2;
                 c.weight = n.decodedWeightValueFields - 1;
             }
         }},
        {"explicit_weight_bone_slots",
         "runtimeSkins runtimeTendons decodedShortWeightIndexFields skinnedMeshChildLists explicitWeight "
         "explicitWeightInfluenceSlots maxWeightBoneSlotIndex",
         "skin weight",
         "Eight or more explicit Weights, one influence slot each, counted twice as short indices: the highest bone "
         "slot adds Skins and the Tendons add Weights.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Requires an existing Weight count that is twice the explicit Weights, so it
             // corrects a count instead of filling an empty one. The new Skin total is checked to
             // stay below the Tendons.
             if (n.skinnedMeshChildLists == 0 && n.runtimeSkins == 0 && n.runtimeTendons == 0 &&
                 n.explicitWeight >= 8 && n.explicitWeight == n.explicitWeightInfluenceSlots &&
                 c.weight == 2 * n.explicitWeight && c.weight == n.decodedShortWeightIndexFields &&
                 n.maxWeightBoneSlotIndex != 0 && n.maxWeightBoneSlotIndex + c.skin < c.tendon) {
                 // With 8 explicit Weights counted as 16, highest slot 5, 2 Skins and 12 Tendons,
                 // the Skins become 7 and the Weights 16 + 12 - 1 = 27.
                 c.skin = n.maxWeightBoneSlotIndex + c.skin;
                 c.weight = c.weight + c.tendon - 1;
             }
         }},
        {"explicit_weight_both_fields",
         "runtimeSkins runtimeTendons decodedWeightValueFields skinnedMeshChildLists explicitWeight "
         "explicitWeightInfluenceSlots explicitWeightBothFields maxWeightBoneSlotIndex",
         "skin weight",
         "Explicit Weights whose both-field and slot counts balance the value fields: the highest bone slot is the "
         "Skin count.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Comparing two sums avoids an unsigned difference that could wrap. 6 explicit
             // Weights and 4 value fields balance 3 both-field Weights and 7 slots, and that
             // shared total of 10 becomes the Weight count. The Skin count can only rise.
             if (n.skinnedMeshChildLists == 0 && n.runtimeSkins == 0 && n.runtimeTendons == 0 && c.weight == 0 &&
                 n.explicitWeight != 0 && n.explicitWeightBothFields != 0 && c.skin < n.maxWeightBoneSlotIndex &&
                 n.explicitWeight + n.decodedWeightValueFields ==
                     n.explicitWeightBothFields + n.explicitWeightInfluenceSlots) {
                 c.skin = n.maxWeightBoneSlotIndex;
                 c.weight = n.explicitWeight + n.decodedWeightValueFields;
             }
         }},
        {"single_runtime_tendon_odd_closure",
         "runtimeSkins runtimeTendons skinnedMeshChildLists explicitWeight explicitWeightInfluenceSlots", "skin weight",
         "One runtime Tendon, explicit Weights with spare influence slots and an odd Tendon closure: three Tendons are "
         "sentinels, the rest pairs of a Skin.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // An odd count of four or more is at least five, so taking off three leaves one or
             // more whole pairs. Parity is judged after runtime_skin_tendon_sentinels, which flips
             // it when it removes three: 14 Tendons arrive here as 11 and give 4 Skins.
             if (n.skinnedMeshChildLists == 0 && n.runtimeSkins == 0 && n.runtimeTendons == 1 && c.weight == 0 &&
                 n.explicitWeight != 0 && n.explicitWeight < n.explicitWeightInfluenceSlots && c.tendon >= 4 &&
                 c.tendon % 2 == 1) {
                 c.skin = (c.tendon - 3) / 2;
                 c.weight = n.explicitWeight + n.explicitWeightInfluenceSlots - 1;
             }
         }},
        {"runtime_weight_bridge",
         "runtimeSkins runtimeTendons runtimeWeights skinnedMeshChildLists animationNameAnchors "
         "rawLinearAnimationBlocks",
         "weight", "Runtime Weights present but no Weight counted while Skins and Tendons are: one Weight bridge.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Without any animation the runtime Skins may not exceed twice the runtime Tendons: 3
             // runtime Skins pass with 2 runtime Tendons but fail with 1. Once an animation name
             // or raw linear block exists, a single runtime Skin is enough and the Tendons are not
             // compared.
             if (n.skinnedMeshChildLists == 0 && c.weight == 0 && n.runtimeWeights != 0 && c.skin != 0 &&
                 c.tendon != 0 &&
                 ((n.animationNameAnchors == 0 && n.rawLinearAnimationBlocks == 0 && n.runtimeSkins >= 1 &&
                   n.runtimeSkins <= 2 * n.runtimeTendons) ||
                  ((n.animationNameAnchors != 0 || n.rawLinearAnimationBlocks != 0) && n.runtimeSkins != 0))) {
                 // The value one marks a bridge, not a measured count. Several entries of
                 // singleSkinReshapingRules test for exactly this value before they rebuild the
                 // Weights.
                 c.weight = 1;
                 r.runtimeWeightBridged = true;
             }
         }},
        {"meshless_skin_pair_weight_closure", "svgAssets", "weight",
         "Meshless Skin/Tendon pair shell inferred Weight records from the 2:1 Tendon-to-Skin closure.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Shells with exactly one SVG are excluded here because the next entry and
             // svg_png_runtime_tendon_weight_bridge derive different Weights for the same ratio.
             // Otherwise 4 Skins and 8 Tendons give 8 Weights.
             if (!r.runtimeWeightBridged && c.mesh == 0 && c.vertices == 0 && c.weight == 0 && c.skin >= 2 &&
                 c.tendon == 2 * c.skin && n.svgAssets != 1) {
                 c.weight = c.tendon;
                 r.note(
                     "deep_inspect.rev_meshless_skin_pair_weight_closure",
                     "rev meshless Skin/Tendon pair shell inferred Weight records from the 2:1 Tendon-to-Skin closure");
             }
         }},
        {"svg_meshless_skin_weight_closure",
         "svgAssets skinTranslationPairClusters decodedWeightValueFields decodedWeightIndexFields", "weight",
         "SVG meshless Skin/Tendon shell inferred Weight records from matching Skin value fields and Tendon index "
         "fields.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             if (c.mesh == 0 && c.vertices == 0 && c.weight == 0 && n.svgAssets == 1 && c.skin >= 2 &&
                 c.skin == n.skinTranslationPairClusters && c.tendon == 2 * c.skin &&
                 n.decodedWeightValueFields == c.skin && n.decodedWeightIndexFields == c.tendon) {
                 // Works out at five Weights per Skin, the same ratio as the SVG-only branch of
                 // meshless_short_index_skin_pairs. 4 Skins and 8 Tendons give 4 + 16 = 20.
                 c.weight = c.skin + 2 * c.tendon;
                 r.note("deep_inspect.rev_svg_meshless_skin_weight_closure",
                        "rev SVG meshless Skin/Tendon shell inferred Weight records from matching Skin value fields "
                        "and Tendon index fields");
             }
         }},
        {"svg_multi_skin_shell",
         "runtimeTendons imageAssets svgAssets skinTranslationPairClusters decodedShortWeightIndexTwoFields", "skin",
         "Multi-SVG meshless shell promoted Skin count from translation-pair clusters plus the base Skin shell.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Evaluated before the Skin count is overwritten, since the test for one Skin would
             // no longer hold afterwards. As with boneAnchorShell, it records the shape even if
             // the promotion below does not happen.
             r.multiSvgSingleSkinShell = c.skin == 1 && n.runtimeTendons == 0 && n.svgAssets >= 2 &&
                                         n.imageAssets == 1 && c.weight == 0 && meshFree(c);
             if (r.multiSvgSingleSkinShell) {
                 if (n.skinTranslationPairClusters >= 2 &&
                     n.decodedShortWeightIndexTwoFields < n.skinTranslationPairClusters) {
                     // Weight stays zero, so this entry has to remain after
                     // meshless_skin_pair_weight_closure. With 3 clusters and 8 Tendons the Skins
                     // become 4, a ratio of two to one that the closure would otherwise turn into
                     // 8 Weights.
                     c.skin = n.skinTranslationPairClusters + 1;
                     r.note("deep_inspect.rev_svg_multi_skin_shell",
                            "rev multi-SVG meshless shell promoted Skin count from translation-pair clusters plus the "
                            "base Skin shell");
                 }
             }
         }},
        {"png_runtime_tendon_shell",
         "runtimeTendons imageAssets svgAssets skinTranslationPairClusters decodedShortWeightIndexTwoFields",
         "skin tendon",
         "PNG meshless shell used runtime Tendon sentinel plus Skin translation-pair clusters to close Skin/Tendon "
         "boundaries.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // A zero Skin count can be the work of runtime_skin_tendon_sentinels. With 3 images,
             // 2 Skins and 5 Tendons, that entry leaves 0 and 2, and this one then sets 3 Skins
             // and 5 Tendons from the images alone.
             if (!r.multiSvgSingleSkinShell && n.svgAssets == 0 && c.weight == 0 && meshFree(c) &&
                 n.skinTranslationPairClusters == n.imageAssets && n.skinTranslationPairClusters != 0 &&
                 n.runtimeTendons == 1 && c.skin == 0 && n.decodedShortWeightIndexTwoFields == n.imageAssets) {
                 c.skin = n.imageAssets;
                 c.tendon = n.imageAssets + 2;
                 r.note("deep_inspect.rev_png_runtime_tendon_shell",
                        "rev PNG meshless shell used runtime Tendon sentinel plus Skin translation-pair clusters to "
                        "close Skin/Tendon boundaries");
             }
         }},
        {"svg_png_runtime_tendon_weight_bridge", "runtimeTendons imageAssets svgAssets", "weight",
         "SVG/PNG meshless shell inferred a small Weight bridge from runtime Tendon sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Receives single-SVG shells whose decoded fields did not fit
             // svg_meshless_skin_weight_closure, as that entry would have filled the Weight. 4
             // Skins, 8 Tendons and 4 runtime Tendons give 3 Weights, and two or more Skins keep
             // the result positive.
             if (n.svgAssets == 1 && n.imageAssets == 1 && c.weight == 0 && meshFree(c) && c.skin >= 2 &&
                 c.tendon == 2 * c.skin && n.runtimeTendons == c.skin) {
                 c.weight = n.runtimeTendons - 1;
                 r.note("deep_inspect.rev_svg_png_runtime_tendon_weight_bridge",
                        "rev SVG/PNG meshless shell inferred a small Weight bridge from runtime Tendon sentinels");
             }
         }},
        {"meshless_state_machine_skin_pairs",
         "skinTranslationPairClusters rawLinearAnimationBlocks stateMachineNameAnchors uniqueStateMachineNames",
         "skin weight",
         "Meshless state-machine-heavy skin shell promoted the Skin translation-pair clusters and one Weight bridge.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Only a lone Skin is promoted, and the clusters must be below the Tendons, so
             // clusters plus the base Skin never exceed the Tendon count. 5 clusters and 12
             // Tendons give 6 Skins and a Weight bridge of one.
             if (c.mesh == 0 && c.vertices == 0 && c.weight == 0 && c.skin == 1 && n.skinTranslationPairClusters != 0 &&
                 n.rawLinearAnimationBlocks == 1 && n.uniqueStateMachineNames == 1 && n.stateMachineNameAnchors >= 33 &&
                 n.skinTranslationPairClusters < c.tendon) {
                 c.skin = n.skinTranslationPairClusters + 1;
                 c.weight = 1;
                 r.note("deep_inspect.rev_meshless_state_machine_skin_pairs",
                        "rev meshless state-machine-heavy skin shell promoted " +
                            std::to_string(n.skinTranslationPairClusters) +
                            " Skin translation-pair clusters and one Weight bridge");
             }
         }},
        {"resource_free_mesh_child_weights",
         "runtimeSkins resourceBlocks imageAssets svgAssets meshChildLists meshChildListVertices "
         "rawLinearAnimationBlocks",
         "weight", "Resource-free mesh object inferred Weight records from Mesh child-list vertex boundaries.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The list total must equal the current Vertices, a state that the first entry of
             // this table can produce. It must also exceed the Mesh count, so at least one Weight
             // results: 40 Vertices in 2 Meshes give 38.
             if (c.weight == 0 && n.meshChildLists != 0 && n.meshChildLists == c.mesh &&
                 n.meshChildListVertices > c.mesh && n.meshChildListVertices == c.vertices && n.runtimeSkins == 0 &&
                 n.rawLinearAnimationBlocks == 0 && n.resourceBlocks == 0 && n.imageAssets == 0 && n.svgAssets == 0) {
                 c.weight = c.vertices - c.mesh;
                 r.note("deep_inspect.rev_resource_free_mesh_child_weights",
                        "rev resource-free mesh object inferred Weight records from Mesh child-list vertex boundaries");
             }
         }},
    };
}

} // namespace kelvara::bridge::deep_inspect
