#include "deep_inspect/deep_inspect_heuristic_steps.hpp"

// Single-Skin reshaping and Mesh child-list closures.
namespace kelvara::bridge::deep_inspect {

void applySingleSkinReshaping(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;
    const bool e0 = n.eW == 0 && n.sml == 0;

    // 28
    if (n.tR != 0 && n.sR == 1 && e0 && c.skin == 1 && c.weight == 1 && 2 * n.tR < c.tendon && c.tendon % 2 == 0 &&
        n.I > n.tR) {
        c.skin = (c.tendon - 2 * n.tR) / 2;
        c.weight = n.I - n.tR;
    }
    // 29, else 30
    if (n.sR >= 2 && e0 && n.tR >= 2 && n.tR % 2 == 0 && c.skin == 1 && c.weight == 1 && n.S == n.V + 1 && n.I >= 2) {
        c.skin = n.V + n.sR + n.tR + n.tR / 2;
        c.weight = n.I;
    } else if (n.sR >= 2 && e0 && n.tR >= 2 && c.skin == 1 && c.weight == 1 && n.S2 >= 2 && n.V < n.I &&
               n.V + 1 != n.S) {
        c.skin = n.S2;
        c.weight = n.I - n.V;
    }
    // 31
    if (n.tR == 0 && n.sR == 1 && e0 && c.skin == 1 && c.weight == 1 && c.tendon != 0 && c.tendon % 2 == 0 &&
        n.V <= 6 && n.I >= 2) {
        c.skin = c.tendon / 2 + 1;
        c.weight = n.I;
    }
    // 32
    if (n.sR == 0 && e0 && n.tR == 0 && c.weight == 0 && c.skin >= 5 && c.tendon >= 10 && n.V == 0 && n.I == n.S &&
        n.I == n.S2 + 2) {
        c.skin += 1;
        c.weight = 2 * c.tendon + 2;
    }
    // 33, with 34 and 36 only when its gate fails
    const bool gate33 =
        n.sR == 0 && e0 && n.mcl == 0 && n.tR == 0 && c.weight == 0 && c.mesh != 0 && c.skin != 0 && n.xyuv != 0;
    if (gate33 && n.V != 0 && n.xy > 4 * n.xyuv) {
        c.vertices = c.mesh + n.xyuv - 1;
        c.weight = c.mesh + n.V + c.skin;
    }
    // 34
    if (!gate33 && n.sR == 0 && e0 && n.tR == 1 && c.weight == 0 && n.S >= n.S2 && n.S - n.S2 == 2 && n.S2 < n.I &&
        n.I - n.S2 + 1 <= c.skin + 2) {
        c.weight = n.I - n.S2 + 1;
        c.tendon += 3;
    }
    // 35
    if (n.sR >= 2 && e0 && n.tR >= 2 && c.weight == 1 && n.V == n.S2 && c.skin < n.S && n.I > n.sR) {
        c.tendon = c.tendon + n.S - n.V;
        c.skin = n.S;
        c.weight = n.I - n.sR;
    }
    // 36
    if (!gate33 && n.sR == 0 && e0 && n.tR == 1 && c.weight == 0 && n.S2 < n.S && n.S + c.skin - n.S2 < c.tendon &&
        n.S + c.skin - n.S2 >= n.S2 + 3) {
        c.skin = n.S + c.skin - n.S2;
        c.tendon += 3;
        c.weight = n.S2 + 3;
    }
    // 37
    if (n.tR == 0 && n.sR == 1 && e0 && c.weight == 0 && c.skin == 0 && c.tendon != 0 && n.S2 < n.S && n.V < n.I) {
        const std::uint64_t tendonBefore = c.tendon;
        c.tendon = tendonBefore + 3;
        c.weight = tendonBefore + 3;
        c.skin = n.S - n.S2;
    }
    // 38
    if (n.eW != 0 && n.sml == 0 && n.sR != 0 && n.tR >= 2 && c.weight == 1 && n.eW == n.V + 1 && n.sR < n.S) {
        c.tendon += n.tR;
        c.skin = c.skin + n.eW + n.tR;
        c.weight = n.S - n.sR;
    }
    // 39
    if (n.eW != 0 && n.sml == 0 && n.sR != 0 && n.tR != 0 && c.weight == 1 && n.eW >= 32 && c.skin == n.eW + 1 &&
        n.S2 != 0) {
        c.tendon = c.tendon + n.tR + 1;
        c.skin = c.skin + n.eW / 2;
        c.weight = n.tR + n.sR + n.eW + n.eW / 2 + n.S2 + 2;
    }
    // 40
    if (n.tR >= 2 && n.sR == 1 && e0 && c.weight == 1 && c.skin == n.S2 && n.V < n.I && n.V < n.S) {
        c.tendon += 3;
        c.skin = n.S2 + 2 * n.tR + 1;
        c.weight = n.I - n.V + 3;
    }
    // 41
    if (n.tR == 0 && n.sR >= 2 && e0 && c.weight == 0 && c.skin == 0 && c.tendon != 0 && n.V < n.I && n.S2 < n.S) {
        c.skin = 3 * n.sR;
        c.tendon += 3;
        c.weight = n.I + 4 * n.sR;
    }
    // 42
    if (n.sR == 0 && e0 && n.mcl != 0 && n.tR == 1 && c.weight == 0 && c.mesh != 0 && c.skin >= 2 && n.I != 0) {
        c.vertices += c.mesh;
        c.skin = 1;
        c.weight = n.I + c.mesh;
    }
    // 43
    if (n.tR == 0 && n.sR >= 2 && e0 && c.weight == 1 && c.skin == 1 && n.sR < n.S2) {
        const std::uint64_t tendonBefore = c.tendon;
        c.weight = tendonBefore;
        c.tendon = tendonBefore + n.sR;
        c.skin = n.sR + n.S2;
    }
    // 44
    if (n.tR != 0 && n.sR != 0 && e0 && c.weight == 1 && n.V == n.sR && n.sR < c.skin && n.tR < c.tendon) {
        c.tendon = c.tendon + n.sR - 1;
        c.skin = c.skin + n.tR + n.sR - 1;
        c.weight = 2 * n.sR + n.tR - 1;
    }
    // 45
    if (n.sR == 0 && e0 && n.tR == 0 && c.weight == 0 && c.skin >= 2 && n.S2 + 2 < n.S && c.tendon / 2 < n.V &&
        n.S - n.S2 - 2 < 3) {
        const std::uint64_t extra = n.S - n.S2 - 2;
        c.weight = extra;
        c.skin += extra;
    }
}

void applyMeshChildListClosures(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;
    const bool e0 = n.eW == 0 && n.sml == 0;

    // 52
    if (n.sR == 0 && e0 && n.mcl == 0 && n.tR > 3 && c.weight == 0 && n.S < c.vertices && n.S2 < n.S && n.aA == 0 &&
        n.smA != 0 && n.skel >= 100) {
        c.vertices = n.S - n.S2 - 1;
        c.skin = 5 * n.tR;
        c.tendon = 20 * n.tR;
        c.weight = n.S + 1;
    }
    // 53
    if (n.tR != 0 && n.sml != 0 && n.sR != 0 && n.wvo != 0 && n.dW != 0 && n.sme != 0 && n.sme % 4 == 0 &&
        n.V != 0) {
        const std::uint64_t base = c.mesh + n.sml;
        c.weight = base + n.V;
        c.vertices = base + n.V - 1;
        // Floored: fewer Tendons than list entries / 4 would wrap.
        c.tendon = flooredSub(c.tendon, n.sme / 4);
        c.skin = base - 1;
    }
    // 54
    if (n.mcl != 0 && n.mcv != 0 && n.sR == 0 && e0 && n.mcv == n.mce && n.tR == 0 && c.weight == 0 && c.mesh != 0 &&
        c.skin == c.mesh && n.rL >= 2 && c.mesh + n.mcv < n.S && n.S < c.vertices) {
        c.weight = n.S - n.mcv - 1;
        c.vertices = n.S - n.mcv - 1;
        r.note("deep_inspect.rev_mesh_child_short_index_weights",
               "rev Mesh child-list shell inferred Vertex/Weight records from decoded short Weight indices after "
               "child-list sentinels");
    }
    // 55
    if (n.sR == 0 && e0 && n.mcl != 0 && n.tR == 0 && c.weight == 0 && 10 * n.S < c.vertices && n.I != 0 &&
        n.V != 0 && n.S2 != 0) {
        c.weight = n.I + n.V + 2 * n.S2;
        c.vertices = c.weight;
        c.mesh += 3;
        c.skin = c.mesh;
    }
    // 56
    if (n.sR == 0 && e0 && n.mcl != 0 && n.tR >= 2 && n.mcv != 0 && c.weight == 0 && n.rL == 1 && n.uA == 1 &&
        n.S2 != 0) {
        const std::uint64_t meshBefore = c.mesh;
        // Floored: the closure count can be smaller than the runtime Tendons.
        c.tendon = flooredSub(c.tendon, 3 * n.tR + 1);
        c.vertices = n.S2 + n.mcv + 10 * n.tR;
        c.skin = meshBefore;
        c.mesh = meshBefore + 1;
        c.weight = flooredSub(c.vertices, c.mesh);
    }
    // 57
    if (n.mcl == c.mesh && n.mcv != 0 && n.sR == 0 && e0 && n.mcv == n.mce && n.tR == 0 && c.weight == 0 &&
        c.skin != 0 && c.tendon != 0 && n.mcv < c.vertices && n.V == n.I && 2 * c.vertices < n.V) {
        c.vertices = n.mcv;
        c.weight = n.mcv;
    }
}

} // namespace kelvara::bridge::deep_inspect
