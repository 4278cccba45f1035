#pragma once

#include "deep_inspect/deep_inspect_heuristics.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::bridge::deep_inspect {

// What one pass of the count rules carries from rule to rule besides the
// counts. Each flag is set by the rule named beside it and read only by rules
// that run after it; a pass starts with all of them false.
struct HeuristicPass {
    rp::Diagnostics& diagnostics;
    // meshless_short_index_skin_pairs applied: the runtime sentinel rules stand back.
    bool skinPairsPromoted = false;
    // The shell png_bone_skin_pairs looks at; png_short_index_skin_grid runs only outside it.
    bool boneAnchorShell = false;
    // runtime_weight_bridge applied: meshless_skin_pair_weight_closure stands back.
    bool runtimeWeightBridged = false;
    // The shell svg_multi_skin_shell looks at; png_runtime_tendon_shell runs only outside it.
    bool multiSvgSingleSkinShell = false;
    // even_runtime_tendon_skin_sum applied; short_two_field_skins runs only when it did not.
    bool evenRuntimeTendonSkinsApplied = false;
    // The shell mesh_uv_cluster_vertices looks at; the two single-runtime-Tendon short index rules run only outside it.
    bool meshUvShell = false;
    // The shell state_machine_anchor_helper_tail looks at; raw_linear_name_helper_tail runs only outside it.
    bool stateMachineAnchorShell = false;
    // The shell default_bool_keyframe_tail looks at; draw_target_default_keyframes and
    // length_coded_helper_animation run only outside it.
    bool defaultBoolShell = false;
    // The shell meshless_rawlinear_helper_tail looks at; skeleton_short_timeline_helper_tail runs only outside it.
    bool rawLinearResourceFreeShell = false;
    // The shell meshless_single_skin_weight_pair looks at; meshless_skin_tendon_unreferenced_tail runs only outside it.
    bool singleNameStaticShell = false;
    // The shell png_svg_runtime_animation_refs looks at; png_skin_pair_animation_shell runs only outside it.
    bool svgPngRuntimeTendonShell = false;

    void note(const char* code, std::string sentence) { diagnostics.info(code, std::move(sentence)); }
};

// One count rule: where it applies it corrects some of the counts, and a rule
// that has report sentences appends them as infos. Rows are named after the
// info code where the rule has one.
struct CountRule {
    const char* name;
    const char* reads;          // the HeuristicInputs it reads
    const char* corrects;       // the Counters it may change
    const char* motivatingCase; // the shell it was written for
    void (*apply)(const HeuristicInputs& n, Counters& c, HeuristicPass& r);
};

// Every rule, in the order a pass runs them.
const std::vector<CountRule>& countRules();

// The rules of each group, in order.
std::vector<CountRule> meshlessClosureRules();
std::vector<CountRule> singleSkinReshapingRules();
std::vector<CountRule> timelineHelperTailRules();
std::vector<CountRule> meshChildListClosureRules();
std::vector<CountRule> timelineClosureRules();
std::vector<CountRule> lateAlignmentRules();

// a - b, or 0 where b is larger: a count never wraps around to a huge value.
inline std::uint64_t flooredSub(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : 0;
}

// Shapes several rules test.
inline bool meshFree(const Counters& c) {
    return c.mesh == 0 && c.vertices == 0;
}

inline bool bindingEmpty(const Counters& c) {
    return meshFree(c) && c.skin == 0 && c.tendon == 0 && c.weight == 0;
}

inline bool noExplicitWeights(const HeuristicInputs& n) {
    return n.explicitWeight == 0 && n.skinnedMeshChildLists == 0;
}

inline bool resourceFreeStatic(const HeuristicInputs& n, const Counters& c) {
    return meshFree(c) && n.rawLinearAnimationBlocks == 0 && n.svgAssets == 0 && n.pngImages == 0 &&
           n.imageAssets == 0;
}

// The three ownership counts already agree with the timeline probe.
inline bool ownershipAligned(const HeuristicInputs& n, const Counters& c) {
    return c.keyedObjects == n.timelineUniqueKeyedObjectRefs &&
           c.keyedProperties == n.timelineUniqueKeyedPropertyRefs && c.keyFrames == n.acceptedLengthCodedKeyFrames;
}

} // namespace kelvara::bridge::deep_inspect
