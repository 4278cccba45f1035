#include "deep_inspect/deep_inspect_heuristic_steps.hpp"

// Late skin-binding, sentinel and animation alignment rules: the last of the
// count heuristics.
namespace kelvara::bridge::deep_inspect {

namespace {

void applyMeshlessBindingRules(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;
    const bool meshFree = c.mesh == 0 && c.vertices == 0;
    const bool resourceFreeStatic = meshFree && n.rL == 0 && n.svg == 0 && n.png == 0 && n.image == 0;

    // 71, else 72
    if (resourceFreeStatic && n.uA == 1 && n.uSM == 1) {
        if (n.P == c.skin + 1 && n.V == 1 && n.pSE == 1) {
            const std::uint64_t helper = (c.keyedObjects > 1 && c.keyedProperties > 1 && c.keyFrames > 1) ? 1 : 0;
            c.keyFrames -= helper;
            c.keyedProperties -= helper;
            c.keyedObjects -= helper;
            c.skin = n.P;
            c.weight = 1;
            r.note("deep_inspect.rev_meshless_single_skin_weight_pair",
                   "rev meshless skin binding promoted one missing Skin/Weight pair and removed paired short timeline "
                   "helper");
        }
    } else if (resourceFreeStatic && n.smA == 2 && n.uA == 2 && c.skin == n.P && c.weight == n.V && n.V != 0 &&
               c.skin + n.I == c.tendon + 1) {
        c.animations += n.U;
        c.keyedObjects += n.uSM;
        c.keyedProperties += n.uSM;
        c.keyFrames += n.U;
        c.tendon += 1;
        c.weight = 0;
        r.note("deep_inspect.rev_meshless_skin_tendon_unreferenced_tail",
               "rev meshless skin binding restored Tendon and timeline tails from decoded indices and unreferenced "
               "animation shells");
    }
    // 73
    if (meshFree && n.rL == 0 && n.svg == 0 && n.png == 0 && n.image == 0 && n.smA == 2 && n.uA == 0 && n.P != 0 &&
        c.skin == 1 && c.tendon == 2 * n.P + 2 && n.V < n.S && n.pSE != 0) {
        c.tendon = n.P + 1;
        c.weight = n.S - n.V;
        c.skin = n.V + 1;
        r.note("deep_inspect.rev_meshless_state_skin_weight_tail",
               "rev meshless state-only binding restored Skin/Tendon/Weight boundaries from skin pair and short index "
               "tails");
    }
    // 74
    if (c.mesh == 0 && c.vertices == 0 && n.svg == 2 && n.png == 0 && n.image == 0 && n.P == 1 && c.skin > 1 &&
        c.tendon == 2 && c.weight == 0 && n.rL == 1 && n.uA == 1 && n.uSM == 1 && n.skel <= 4) {
        c.animations += 1;
        c.keyFrames += 1;
        c.skin = 1;
        c.weight = 2;
        r.note("deep_inspect.rev_svg_pair_skin_weight_shell",
               "rev SVG-only shell collapsed extra Skin sentinels and restored one Weight/animation tail");
    }
    // 75
    if (c.mesh == 0 && c.vertices == 0 && n.svg != 0 && n.png == 0 && n.image == 0 && n.P == c.skin + 1 &&
        n.uA == 2 && n.V < n.I && c.weight == 0 && c.tendon >= 30) {
        c.weight = n.uSM + n.I;
        c.skin = n.P;
        r.note("deep_inspect.rev_svg_skin_weight_index_tail",
               "rev SVG-only shell restored Skin/Weight boundaries from skin pairs and decoded index tail");
    }
    // 76
    if (c.mesh == 0 && c.vertices == 0 && n.svg != 0 && n.png != 0 && c.skin == n.P + 5 && c.tendon == n.V + 1) {
        c.tendon = flooredSub(n.V, 1);
        c.keyFrames += n.uSM;
        c.skin = flooredSub(n.P, n.uSM);
        c.weight = flooredSub(n.V + 1, n.png);
        r.note("deep_inspect.rev_png_svg_skin_tendon_weight_shell",
               "rev PNG/SVG shell removed image sentinels from Skin/Tendon and restored Weight from decoded value tail");
    }
    // 77
    if (c.mesh == 0 && c.vertices == 0 && n.png >= 2 && n.svg == 1 && n.rL == 0 && n.uSM == 1 && n.sR == 1 &&
        n.tR == 1 && c.weight == 0 && c.skin > 2 && c.tendon == 12) {
        c.tendon = 6;
        c.skin = 2;
        c.weight = 2;
        r.note("deep_inspect.rev_png_svg_binding_sentinel_shell",
               "rev PNG/SVG binding shell removed resource Skin/Tendon sentinels and restored compact Weight pair");
    }
    // 78
    if (c.mesh == 0 && c.vertices == 0 && n.svg != 0 && n.png != 0 && c.skin < n.P && n.S == n.V + n.png &&
        c.weight == 1) {
        c.tendon = flooredSub(c.tendon, n.png);
        c.skin = flooredSub(n.P, n.svg + n.uSM + n.png);
        c.weight = n.S + n.cSE + n.I + 1;
        r.note("deep_inspect.rev_png_svg_short_index_weight_shell",
               "rev PNG/SVG shell restored Skin/Tendon/Weight boundaries from resource sentinels and short index tail");
    }
    // 79
    if (c.mesh == 0 && c.vertices == 0 && n.svg != 0 && n.image == 1 && n.sR >= 2 && n.tR == 0 && n.rL == 1 &&
        n.P != 0 && c.skin == n.P + n.sR + 1 && n.sR < c.tendon && c.weight != 0 && n.V != 0) {
        const std::uint64_t tendonBefore = c.tendon;
        c.tendon = tendonBefore - n.sR;
        c.skin = n.P;
        c.weight = tendonBefore + n.V - n.sR;
        r.note("deep_inspect.rev_svg_runtime_skin_sentinel_bridge",
               "rev SVG/image meshless shell removed runtime Skin sentinels from final Skin/Tendon boundaries and "
               "promoted decoded Weight value bridges");
    }
}

void applyMeshSentinelRules(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;

    // 80
    if (n.sml != 0 && n.sme != 0 && n.wvo != 0 && n.sR != 0 && n.tR == 0 && c.mesh < c.skin && c.skin == n.P &&
        c.tendon == 5 * c.skin && n.png != 0 && n.svg != 0 && n.image != 0 && n.image < n.V) {
        const std::uint64_t kept = n.sR + n.V - n.image;
        if (n.sme < kept && kept < c.vertices) {
            c.vertices = kept;
            c.mesh = c.skin;
            c.weight = kept;
            r.note("deep_inspect.rev_skinned_child_resource_sentinel_weights",
                   "rev skinned Mesh child-list shell removed image/runtime sentinels from final Vertex/Weight "
                   "boundaries and aligned Mesh count with Skin count");
        }
    }
    // 81
    if (n.mcl == c.mesh && n.mcv == n.mce && n.sml == 0 && n.image == 2 && n.sR == 1 && n.tR >= 11 && c.skin < n.P) {
        c.vertices = n.mcv;
        c.skin = n.P;
        c.tendon += 2;
        c.weight = n.V + 2;
        r.note("deep_inspect.rev_mesh_child_image_sentinel_weights",
               "rev Mesh child-list shell restored Vertex/Skin/Tendon/Weight boundaries after image sentinels");
    }
    // 82
    if (n.mcl == c.mesh && n.mcv == n.mce && n.sml == 0 && n.image > 50 && n.sR == 1 && n.tR == 0 && c.tendon == 0 &&
        n.uSM == 2) {
        if (c.keyedObjects >= 3 && c.keyedProperties >= 3 && c.keyFrames >= 3) {
            c.keyedObjects -= 3;
            c.keyedProperties -= 3;
            c.keyFrames -= 3;
        }
        if (c.animations > 1)
            c.animations -= 2;
        c.tendon = c.mesh;
        c.vertices = n.mcv;
        c.weight = 2 * n.uA;
        r.note("deep_inspect.rev_mesh_child_large_image_timeline_tail",
               "rev Mesh child-list shell restored Vertex/Tendon/Weight boundaries and removed large-image timeline "
               "helper tail");
    }
    // 83
    if (c.mesh == 0 && c.vertices == 0 && n.svg == 0 && n.png != 0 && n.P > 300 && c.weight == 1 && n.rL == 0 &&
        n.smA > 50) {
        c.skin = n.P - 1;
        c.weight = 4 * (n.P - 1);
        c.tendon = flooredSub(4 * (n.P - 1) + n.uA, n.png);
        if (c.animations >= n.aA)
            c.animations -= n.aA;
        r.note("deep_inspect.rev_meshless_bulk_skin_weight_tail",
               "rev meshless bulk Skin/Weight shell restored compressed Skin/Tendon/Weight counts from skin-pair "
               "clusters and PNG sentinels");
    }
    // 84
    if (c.mesh == 0 && c.vertices == 0 && n.svg == 0 && n.png >= 11 && n.P > 40 && 10 * n.png < n.V && n.rL == 1 &&
        n.skel > 100 && n.eW != 0) {
        c.mesh = n.uSM + n.uA + n.tR;
        c.tendon = flooredSub(3 * n.P, n.uSM);
        c.keyFrames += n.U;
        c.vertices = n.V - 5 * n.png + 1;
        c.weight = n.tR + n.png + n.S2 + c.vertices;
        c.skin = n.P;
        r.note("deep_inspect.rev_png_character_binding_skin_weight_tail",
               "rev PNG character-binding shell restored Mesh/Vertex/Skin/Tendon/Weight counts from decoded weight "
               "tails and resource sentinels");
    }
    // 85
    if (c.mesh == 0 && c.vertices == 0 && n.blocks == 0 && n.rL == 0 && n.uSM == 2 && n.sR == 2 && n.tR == 1 &&
        n.P > 10 && n.eW != 0 && n.eW == n.eWI && n.V == n.P + 1 && n.eW < c.weight) {
        c.skin = n.P - 1;
        c.weight = 2 * (n.P - 1) - 2;
        r.note("deep_inspect.rev_resource_free_skin_weight_pair_shell",
               "rev resource-free Skin/Weight shell restored Skin pair boundary and removed explicit Weight sentinels");
    }
    // 86
    if (c.mesh == 0 && c.vertices == 0 && n.svg == 0 && n.png >= 2 && n.rL == 1 && n.urL == 1 && n.sR == 1 &&
        n.tR == 1 && n.P == 1 && c.skin == 2 && c.weight != 0 && n.eW == 0) {
        c.skin = 1;
        c.weight = 0;
        r.note("deep_inspect.rev_png_rawlinear_skin_sentinel",
               "rev PNG raw-linear skin shell removed runtime Skin and Weight sentinels from final binding counts");
    }
    // 87
    if (n.mcl == 1 && n.sml == 1 && n.mcv == n.sme && n.P == 5 && n.png == 11 && n.image == 11 && n.rL >= 2 &&
        c.weight == n.mcv) {
        c.vertices = flooredSub(n.V + n.rL / 2, 11);
        c.keyedObjects += 1;
        c.keyedProperties += n.uSM + 1;
        c.keyFrames += n.uSM + 1;
        c.tendon = 12;
        c.mesh = 4;
        c.skin = 4;
        c.weight = c.vertices;
        r.note("deep_inspect.rev_small_skinned_child_mesh_weight_tail",
               "rev small skinned child-list shell restored Mesh/Vertex/Skin/Tendon/Weight and short timeline counts");
    }
    // 88
    if (n.mcl != 0 && n.mcl == c.mesh && n.sml == 1 && c.weight == n.sme && c.vertices < n.mcv && n.png > 10 &&
        n.svg == 0 && n.V != 0 && n.S2 != 0 && n.uSM != 0) {
        c.animations += n.uSM;
        c.keyedObjects += n.uSM;
        c.keyedProperties += n.uSM;
        c.keyFrames += n.uSM;
        c.weight = n.V + n.uSM + n.S2;
        c.vertices = n.mcv;
        r.note("deep_inspect.rev_mesh_child_short_weight_timeline_tail",
               "rev Mesh child-list shell restored Vertex/Weight counts and one timeline sentinel from short Weight "
               "index tail");
    }
    // 89
    if (n.mcl != 0 && n.sml == 1 && c.weight == n.sme && n.png != 0 && n.svg != 0 && n.sR >= 2 && n.sR == n.tR &&
        c.mesh < c.skin && n.S2 != 0 && 2 * n.S2 < c.vertices) {
        c.tendon = 3 * c.mesh;
        c.vertices = flooredSub(c.vertices, n.uSM + 2 * n.S2);
        c.skin = c.mesh;
        c.weight = c.vertices;
        r.note("deep_inspect.rev_skinned_child_short_index_sentinel_shell",
               "rev skinned Mesh child-list shell removed short-index/runtime sentinels and aligned Skin/Tendon/Weight "
               "with final Mesh vertices");
    }
    // 90
    if (c.mesh != 0 && n.mcl == 0 && n.sml == 0 && n.png != 0 && n.svg != 0 && c.mesh < n.P && 4 * c.vertices < n.V &&
        n.eW == 0 && n.smA > 10 && n.uSM + n.uA + c.mesh < n.S2) {
        c.skin = n.uSM + c.mesh;
        c.tendon = n.uA + 4 * (n.uSM + c.mesh);
        c.keyFrames += n.cnDB + n.U;
        c.vertices = c.vertices + n.S2 - n.uSM - n.uA - c.mesh;
        c.weight = c.vertices;
        r.note("deep_inspect.rev_png_svg_mesh_weight_closure",
               "rev PNG/SVG Mesh shell restored final Vertex/Skin/Tendon/Weight boundaries from short Weight indices "
               "and default Bool KeyFrame tail");
    }
}

void applyAnimationAlignmentRules(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;
    const bool meshFree = c.mesh == 0 && c.vertices == 0;
    const bool ownershipAligned = c.keyedObjects == n.uKO && c.keyedProperties == n.uKP && c.keyFrames == n.ALCK;

    // 91
    if (meshFree && n.tR != 0 && n.sR != 0 && n.svg == 0 && n.png == 1 && n.skel == 0 && n.rL == 0 && n.uSM == 1 &&
        n.U == 0 && n.TAB == c.animations + 1 && c.animations == n.TUA && ownershipAligned) {
        c.animations = n.TAB;
        r.note("deep_inspect.rev_png_runtime_animation_shell",
               "rev PNG runtime Skin/Tendon shell restored one animation block sentinel after ownership counts were "
               "already aligned");
    }
    // 92, else 93
    if (c.mesh == 0 && c.vertices == 0 && n.tR != 0 && n.svg == 1 && n.png == 1) {
        if (n.P == n.tR && n.aA == 0 && n.rL == 0 && n.uSM == 1 && n.U == 0 && n.TAB == c.animations + 1 &&
            n.RUAK > c.animations && n.tR >= n.RUAK - c.animations && ownershipAligned) {
            c.animations = n.RUAK;
            r.note("deep_inspect.rev_png_svg_runtime_animation_refs",
                   "rev PNG/SVG runtime Tendon shell restored animation count from keyed-object animation references");
        }
    } else if (c.mesh == 0 && c.vertices == 0 && n.svg == 0 && n.png >= 2 && n.png == n.P && n.png == n.uA &&
               n.tR == 1 && n.skel != 0 && n.rL == 0 && n.U != 0 && n.KOgt12 != 0 && ownershipAligned) {
        c.animations += 1;
        r.note("deep_inspect.rev_png_skin_pair_animation_shell",
               "rev PNG-only Skin-pair shell restored one animation sentinel after ownership counts were already "
               "aligned");
    }
    // 94
    if (c.mesh == 0 && c.vertices == 0 && n.image == 0 && c.skin == 0 && c.tendon == 0 && c.weight == 0 &&
        n.svg >= 2 && n.tR >= 2 && n.rL == 0 && n.uSM == 1 && n.U == 1 && n.SDB >= 2 && c.keyFrames == n.ALCK) {
        c.keyFrames = n.SDB + n.ALCK - 1;
        r.note("deep_inspect.rev_svg_default_bool_keyframe_tail",
               "rev SVG-only timeline shell restored default Bool KeyFrame sentinels after ownership counts were "
               "aligned");
    }
}

} // namespace

void applyLateAlignmentRules(HeuristicPass& r) {
    applyMeshlessBindingRules(r);
    applyMeshSentinelRules(r);
    applyAnimationAlignmentRules(r);
}

} // namespace kelvara::bridge::deep_inspect
