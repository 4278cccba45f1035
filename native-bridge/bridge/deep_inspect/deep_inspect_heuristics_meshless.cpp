#include "deep_inspect/deep_inspect_heuristic_steps.hpp"

#include <algorithm>

// Skin, Tendon and Weight closures of meshless and resource-free shells.
namespace kelvara::bridge::deep_inspect {

void applyMeshlessClosures(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;

    // 1
    if (n.mcl != 0 && n.mcl == c.mesh && n.mcv != 0 && n.blocks == 0 && n.image == 0 && n.svg == 0) {
        c.vertices = n.mcv;
        r.note("deep_inspect.rev_resource_free_mesh_child_vertices",
               "rev resource-free mesh object used Mesh child-list vertices as the authoritative Vertex boundary");
    }
    r.meshless = c.mesh == 0 && c.vertices == 0;
    const bool meshless = r.meshless;

    // 2, 3
    if (meshless && n.sml == 0 && c.weight == 0 && n.eW == 0 && c.skin <= 1 && n.P > c.skin && n.S2 == n.P) {
        c.skin = n.P;
        r.step2Applied = true;
        r.note("deep_inspect.rev_meshless_short_index_skin_pairs",
               "rev meshless shell promoted Skin translation-pair clusters because the short Weight index two-field "
               "count matches the Skin candidate boundary");
        if (c.tendon == 2 * n.P && n.V >= n.P && n.I > n.V) {
            if (n.V == n.P && n.png == 0 && n.image == 0 && n.svg != 0 && n.S == n.P && n.S2 == n.P &&
                n.I == c.tendon) {
                c.weight = c.tendon + 3 * n.P;
            } else {
                c.weight = n.I - n.V;
                if (n.image != 0 && n.png != 0 && n.svg != 0 && n.S2 == n.P && n.tR == n.P)
                    c.weight = std::max(n.I - n.V, n.image + n.svg);
            }
            r.note("deep_inspect.rev_meshless_short_index_weight_balance",
                   "rev meshless shell inferred Weight boundaries from decoded Weight index/value field balance "
                   "after Skin translation-pair closure");
        }
    }

    // 4, 5
    if (n.sml == 0 && (n.sR != 0 || n.tR != 0) && !r.step2Applied && c.skin >= 2 && c.tendon >= 3) {
        c.skin -= 2;
        c.tendon -= 3;
    }
    if (n.sml == 0 && n.sR == 0 && n.tR != 0 && !r.step2Applied && c.skin != 0 && c.tendon != 0 && c.weight == 0)
        c.skin += n.tR + 1;

    // 6, 7
    if (meshless && n.sR == 0 && n.tR == 0 && n.rL == 0 && n.wR == 0 && n.uSM == 1 && n.image == 1 && n.svg != 0 &&
        n.skel != 0 && c.skin < n.P && n.P < c.tendon) {
        c.skin = n.P;
        r.note("deep_inspect.rev_svg_skin_translation_pairs",
               "rev SVG/image hybrid skin shell used Skin translation-pair clusters as the authoritative Skin boundary");
        if (c.weight == 0 && n.I > n.V + 1) {
            c.weight = n.I - n.V - 1;
            r.note("deep_inspect.rev_svg_skin_weight_bridge",
                   "rev SVG/image hybrid skin shell inferred Weight records from decoded Weight index/value field "
                   "balance");
        }
    }

    // 8, else 9
    if (n.wR == 0 && n.sR == 0 && n.tR == 0 && meshless && n.aA == 0 && n.smA == 1 && n.skel >= 65) {
        if (n.blocks == n.png && n.png >= 2 && n.image == n.png && n.svg == 0 && c.skin + n.png < n.P &&
            n.P < c.tendon && n.I >= 3 && n.I % 2 == 0) {
            c.skin = n.P - n.png;
            c.weight = n.I / 2 - 1;
            r.note("deep_inspect.rev_png_bone_skin_pairs",
                   "rev PNG-only bone shell promoted Skin translation-pair clusters after resource sentinels and "
                   "inferred Weight records from paired decoded Weight indices");
        }
    } else if (n.sR == 0 && n.tR == 0 && meshless && n.rL == 0 && n.skel <= 1 && n.png >= 2 && n.blocks == n.png &&
               n.svg == 0 && c.skin == n.P && n.S2 > c.skin && c.tendon > n.S2 && c.weight > c.tendon) {
        c.skin = n.S2;
        c.tendon = 4 * n.S2;
        c.weight = 4 * n.S2;
        r.note("deep_inspect.rev_png_short_index_skin_grid",
               "rev PNG-only meshless shell inferred Skin/Tendon/Weight boundaries from short Weight index grid");
    }

    // 10
    if (n.tR != 0 && n.sR == 0 && c.weight == 0 && meshless && n.rL == 0 && n.png >= 2 && n.blocks == n.png &&
        n.svg == 0 && n.P != 0 && n.P + n.tR == c.skin + 1 && c.tendon == n.P + 1 && n.S2 == n.P) {
        c.skin = n.P;
        c.tendon = 2 * n.P;
        c.weight = n.P;
        r.note("deep_inspect.rev_png_runtime_tendon_skin_pairs",
               "rev PNG-only meshless shell used Skin translation-pair clusters and runtime Tendon sentinels to infer "
               "Skin/Tendon/Weight boundaries");
    }
    // 11
    if (c.weight == 0 && meshless && n.blocks == 0 && n.sR == 1 && n.tR == 1 && n.rL == 0 && c.skin < n.P &&
        n.S2 == 1 && n.S > n.P) {
        c.skin = n.P;
        c.tendon += 3;
        c.weight = n.S;
        r.note("deep_inspect.rev_resource_free_runtime_skin_tendon_bridge",
               "rev resource-free meshless shell promoted Skin translation-pair clusters and decoded short Weight "
               "indices through runtime Skin/Tendon sentinels");
    }
    // 12
    if (meshless && n.blocks == 0 && c.weight == 0 && n.sR >= 2 && n.tR != 0 && n.rL == 0 && c.skin < n.P &&
        n.P < c.tendon && n.I > n.sR) {
        c.skin = n.P;
        c.tendon += n.sR;
        c.weight = n.I - n.sR;
        r.note("deep_inspect.rev_resource_free_runtime_skin_tendon_weights",
               "rev resource-free meshless shell promoted Skin translation-pair clusters and Weight indices through "
               "multi Skin/Tendon runtime sentinels");
    }
    // 13
    if (meshless && c.weight == 0 && n.blocks == 0 && n.sR >= 2 && n.tR == 0 && n.rL == 0 && n.skel == 0 &&
        c.skin < n.P && n.P < c.tendon) {
        const std::uint64_t tendonBefore = c.tendon;
        c.skin = n.P;
        c.weight = tendonBefore;
        c.tendon = tendonBefore + n.sR;
        r.note("deep_inspect.rev_resource_free_runtime_skin_weight_bridge",
               "rev resource-free meshless shell promoted Skin translation-pair clusters and inferred Weight records "
               "from Tendon closure count");
    }

    // 14 to 20, silent
    if (n.sml == 0 && n.sR == 0 && n.tR != 0 && c.weight == 0 && n.eW == 0 && c.skin != 0 && c.tendon == 4 * c.skin) {
        c.skin = c.tendon / 2;
        c.weight = c.tendon / 2 + n.tR;
    }
    if (n.sml == 0 && n.sR == 0 && n.tR == 0 && c.weight == 0 && c.skin == 1 && c.tendon >= 4 && c.tendon % 2 == 0 &&
        n.S >= 2 && n.S2 == n.S && n.S % (c.tendon / 2) == 0 && n.S / (c.tendon / 2) >= 2) {
        const std::uint64_t half = c.tendon / 2;
        c.skin = half;
        c.weight = n.S / half;
    }
    if (n.sml == 0 && n.sR == 0 && n.tR == 0 && n.eW == 0 && c.weight == 0 && c.skin == 1 && c.tendon >= 4 &&
        c.tendon % 2 == 0 && n.V >= 2 && c.tendon / 2 == n.S2 + 1) {
        c.skin = c.tendon / 2;
        c.weight = n.V - 1;
    }
    if (n.sml == 0 && n.sR == 0 && n.tR == 0 && n.eW >= 8 && n.eW == n.eWI && c.weight == 2 * n.eW &&
        c.weight == n.S && n.topSlot != 0 && n.topSlot + c.skin < c.tendon) {
        c.skin = n.topSlot + c.skin;
        c.weight = c.weight + c.tendon - 1;
    }
    if (n.sml == 0 && n.sR == 0 && n.tR == 0 && c.weight == 0 && n.eW != 0 && n.eWB != 0 && c.skin < n.topSlot &&
        n.eW + n.V == n.eWB + n.eWI) {
        c.skin = n.topSlot;
        c.weight = n.eW + n.V;
    }
    if (n.sml == 0 && n.sR == 0 && n.tR == 1 && c.weight == 0 && n.eW != 0 && n.eW < n.eWI && c.tendon >= 4 &&
        c.tendon % 2 == 1) {
        c.skin = (c.tendon - 3) / 2;
        c.weight = n.eW + n.eWI - 1;
    }
    bool step20Applied = false;
    if (n.sml == 0 && c.weight == 0 && n.wR != 0 && c.skin != 0 && c.tendon != 0 &&
        ((n.aA == 0 && n.rL == 0 && n.sR >= 1 && n.sR <= 2 * n.tR) || ((n.aA != 0 || n.rL != 0) && n.sR != 0))) {
        c.weight = 1;
        step20Applied = true;
    }

    // 21
    if (!step20Applied && c.mesh == 0 && c.vertices == 0 && c.weight == 0 && c.skin >= 2 && c.tendon == 2 * c.skin &&
        n.svg != 1) {
        c.weight = c.tendon;
        r.note("deep_inspect.rev_meshless_skin_pair_weight_closure",
               "rev meshless Skin/Tendon pair shell inferred Weight records from the 2:1 Tendon-to-Skin closure");
    }
    // 22
    if (c.mesh == 0 && c.vertices == 0 && c.weight == 0 && n.svg == 1 && c.skin >= 2 && c.skin == n.P &&
        c.tendon == 2 * c.skin && n.V == c.skin && n.I == c.tendon) {
        c.weight = c.skin + 2 * c.tendon;
        r.note("deep_inspect.rev_svg_meshless_skin_weight_closure",
               "rev SVG meshless Skin/Tendon shell inferred Weight records from matching Skin value fields and Tendon "
               "index fields");
    }
    // 23, else 24
    if (c.skin == 1 && n.tR == 0 && n.svg >= 2 && n.image == 1 && c.weight == 0 && meshless) {
        if (n.P >= 2 && n.S2 < n.P) {
            c.skin = n.P + 1;
            r.note("deep_inspect.rev_svg_multi_skin_shell",
                   "rev multi-SVG meshless shell promoted Skin count from translation-pair clusters plus the base Skin "
                   "shell");
        }
    } else if (n.svg == 0 && c.weight == 0 && meshless && n.P == n.image && n.P != 0 && n.tR == 1 && c.skin == 0 &&
               n.S2 == n.image) {
        c.skin = n.image;
        c.tendon = n.image + 2;
        r.note("deep_inspect.rev_png_runtime_tendon_shell",
               "rev PNG meshless shell used runtime Tendon sentinel plus Skin translation-pair clusters to close "
               "Skin/Tendon boundaries");
    }
    // 25
    if (n.svg == 1 && n.image == 1 && c.weight == 0 && meshless && c.skin >= 2 && c.tendon == 2 * c.skin &&
        n.tR == c.skin) {
        c.weight = n.tR - 1;
        r.note("deep_inspect.rev_svg_png_runtime_tendon_weight_bridge",
               "rev SVG/PNG meshless shell inferred a small Weight bridge from runtime Tendon sentinels");
    }
    // 26
    if (c.mesh == 0 && c.vertices == 0 && c.weight == 0 && c.skin == 1 && n.P != 0 && n.rL == 1 && n.uSM == 1 &&
        n.smA >= 33 && n.P < c.tendon) {
        c.skin = n.P + 1;
        c.weight = 1;
        r.note("deep_inspect.rev_meshless_state_machine_skin_pairs",
               "rev meshless state-machine-heavy skin shell promoted " + std::to_string(n.P) +
                   " Skin translation-pair clusters and one Weight bridge");
    }
    // 27
    if (c.weight == 0 && n.mcl != 0 && n.mcl == c.mesh && n.mcv > c.mesh && n.mcv == c.vertices && n.sR == 0 &&
        n.rL == 0 && n.blocks == 0 && n.image == 0 && n.svg == 0) {
        c.weight = c.vertices - c.mesh;
        r.note("deep_inspect.rev_resource_free_mesh_child_weights",
               "rev resource-free mesh object inferred Weight records from Mesh child-list vertex boundaries");
    }
}

} // namespace kelvara::bridge::deep_inspect
