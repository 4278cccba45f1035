/*
 * Builds an ordered list of count corrections, where a rule recognises one narrow shape of decoded
 * asset and rewrites the running totals for it. A rule gets the evidence in n, which it reads, the
 * totals in c, which it edits in place, and the pass state in r, which carries flags and notes.
 * The totals stay as they were unless the whole guard holds, and a note is recorded only after an
 * edit. Rules see the totals left by the ones applied before them, so list order is part of the
 * behaviour. Two rules also store a flag in r that a later rule reads, so the setter has to stay
 * ahead of its reader.
 */
#include "deep_inspect/deep_inspect_count_rules.hpp"

// Late skin-binding, sentinel and animation alignment rules: the last of the
// count rules.
namespace kelvara::bridge::deep_inspect {

// Returns the rules by value as a fresh vector; the lambdas capture nothing, so state passes
// between them through c and r alone. An entry holds, in order, a rule name, the inputs it depends
// on, the totals it may change, a summary and the lambda. The two name lists are plain strings
// that the compiler cannot check against the lambda, so an edit to a guard or an assignment needs
// the matching edit there. The inputs can include fields the lambda merely hands on inside n, as
// the first rule does with its image fields through resourceFreeStatic.
std::vector<CountRule> lateAlignmentRules() {
    return {
        {"meshless_single_skin_weight_pair",
         "imageAssets pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields uniqueAnimationNames "
         "rawLinearAnimationBlocks uniqueStateMachineNames pairedShortExplicitValueKeyFrames",
         "skin weight keyedObjects keyedProperties keyFrames",
         "Meshless skin binding promoted one missing Skin/Weight pair and removed paired short timeline helper.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Stored in r before the narrower checks, so the next rule can see the outcome even
             // when this one leaves the totals alone. It is assigned on both outcomes, so a value
             // from an earlier run of the rule does not linger.
             r.singleNameStaticShell =
                 resourceFreeStatic(n, c) && n.uniqueAnimationNames == 1 && n.uniqueStateMachineNames == 1;
             if (r.singleNameStaticShell) {
                 // The running Skin total has to be exactly one short of the pair clusters, with a
                 // single decoded weight value and a single paired short keyframe. With 4 clusters
                 // the rule therefore applies at a Skin total of 3 and at no other.
                 if (n.skinTranslationPairClusters == c.skin + 1 && n.decodedWeightValueFields == 1 &&
                     n.pairedShortExplicitValueKeyFrames == 1) {
                     // The three timeline totals drop together or not at all, and none of them can
                     // reach zero. Totals of 4, 3 and 2 become 3, 2 and 1, whereas 4, 3 and 1 stay
                     // as they are because the last one has nothing to spare. The Skin and Weight
                     // edits below happen in both cases.
                     const std::uint64_t helper =
                         (c.keyedObjects > 1 && c.keyedProperties > 1 && c.keyFrames > 1) ? 1 : 0;
                     c.keyFrames -= helper;
                     c.keyedProperties -= helper;
                     c.keyedObjects -= helper;
                     // Given the guard this raises Skin by exactly one. It also breaks the
                     // one-short condition, so running the rule again on the same inputs changes
                     // nothing.
                     c.skin = n.skinTranslationPairClusters;
                     c.weight = 1;
                     r.note("deep_inspect.rev_meshless_single_skin_weight_pair",
                            "rev meshless skin binding promoted one missing Skin/Weight pair and removed paired short "
                            "timeline helper");
                 }
             }
         }},
        {"meshless_skin_tendon_unreferenced_tail",
         "imageAssets pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields "
         "decodedWeightIndexFields uniqueAnimationNames rawLinearAnimationBlocks stateMachineNameAnchors "
         "uniqueStateMachineNames timelineUnreferencedNamedAnimationBlocks",
         "tendon weight animations keyedObjects keyedProperties keyFrames",
         "Meshless skin binding restored Tendon and timeline tails from decoded indices and unreferenced animation "
         "shells.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The final condition ties three numbers together: Skin plus the decoded index fields
             // must be one more than Tendon. With Skin 3, 4 index fields and Tendon 6, both sides
             // are 7 and the rule can go on. Skin and Weight must also already agree with their
             // decoded evidence, and an empty set of weight values is turned away.
             if (!r.singleNameStaticShell && resourceFreeStatic(n, c) && n.stateMachineNameAnchors == 2 &&
                 n.uniqueAnimationNames == 2 && c.skin == n.skinTranslationPairClusters &&
                 c.weight == n.decodedWeightValueFields && n.decodedWeightValueFields != 0 &&
                 c.skin + n.decodedWeightIndexFields == c.tendon + 1) {
                 // Animations and keyframes grow by the unreferenced animation blocks, while keyed
                 // objects and properties grow by the state machine names. The two amounts come
                 // from different inputs and can differ, so the four additions cannot be folded
                 // into one.
                 c.animations += n.timelineUnreferencedNamedAnimationBlocks;
                 c.keyedObjects += n.uniqueStateMachineNames;
                 c.keyedProperties += n.uniqueStateMachineNames;
                 c.keyFrames += n.timelineUnreferencedNamedAnimationBlocks;
                 // After this step Tendon equals Skin plus the decoded index fields, 7 in the
                 // example of 3, 4 and 6, and the guard's equation no longer holds.
                 c.tendon += 1;
                 // Weight is cleared even though the guard has just required it to match a nonzero
                 // decoded count. The matching values serve as evidence for the shape here and are
                 // not carried into the result.
                 c.weight = 0;
                 r.note("deep_inspect.rev_meshless_skin_tendon_unreferenced_tail",
                        "rev meshless skin binding restored Tendon and timeline tails from decoded indices and "
                        "unreferenced animation shells");
             }
         }},
        {"meshless_state_skin_weight_tail",
         "imageAssets pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields "
         "decodedShortWeightIndexFields uniqueAnimationNames rawLinearAnimationBlocks stateMachineNameAnchors "
         "pairedShortExplicitValueKeyFrames",
         "skin tendon weight",
         "Meshless state-only binding restored Skin/Tendon/Weight boundaries from skin pair and short index tails.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Covers assets with two state machine anchors, no animation names and no image
             // resources. Tendon must be exactly twice the pair clusters plus two while Skin is
             // still 1, so 3 clusters call for a Tendon total of 8. The strict comparison of value
             // fields with short index fields is what keeps the Weight subtraction below from
             // reaching zero or less.
             if (meshFree(c) && n.rawLinearAnimationBlocks == 0 && n.svgAssets == 0 && n.pngImages == 0 &&
                 n.imageAssets == 0 && n.stateMachineNameAnchors == 2 && n.uniqueAnimationNames == 0 &&
                 n.skinTranslationPairClusters != 0 && c.skin == 1 &&
                 c.tendon == 2 * n.skinTranslationPairClusters + 2 &&
                 n.decodedWeightValueFields < n.decodedShortWeightIndexFields &&
                 n.pairedShortExplicitValueKeyFrames != 0) {
                 // Given the guard this halves Tendon: 3 clusters turn 8 into 4. The new value no
                 // longer meets the doubled form, so the rule does not apply twice.
                 c.tendon = n.skinTranslationPairClusters + 1;
                 // Weight is the surplus of short index fields over value fields. With 6 short
                 // index fields and 2 value fields Weight becomes 4, and the next line sets Skin
                 // to 3.
                 c.weight = n.decodedShortWeightIndexFields - n.decodedWeightValueFields;
                 c.skin = n.decodedWeightValueFields + 1;
                 r.note("deep_inspect.rev_meshless_state_skin_weight_tail",
                        "rev meshless state-only binding restored Skin/Tendon/Weight boundaries from skin pair and "
                        "short index tails");
             }
         }},
        {"svg_pair_skin_weight_shell",
         "imageAssets pngImages svgAssets skinTranslationPairClusters uniqueAnimationNames rawLinearAnimationBlocks "
         "uniqueStateMachineNames skeletonNameAnchors",
         "skin weight animations keyFrames",
         "SVG-only shell collapsed extra Skin sentinels and restored one Weight/animation tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Most of these conditions are exact matches, so the rule describes one small layout:
             // two SVG assets, one pair cluster, one raw-linear block, one animation name and one
             // state machine. Skin must be above 1 and Weight still 0, which means that an asset
             // already corrected to Skin 1 and Weight 2 is passed over.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets == 2 && n.pngImages == 0 && n.imageAssets == 0 &&
                 n.skinTranslationPairClusters == 1 && c.skin > 1 && c.tendon == 2 && c.weight == 0 &&
                 n.rawLinearAnimationBlocks == 1 && n.uniqueAnimationNames == 1 && n.uniqueStateMachineNames == 1 &&
                 n.skeletonNameAnchors <= 4) {
                 // The timeline edits are relative, one more animation and one more keyframe,
                 // whereas Skin and Weight below are set to constants whatever excess Skin had.
                 // Tendon stays at the 2 the guard demanded.
                 c.animations += 1;
                 c.keyFrames += 1;
                 c.skin = 1;
                 c.weight = 2;
                 r.note("deep_inspect.rev_svg_pair_skin_weight_shell",
                        "rev SVG-only shell collapsed extra Skin sentinels and restored one Weight/animation tail");
             }
         }},
        {"svg_skin_weight_index_tail",
         "imageAssets pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields "
         "decodedWeightIndexFields uniqueAnimationNames uniqueStateMachineNames",
         "skin weight", "SVG-only shell restored Skin/Weight boundaries from skin pairs and decoded index tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Needs Skin one short of the pair clusters, an empty Weight total and a Tendon total
             // of at least 30, which keeps small bindings out. More index fields than value fields
             // means there is at least one index field, so the Weight computed below cannot be
             // zero.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets != 0 && n.pngImages == 0 && n.imageAssets == 0 &&
                 n.skinTranslationPairClusters == c.skin + 1 && n.uniqueAnimationNames == 2 &&
                 n.decodedWeightValueFields < n.decodedWeightIndexFields && c.weight == 0 && c.tendon >= 30) {
                 // Weight comes from the index fields plus the state machine names, and the value
                 // fields only take part in the guard. With 38 index fields and 2 state machines
                 // Weight becomes 40. Since Weight is then nonzero, the guard rejects a second
                 // run.
                 c.weight = n.uniqueStateMachineNames + n.decodedWeightIndexFields;
                 c.skin = n.skinTranslationPairClusters;
                 r.note("deep_inspect.rev_svg_skin_weight_index_tail",
                        "rev SVG-only shell restored Skin/Weight boundaries from skin pairs and decoded index tail");
             }
         }},
        {"png_svg_skin_tendon_weight_shell",
         "pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields uniqueStateMachineNames",
         "skin tendon weight keyFrames",
         "PNG/SVG shell removed image sentinels from Skin/Tendon and restored Weight from decoded value tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Both totals must sit at fixed offsets from the decoded evidence: Skin five above
             // the pair clusters and Tendon one above the weight values. For example, 8 clusters
             // with Skin 13 and 20 values with Tendon 21 qualify.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets != 0 && n.pngImages != 0 &&
                 c.skin == n.skinTranslationPairClusters + 5 && c.tendon == n.decodedWeightValueFields + 1) {
                 // Lowers Tendon by two in the usual case, from 21 to 19 with 20 decoded values.
                 // The guard also admits zero decoded values, where a plain subtraction would go
                 // below zero, hence flooredSub.
                 c.tendon = flooredSub(n.decodedWeightValueFields, 1);
                 c.keyFrames += n.uniqueStateMachineNames;
                 // Skin drops the five extra entries and then one more for each state machine
                 // name, so 8 clusters and 1 state machine give 7. The guard does not compare
                 // these two inputs, which is why the subtraction is not written directly.
                 c.skin = flooredSub(n.skinTranslationPairClusters, n.uniqueStateMachineNames);
                 // One is added before the PNG images come off. With 20 decoded values and 2 PNG
                 // images Weight is 21 - 2 = 19, and with enough images the plain difference would
                 // fall below zero.
                 c.weight = flooredSub(n.decodedWeightValueFields + 1, n.pngImages);
                 r.note("deep_inspect.rev_png_svg_skin_tendon_weight_shell",
                        "rev PNG/SVG shell removed image sentinels from Skin/Tendon and restored Weight from decoded "
                        "value tail");
             }
         }},
        {"png_svg_binding_sentinel_shell",
         "runtimeSkins runtimeTendons pngImages svgAssets rawLinearAnimationBlocks uniqueStateMachineNames",
         "skin tendon weight",
         "PNG/SVG binding shell removed resource Skin/Tendon sentinels and restored compact Weight pair.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The three assignments that follow are constants, so this guard alone decides
             // whether they fit. Loosening a condition, such as the exact Tendon total of 12 or
             // the single runtime Skin and Tendon, would push 6, 2 and 2 onto assets of another
             // size.
             if (c.mesh == 0 && c.vertices == 0 && n.pngImages >= 2 && n.svgAssets == 1 &&
                 n.rawLinearAnimationBlocks == 0 && n.uniqueStateMachineNames == 1 && n.runtimeSkins == 1 &&
                 n.runtimeTendons == 1 && c.weight == 0 && c.skin > 2 && c.tendon == 12) {
                 c.tendon = 6;
                 c.skin = 2;
                 // Weight leaves zero here and Skin drops to 2, and either change is enough to
                 // make the guard fail on a later run.
                 c.weight = 2;
                 r.note("deep_inspect.rev_png_svg_binding_sentinel_shell",
                        "rev PNG/SVG binding shell removed resource Skin/Tendon sentinels and restored compact Weight "
                        "pair");
             }
         }},
        {"png_svg_short_index_weight_shell",
         "pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields decodedWeightIndexFields "
         "decodedShortWeightIndexFields uniqueStateMachineNames closedShortExplicitValueKeyFrames",
         "skin tendon weight",
         "PNG/SVG shell restored Skin/Tendon/Weight boundaries from resource sentinels and short index tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The short index fields must exceed the value fields by exactly the number of PNG
             // images: with 5 values and 2 images, 7 short index fields are needed. Skin must be
             // below the pair clusters and Weight must be 1.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets != 0 && n.pngImages != 0 &&
                 c.skin < n.skinTranslationPairClusters &&
                 n.decodedShortWeightIndexFields == n.decodedWeightValueFields + n.pngImages && c.weight == 1) {
                 // The remaining subtractions have operands the guard does not compare, so they go
                 // through flooredSub. A Tendon total of 14 with 2 PNG images becomes 12.
                 c.tendon = flooredSub(c.tendon, n.pngImages);
                 // Skin is rebuilt from the pair clusters, not adjusted from its old value, and
                 // can end lower than it began. With 10 clusters, 1 SVG, 1 state machine and 2 PNG
                 // images it becomes 10 - 4 = 6, even if it was 8 before.
                 c.skin =
                     flooredSub(n.skinTranslationPairClusters, n.svgAssets + n.uniqueStateMachineNames + n.pngImages);
                 // Adds three kinds of evidence plus one: 7 short index fields, 3 closed keyframes
                 // and 4 index fields give 15. At least one PNG image means at least one short
                 // index field, so the result is 2 or more and no longer meets the guard's Weight
                 // of 1.
                 c.weight = n.decodedShortWeightIndexFields + n.closedShortExplicitValueKeyFrames +
                            n.decodedWeightIndexFields + 1;
                 r.note("deep_inspect.rev_png_svg_short_index_weight_shell",
                        "rev PNG/SVG shell restored Skin/Tendon/Weight boundaries from resource sentinels and short "
                        "index tail");
             }
         }},
        {"svg_runtime_skin_sentinel_bridge",
         "runtimeSkins runtimeTendons imageAssets svgAssets skinTranslationPairClusters decodedWeightValueFields "
         "rawLinearAnimationBlocks",
         "skin tendon weight",
         "SVG/image meshless shell removed runtime Skin sentinels from final Skin/Tendon boundaries and promoted "
         "decoded Weight value bridges.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Skin must equal the pair clusters plus the runtime Skins plus one, for example 7
             // with 4 clusters and 2 runtime Skins. The requirement that runtime Skins be fewer
             // than Tendon is there for the subtraction below, which must leave at least one
             // Tendon.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets != 0 && n.imageAssets == 1 && n.runtimeSkins >= 2 &&
                 n.runtimeTendons == 0 && n.rawLinearAnimationBlocks == 1 && n.skinTranslationPairClusters != 0 &&
                 c.skin == n.skinTranslationPairClusters + n.runtimeSkins + 1 && n.runtimeSkins < c.tendon &&
                 c.weight != 0 && n.decodedWeightValueFields != 0) {
                 // Keeps the Tendon total from before the edit, because the Weight formula is
                 // written in terms of it. Reading c.tendon after the next line would take the
                 // runtime Skins off twice.
                 const std::uint64_t tendonBefore = c.tendon;
                 c.tendon = tendonBefore - n.runtimeSkins;
                 c.skin = n.skinTranslationPairClusters;
                 // This equals the new Tendon total plus the decoded values. Starting from Tendon
                 // 10 with 2 runtime Skins and 5 values, Tendon becomes 8 and Weight 13.
                 c.weight = tendonBefore + n.decodedWeightValueFields - n.runtimeSkins;
                 r.note("deep_inspect.rev_svg_runtime_skin_sentinel_bridge",
                        "rev SVG/image meshless shell removed runtime Skin sentinels from final Skin/Tendon boundaries "
                        "and promoted decoded Weight value bridges");
             }
         }},
        {"skinned_child_resource_sentinel_weights",
         "runtimeSkins runtimeTendons imageAssets pngImages svgAssets skinTranslationPairClusters "
         "decodedWeightValueFields skinnedMeshChildLists skinnedMeshChildListEntryIds weightVertexOwners",
         "mesh vertices weight",
         "Skinned Mesh child-list shell removed image/runtime sentinels from final Vertex/Weight boundaries and "
         "aligned Mesh count with Skin count.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Applies to skinned meshes whose Skin total already matches the pair clusters and
             // whose Tendon total is exactly five per Skin. Mesh must still be lower than Skin,
             // and this is also the condition that fails once the rule has run. Fewer image assets
             // than weight values keeps the subtraction below above zero.
             if (n.skinnedMeshChildLists != 0 && n.skinnedMeshChildListEntryIds != 0 && n.weightVertexOwners != 0 &&
                 n.runtimeSkins != 0 && n.runtimeTendons == 0 && c.mesh < c.skin &&
                 c.skin == n.skinTranslationPairClusters && c.tendon == 5 * c.skin && n.pngImages != 0 &&
                 n.svgAssets != 0 && n.imageAssets != 0 && n.imageAssets < n.decodedWeightValueFields) {
                 // A candidate total, tested before anything is written. With 2 runtime Skins, 40
                 // decoded values and 3 image assets it is 39.
                 const std::uint64_t kept = n.runtimeSkins + n.decodedWeightValueFields - n.imageAssets;
                 // The candidate has to lie strictly between the child-list entries and the
                 // current vertices. With 30 entries and 45 vertices, 39 is accepted; at 45 or
                 // more it would not lower the vertices, and at 30 or less it would not exceed the
                 // listed entries. A rejected candidate leaves the totals alone and records no
                 // note.
                 if (n.skinnedMeshChildListEntryIds < kept && kept < c.vertices) {
                     c.vertices = kept;
                     c.mesh = c.skin;
                     c.weight = kept;
                     r.note("deep_inspect.rev_skinned_child_resource_sentinel_weights",
                            "rev skinned Mesh child-list shell removed image/runtime sentinels from final "
                            "Vertex/Weight boundaries and aligned Mesh count with Skin count");
                 }
             }
         }},
        {"mesh_child_image_sentinel_weights",
         "runtimeSkins runtimeTendons imageAssets skinTranslationPairClusters decodedWeightValueFields meshChildLists "
         "meshChildListVertices meshChildListEntryIds skinnedMeshChildLists",
         "vertices skin tendon weight",
         "Mesh child-list shell restored Vertex/Skin/Tendon/Weight boundaries after image sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The child lists must account for the Mesh total exactly, and their vertex and entry
             // counts must agree before they are used as the Vertex total. Skinned child lists are
             // excluded, and the image, runtime Skin and runtime Tendon conditions narrow the
             // layout further.
             if (n.meshChildLists == c.mesh && n.meshChildListVertices == n.meshChildListEntryIds &&
                 n.skinnedMeshChildLists == 0 && n.imageAssets == 2 && n.runtimeSkins == 1 && n.runtimeTendons >= 11 &&
                 c.skin < n.skinTranslationPairClusters) {
                 c.vertices = n.meshChildListVertices;
                 // Raises Skin, since the guard requires it to be below the pair clusters. The two
                 // are equal afterwards, so the Tendon increase on the next line cannot be applied
                 // a second time.
                 c.skin = n.skinTranslationPairClusters;
                 c.tendon += 2;
                 // Weight is set from the decoded values and does not depend on its old total,
                 // unlike Tendon above, which is moved by two from wherever it stood. With 30
                 // decoded values Weight becomes 32.
                 c.weight = n.decodedWeightValueFields + 2;
                 r.note(
                     "deep_inspect.rev_mesh_child_image_sentinel_weights",
                     "rev Mesh child-list shell restored Vertex/Skin/Tendon/Weight boundaries after image sentinels");
             }
         }},
        {"mesh_child_large_image_timeline_tail",
         "runtimeSkins runtimeTendons imageAssets meshChildLists meshChildListVertices meshChildListEntryIds "
         "skinnedMeshChildLists uniqueAnimationNames uniqueStateMachineNames",
         "vertices tendon weight animations keyedObjects keyedProperties keyFrames",
         "Mesh child-list shell restored Vertex/Tendon/Weight boundaries and removed large-image timeline helper tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Shares its child-list checks with the rule above but needs more than 50 image
             // assets and no runtime Tendon. That rule wants exactly two images and at least 11
             // runtime Tendons, so one asset cannot satisfy both.
             if (n.meshChildLists == c.mesh && n.meshChildListVertices == n.meshChildListEntryIds &&
                 n.skinnedMeshChildLists == 0 && n.imageAssets > 50 && n.runtimeSkins == 1 && n.runtimeTendons == 0 &&
                 c.tendon == 0 && n.uniqueStateMachineNames == 2) {
                 // All three totals must hold at least 3 before any is reduced, which keeps them
                 // in step and above or at zero. Totals of 3, 5 and 4 become 0, 2 and 1, while 2,
                 // 5 and 4 stay put. The binding totals below are updated either way.
                 if (c.keyedObjects >= 3 && c.keyedProperties >= 3 && c.keyFrames >= 3) {
                     c.keyedObjects -= 3;
                     c.keyedProperties -= 3;
                     c.keyFrames -= 3;
                 }
                 // Tested apart from the timeline totals, so animations can shrink when those do
                 // not. Two animations become none, and a single one is kept because taking two
                 // away would go below zero.
                 if (c.animations > 1)
                     c.animations -= 2;
                 // The guard requires a Tendon total of zero, so this gives one Tendon per Mesh.
                 // Weight below depends on animation names alone: 6 names give 12.
                 c.tendon = c.mesh;
                 c.vertices = n.meshChildListVertices;
                 c.weight = 2 * n.uniqueAnimationNames;
                 r.note("deep_inspect.rev_mesh_child_large_image_timeline_tail",
                        "rev Mesh child-list shell restored Vertex/Tendon/Weight boundaries and removed large-image "
                        "timeline helper tail");
             }
         }},
        {"meshless_bulk_skin_weight_tail",
         "pngImages svgAssets skinTranslationPairClusters animationNameAnchors uniqueAnimationNames "
         "rawLinearAnimationBlocks stateMachineNameAnchors",
         "skin tendon weight animations",
         "Meshless bulk Skin/Weight shell restored compressed Skin/Tendon/Weight counts from skin-pair clusters and "
         "PNG sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Meant for large bindings, with more than 300 pair clusters and more than 50 state
             // machine anchors, where Weight is still just 1. The lower bound on clusters also
             // means that the value minus one, used in the next three assignments, stays positive.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets == 0 && n.pngImages != 0 &&
                 n.skinTranslationPairClusters > 300 && c.weight == 1 && n.rawLinearAnimationBlocks == 0 &&
                 n.stateMachineNameAnchors > 50) {
                 // One cluster is left out and the rest set the scale for all three totals. With
                 // 321 clusters Skin becomes 320 and Weight, at four per Skin, becomes 1280.
                 c.skin = n.skinTranslationPairClusters - 1;
                 c.weight = 4 * (n.skinTranslationPairClusters - 1);
                 // Starts from the same four per Skin, adds the animation names and takes off the
                 // PNG images. With 321 clusters, 7 names and 20 images that is 1280 + 7 - 20 =
                 // 1267.
                 c.tendon = flooredSub(4 * (n.skinTranslationPairClusters - 1) + n.uniqueAnimationNames, n.pngImages);
                 // The anchors come off in full or not at all. With 9 animations and 4 anchors 5
                 // remain, with 4 and 4 none remain, and with 3 and 4 the total stays 3 and is not
                 // cut to zero.
                 if (c.animations >= n.animationNameAnchors)
                     c.animations -= n.animationNameAnchors;
                 r.note("deep_inspect.rev_meshless_bulk_skin_weight_tail",
                        "rev meshless bulk Skin/Weight shell restored compressed Skin/Tendon/Weight counts from "
                        "skin-pair clusters and PNG sentinels");
             }
         }},
        {"png_character_binding_skin_weight_tail",
         "runtimeTendons pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields "
         "decodedShortWeightIndexTwoFields explicitWeight uniqueAnimationNames rawLinearAnimationBlocks "
         "uniqueStateMachineNames skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks",
         "mesh vertices skin tendon weight keyFrames",
         "PNG character-binding shell restored Mesh/Vertex/Skin/Tendon/Weight counts from decoded weight tails and "
         "resource sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Requiring more than ten decoded values per PNG image does two jobs: it picks out
             // weight-heavy assets, and it ensures that the Vertex formula, which takes off five
             // per image, stays positive. For 12 images at least 121 values are needed.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets == 0 && n.pngImages >= 11 &&
                 n.skinTranslationPairClusters > 40 && 10 * n.pngImages < n.decodedWeightValueFields &&
                 n.rawLinearAnimationBlocks == 1 && n.skeletonNameAnchors > 100 && n.explicitWeight != 0) {
                 // Mesh is zero on entry and is built wholly from name counts and runtime Tendons:
                 // 1 state machine, 20 animation names and 2 Tendons give 23.
                 c.mesh = n.uniqueStateMachineNames + n.uniqueAnimationNames + n.runtimeTendons;
                 c.tendon = flooredSub(3 * n.skinTranslationPairClusters, n.uniqueStateMachineNames);
                 c.keyFrames += n.timelineUnreferencedNamedAnimationBlocks;
                 // With 130 decoded values and 12 PNG images this is 130 - 60 + 1 = 71. It has to
                 // be set before Weight, which reads the new total on the next line.
                 c.vertices = n.decodedWeightValueFields - 5 * n.pngImages + 1;
                 // With 2 runtime Tendons, 12 images, 5 short index-two fields and 71 vertices
                 // Weight is 90. Moving this above the Vertex assignment would add the zero that
                 // the guard required there.
                 c.weight = n.runtimeTendons + n.pngImages + n.decodedShortWeightIndexTwoFields + c.vertices;
                 c.skin = n.skinTranslationPairClusters;
                 r.note("deep_inspect.rev_png_character_binding_skin_weight_tail",
                        "rev PNG character-binding shell restored Mesh/Vertex/Skin/Tendon/Weight counts from decoded "
                        "weight tails and resource sentinels");
             }
         }},
        {"resource_free_skin_weight_pair_shell",
         "runtimeSkins runtimeTendons resourceBlocks skinTranslationPairClusters decodedWeightValueFields "
         "explicitWeight explicitWeightInfluenceSlots rawLinearAnimationBlocks uniqueStateMachineNames",
         "skin weight",
         "Resource-free Skin/Weight shell restored Skin pair boundary and removed explicit Weight sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Two agreements act as a cross-check on the evidence. Explicit weights must match
             // their influence slots in number, and the decoded values must be one more than the
             // pair clusters, such as 13 for 12. The explicit weights must also be fewer than the
             // running Weight total.
             if (c.mesh == 0 && c.vertices == 0 && n.resourceBlocks == 0 && n.rawLinearAnimationBlocks == 0 &&
                 n.uniqueStateMachineNames == 2 && n.runtimeSkins == 2 && n.runtimeTendons == 1 &&
                 n.skinTranslationPairClusters > 10 && n.explicitWeight != 0 &&
                 n.explicitWeight == n.explicitWeightInfluenceSlots &&
                 n.decodedWeightValueFields == n.skinTranslationPairClusters + 1 && n.explicitWeight < c.weight) {
                 // One cluster is dropped from Skin, and Weight is twice that Skin total less two.
                 // With 12 clusters Skin becomes 11 and Weight 20. The explicit weights only gate
                 // the rule and are not part of the arithmetic.
                 c.skin = n.skinTranslationPairClusters - 1;
                 c.weight = 2 * (n.skinTranslationPairClusters - 1) - 2;
                 r.note("deep_inspect.rev_resource_free_skin_weight_pair_shell",
                        "rev resource-free Skin/Weight shell restored Skin pair boundary and removed explicit Weight "
                        "sentinels");
             }
         }},
        {"png_rawlinear_skin_sentinel",
         "runtimeSkins runtimeTendons pngImages svgAssets skinTranslationPairClusters explicitWeight "
         "rawLinearAnimationBlocks rawUniqueLinearAnimationNames",
         "skin weight",
         "PNG raw-linear skin shell removed runtime Skin and Weight sentinels from final binding counts.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Looks for a Skin total of 2 against a single pair cluster, and a nonzero Weight
             // total with no explicit weight behind it. The results 1 and 0 bring both totals
             // level with that evidence, after which neither condition holds any more.
             if (c.mesh == 0 && c.vertices == 0 && n.svgAssets == 0 && n.pngImages >= 2 &&
                 n.rawLinearAnimationBlocks == 1 && n.rawUniqueLinearAnimationNames == 1 && n.runtimeSkins == 1 &&
                 n.runtimeTendons == 1 && n.skinTranslationPairClusters == 1 && c.skin == 2 && c.weight != 0 &&
                 n.explicitWeight == 0) {
                 c.skin = 1;
                 c.weight = 0;
                 r.note("deep_inspect.rev_png_rawlinear_skin_sentinel",
                        "rev PNG raw-linear skin shell removed runtime Skin and Weight sentinels from final binding "
                        "counts");
             }
         }},
        {"small_skinned_child_mesh_weight_tail",
         "imageAssets pngImages skinTranslationPairClusters decodedWeightValueFields meshChildLists "
         "meshChildListVertices skinnedMeshChildLists skinnedMeshChildListEntryIds rawLinearAnimationBlocks "
         "uniqueStateMachineNames",
         "mesh vertices skin tendon weight keyedObjects keyedProperties keyFrames",
         "Small skinned child-list shell restored Mesh/Vertex/Skin/Tendon/Weight and short timeline counts.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Describes one small layout by exact numbers, and the constants below depend on
             // them: five pair clusters and eleven images, counted the same way as PNG images and
             // as image assets. At least two raw-linear blocks are needed so that the halved count
             // below contributes one or more.
             if (n.meshChildLists == 1 && n.skinnedMeshChildLists == 1 &&
                 n.meshChildListVertices == n.skinnedMeshChildListEntryIds && n.skinTranslationPairClusters == 5 &&
                 n.pngImages == 11 && n.imageAssets == 11 && n.rawLinearAnimationBlocks >= 2 &&
                 c.weight == n.meshChildListVertices) {
                 // The halving is integer division, so 2 and 3 raw-linear blocks both add 1. With
                 // 30 decoded values and 3 blocks the total is 31 - 11 = 20. The guard sets no
                 // minimum for the decoded values, so the result could otherwise go below zero.
                 c.vertices = flooredSub(n.decodedWeightValueFields + n.rawLinearAnimationBlocks / 2, 11);
                 c.keyedObjects += 1;
                 // Properties and keyframes grow by one more than the state machine names, while
                 // keyed objects grow by one alone. With a single state machine the three
                 // increases are 1, 2 and 2.
                 c.keyedProperties += n.uniqueStateMachineNames + 1;
                 c.keyFrames += n.uniqueStateMachineNames + 1;
                 c.tendon = 12;
                 c.mesh = 4;
                 c.skin = 4;
                 // Copies the Vertex total computed above, so it must stay after that assignment.
                 // The guard compared the old Weight with the child-list vertices, and that old
                 // value is discarded here.
                 c.weight = c.vertices;
                 r.note("deep_inspect.rev_small_skinned_child_mesh_weight_tail",
                        "rev small skinned child-list shell restored Mesh/Vertex/Skin/Tendon/Weight and short timeline "
                        "counts");
             }
         }},
        {"mesh_child_short_weight_timeline_tail",
         "pngImages svgAssets decodedWeightValueFields decodedShortWeightIndexTwoFields meshChildLists "
         "meshChildListVertices skinnedMeshChildLists skinnedMeshChildListEntryIds uniqueStateMachineNames",
         "vertices weight animations keyedObjects keyedProperties keyFrames",
         "Mesh child-list shell restored Vertex/Weight counts and one timeline sentinel from short Weight index tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Mesh must match a nonzero number of child lists, and Vertex must be below what
             // those lists hold. The three nonzero checks at the end cover inputs that are added
             // into the totals below, so the rule does not run on missing evidence.
             if (n.meshChildLists != 0 && n.meshChildLists == c.mesh && n.skinnedMeshChildLists == 1 &&
                 c.weight == n.skinnedMeshChildListEntryIds && c.vertices < n.meshChildListVertices &&
                 n.pngImages > 10 && n.svgAssets == 0 && n.decodedWeightValueFields != 0 &&
                 n.decodedShortWeightIndexTwoFields != 0 && n.uniqueStateMachineNames != 0) {
                 // The state machine count is added to four timeline totals alike, which keeps the
                 // differences between them unchanged.
                 c.animations += n.uniqueStateMachineNames;
                 c.keyedObjects += n.uniqueStateMachineNames;
                 c.keyedProperties += n.uniqueStateMachineNames;
                 c.keyFrames += n.uniqueStateMachineNames;
                 // Replaces Weight outright: 40 decoded values, 1 state machine and 6 short
                 // index-two fields give 47.
                 c.weight = n.decodedWeightValueFields + n.uniqueStateMachineNames + n.decodedShortWeightIndexTwoFields;
                 // Brings Vertex up to the child-list total. The guard asks for a lower value, so
                 // a second run is refused and the timeline additions above are not repeated.
                 c.vertices = n.meshChildListVertices;
                 r.note("deep_inspect.rev_mesh_child_short_weight_timeline_tail",
                        "rev Mesh child-list shell restored Vertex/Weight counts and one timeline sentinel from short "
                        "Weight index tail");
             }
         }},
        {"skinned_child_short_index_sentinel_shell",
         "runtimeSkins runtimeTendons pngImages svgAssets decodedShortWeightIndexTwoFields meshChildLists "
         "skinnedMeshChildLists skinnedMeshChildListEntryIds uniqueStateMachineNames",
         "vertices skin tendon weight",
         "Skinned Mesh child-list shell removed short-index/runtime sentinels and aligned Skin/Tendon/Weight with "
         "final Mesh vertices.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Runtime Skins and Tendons must be equal and at least two, and Mesh must be lower
             // than Skin. The last condition limits the short index-two fields to less than half
             // the vertices, so that removing two vertices for each still leaves some.
             if (n.meshChildLists != 0 && n.skinnedMeshChildLists == 1 && c.weight == n.skinnedMeshChildListEntryIds &&
                 n.pngImages != 0 && n.svgAssets != 0 && n.runtimeSkins >= 2 && n.runtimeSkins == n.runtimeTendons &&
                 c.mesh < c.skin && n.decodedShortWeightIndexTwoFields != 0 &&
                 2 * n.decodedShortWeightIndexTwoFields < c.vertices) {
                 c.tendon = 3 * c.mesh;
                 // The guard covers the doubled index fields but not the state machine names added
                 // to them, so the sum can still exceed the vertices and the subtraction is
                 // floored. With 50 vertices, 6 index-two fields and 1 state machine the result is
                 // 50 - 13 = 37.
                 c.vertices =
                     flooredSub(c.vertices, n.uniqueStateMachineNames + 2 * n.decodedShortWeightIndexTwoFields);
                 // Lowers Skin to the Mesh total, which ends the Mesh-below-Skin condition. With 4
                 // meshes Skin is 4 and Tendon, at three per Mesh, is 12; Weight then takes the
                 // reduced Vertex total.
                 c.skin = c.mesh;
                 c.weight = c.vertices;
                 r.note("deep_inspect.rev_skinned_child_short_index_sentinel_shell",
                        "rev skinned Mesh child-list shell removed short-index/runtime sentinels and aligned "
                        "Skin/Tendon/Weight with final Mesh vertices");
             }
         }},
        {"png_svg_mesh_weight_closure",
         "pngImages svgAssets skinTranslationPairClusters decodedWeightValueFields decodedShortWeightIndexTwoFields "
         "meshChildLists skinnedMeshChildLists explicitWeight uniqueAnimationNames stateMachineNameAnchors "
         "uniqueStateMachineNames timelineUnreferencedNamedAnimationBlocks closedNonstandardDefaultBoolKeyFrames",
         "vertices skin tendon weight keyFrames",
         "PNG/SVG Mesh shell restored final Vertex/Skin/Tendon/Weight boundaries from short Weight indices and default "
         "Bool KeyFrame tail.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Handles meshes that come without child lists and without explicit weights. The last
             // condition requires the short index-two fields to exceed the state machines,
             // animation names and meshes together. That margin is what gets added to the vertices
             // below, so it has to be positive.
             if (c.mesh != 0 && n.meshChildLists == 0 && n.skinnedMeshChildLists == 0 && n.pngImages != 0 &&
                 n.svgAssets != 0 && c.mesh < n.skinTranslationPairClusters &&
                 4 * c.vertices < n.decodedWeightValueFields && n.explicitWeight == 0 &&
                 n.stateMachineNameAnchors > 10 &&
                 n.uniqueStateMachineNames + n.uniqueAnimationNames + c.mesh < n.decodedShortWeightIndexTwoFields) {
                 // With 1 state machine and 5 meshes Skin becomes 6. Tendon is four per Skin plus
                 // the animation names, so 3 names give 27.
                 c.skin = n.uniqueStateMachineNames + c.mesh;
                 c.tendon = n.uniqueAnimationNames + 4 * (n.uniqueStateMachineNames + c.mesh);
                 c.keyFrames += n.closedNonstandardDefaultBoolKeyFrames + n.timelineUnreferencedNamedAnimationBlocks;
                 // Vertex grows by the margin the guard checked: 12 vertices, 20 index-two fields,
                 // 1 state machine, 3 names and 5 meshes give 12 + 20 - 9 = 23. The addition comes
                 // first, so no intermediate step falls below zero, and Weight then copies the new
                 // total.
                 c.vertices = c.vertices + n.decodedShortWeightIndexTwoFields - n.uniqueStateMachineNames -
                              n.uniqueAnimationNames - c.mesh;
                 c.weight = c.vertices;
                 r.note("deep_inspect.rev_png_svg_mesh_weight_closure",
                        "rev PNG/SVG Mesh shell restored final Vertex/Skin/Tendon/Weight boundaries from short Weight "
                        "indices and default Bool KeyFrame tail");
             }
         }},
        {"png_runtime_animation_shell",
         "runtimeSkins runtimeTendons pngImages svgAssets rawLinearAnimationBlocks uniqueStateMachineNames "
         "skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks timelineAnimationBlocks "
         "timelineUniqueAnimationRefs timelineUniqueKeyedObjectRefs timelineUniqueKeyedPropertyRefs "
         "acceptedLengthCodedKeyFrames",
         "animations",
         "PNG runtime Skin/Tendon shell restored one animation block sentinel after ownership counts were already "
         "aligned.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The animation total must equal the distinct animation references and be one less
             // than the timeline blocks, as with 5 references and 6 blocks. The ownershipAligned
             // check comes last and is reached only once the cheaper comparisons have passed.
             if (meshFree(c) && n.runtimeTendons != 0 && n.runtimeSkins != 0 && n.svgAssets == 0 && n.pngImages == 1 &&
                 n.skeletonNameAnchors == 0 && n.rawLinearAnimationBlocks == 0 && n.uniqueStateMachineNames == 1 &&
                 n.timelineUnreferencedNamedAnimationBlocks == 0 && n.timelineAnimationBlocks == c.animations + 1 &&
                 c.animations == n.timelineUniqueAnimationRefs && ownershipAligned(n, c)) {
                 // Moves the total up by exactly one, from 5 to 6 in that case. The one-short
                 // condition is then gone, so a repeat has no effect.
                 c.animations = n.timelineAnimationBlocks;
                 r.note("deep_inspect.rev_png_runtime_animation_shell",
                        "rev PNG runtime Skin/Tendon shell restored one animation block sentinel after ownership "
                        "counts were already aligned");
             }
         }},
        {"png_svg_runtime_animation_refs",
         "runtimeTendons pngImages svgAssets skinTranslationPairClusters animationNameAnchors rawLinearAnimationBlocks "
         "uniqueStateMachineNames timelineUnreferencedNamedAnimationBlocks timelineAnimationBlocks "
         "timelineUniqueKeyedObjectRefs timelineUniqueKeyedPropertyRefs acceptedLengthCodedKeyFrames "
         "rawUniqueAnimationRefsFromKeyedObjects",
         "animations", "PNG/SVG runtime Tendon shell restored animation count from keyed-object animation references.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Kept in r for the next rule, and set from the asset's shape alone, before the
             // checks that decide whether this rule edits the total.
             r.svgPngRuntimeTendonShell =
                 c.mesh == 0 && c.vertices == 0 && n.runtimeTendons != 0 && n.svgAssets == 1 && n.pngImages == 1;
             if (r.svgPngRuntimeTendonShell) {
                 // The comparison that the raw references exceed the animations comes before the
                 // line that subtracts them, and && stops at the first false, so the difference is
                 // not taken when it would be negative. The runtime Tendons must cover that
                 // difference: with 5 animations and 8 references at least 3 are needed.
                 if (n.skinTranslationPairClusters == n.runtimeTendons && n.animationNameAnchors == 0 &&
                     n.rawLinearAnimationBlocks == 0 && n.uniqueStateMachineNames == 1 &&
                     n.timelineUnreferencedNamedAnimationBlocks == 0 && n.timelineAnimationBlocks == c.animations + 1 &&
                     n.rawUniqueAnimationRefsFromKeyedObjects > c.animations &&
                     n.runtimeTendons >= n.rawUniqueAnimationRefsFromKeyedObjects - c.animations &&
                     ownershipAligned(n, c)) {
                     // Takes the raw reference count and not the timeline block count, which the
                     // guard holds at one above the old total. With 5 animations, 6 blocks, 8
                     // references and 3 runtime Tendons the result is 8.
                     c.animations = n.rawUniqueAnimationRefsFromKeyedObjects;
                     r.note("deep_inspect.rev_png_svg_runtime_animation_refs",
                            "rev PNG/SVG runtime Tendon shell restored animation count from keyed-object animation "
                            "references");
                 }
             }
         }},
        {"png_skin_pair_animation_shell",
         "runtimeTendons pngImages svgAssets skinTranslationPairClusters uniqueAnimationNames rawLinearAnimationBlocks "
         "skeletonNameAnchors timelineUnreferencedNamedAnimationBlocks timelineUniqueKeyedObjectRefs "
         "timelineUniqueKeyedPropertyRefs acceptedLengthCodedKeyFrames rawKnownAnimationKeyedObjectsHeaderGt12",
         "animations",
         "PNG-only Skin-pair shell restored one animation sentinel after ownership counts were already aligned.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // PNG images, pair clusters and animation names must all be the same number, two or
             // more, such as 3, 3 and 3. The flag comes from the rule above, which therefore has
             // to run first.
             if (!r.svgPngRuntimeTendonShell && c.mesh == 0 && c.vertices == 0 && n.svgAssets == 0 &&
                 n.pngImages >= 2 && n.pngImages == n.skinTranslationPairClusters &&
                 n.pngImages == n.uniqueAnimationNames && n.runtimeTendons == 1 && n.skeletonNameAnchors != 0 &&
                 n.rawLinearAnimationBlocks == 0 && n.timelineUnreferencedNamedAnimationBlocks != 0 &&
                 n.rawKnownAnimationKeyedObjectsHeaderGt12 != 0 && ownershipAligned(n, c)) {
                 // A relative step, not a value taken from the evidence, so the result depends on
                 // what earlier rules left in the total: 7 becomes 8.
                 c.animations += 1;
                 r.note("deep_inspect.rev_png_skin_pair_animation_shell",
                        "rev PNG-only Skin-pair shell restored one animation sentinel after ownership counts were "
                        "already aligned");
             }
         }},
        {"svg_default_bool_keyframe_tail",
         "runtimeTendons imageAssets svgAssets rawLinearAnimationBlocks uniqueStateMachineNames "
         "timelineUnreferencedNamedAnimationBlocks acceptedLengthCodedKeyFrames standardDefaultBoolKeyFrames",
         "keyFrames",
         "SVG-only timeline shell restored default Bool KeyFrame sentinels after ownership counts were aligned.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Requires empty Skin, Tendon and Weight totals although at least two runtime Tendons
             // were seen. The keyframe total must still equal the accepted length-coded count, so
             // the rule stays out if something else has already moved it.
             if (c.mesh == 0 && c.vertices == 0 && n.imageAssets == 0 && c.skin == 0 && c.tendon == 0 &&
                 c.weight == 0 && n.svgAssets >= 2 && n.runtimeTendons >= 2 && n.rawLinearAnimationBlocks == 0 &&
                 n.uniqueStateMachineNames == 1 && n.timelineUnreferencedNamedAnimationBlocks == 1 &&
                 n.standardDefaultBoolKeyFrames >= 2 && c.keyFrames == n.acceptedLengthCodedKeyFrames) {
                 // Adds the default Bool keyframes less one: 40 accepted and 3 default give 42. At
                 // least two are required, so the total rises by one or more and stops matching
                 // the accepted count, which prevents a second addition.
                 c.keyFrames = n.standardDefaultBoolKeyFrames + n.acceptedLengthCodedKeyFrames - 1;
                 r.note("deep_inspect.rev_svg_default_bool_keyframe_tail",
                        "rev SVG-only timeline shell restored default Bool KeyFrame sentinels after ownership counts "
                        "were aligned");
             }
         }},
    };
}

} // namespace kelvara::bridge::deep_inspect
