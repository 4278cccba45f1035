#include "deep_inspect/deep_inspect_heuristic_steps.hpp"

// Single-Skin reshaping and Mesh child-list closures.
namespace kelvara::bridge::deep_inspect {

void applySingleSkinReshaping(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;
    const bool e0 = n.explicitWeight == 0 && n.skinnedMeshChildLists == 0;

    // 28
    if (n.runtimeTendons != 0 && n.runtimeSkins == 1 && e0 && c.skin == 1 && c.weight == 1 &&
        2 * n.runtimeTendons < c.tendon && c.tendon % 2 == 0 && n.decodedWeightIndexFields > n.runtimeTendons) {
        c.skin = (c.tendon - 2 * n.runtimeTendons) / 2;
        c.weight = n.decodedWeightIndexFields - n.runtimeTendons;
    }
    // 29, else 30
    if (n.runtimeSkins >= 2 && e0 && n.runtimeTendons >= 2 && n.runtimeTendons % 2 == 0 && c.skin == 1 &&
        c.weight == 1 && n.decodedShortWeightIndexFields == n.decodedWeightValueFields + 1 &&
        n.decodedWeightIndexFields >= 2) {
        c.skin = n.decodedWeightValueFields + n.runtimeSkins + n.runtimeTendons + n.runtimeTendons / 2;
        c.weight = n.decodedWeightIndexFields;
    } else if (n.runtimeSkins >= 2 && e0 && n.runtimeTendons >= 2 && c.skin == 1 && c.weight == 1 &&
               n.decodedShortWeightIndexTwoFields >= 2 && n.decodedWeightValueFields < n.decodedWeightIndexFields &&
               n.decodedWeightValueFields + 1 != n.decodedShortWeightIndexFields) {
        c.skin = n.decodedShortWeightIndexTwoFields;
        c.weight = n.decodedWeightIndexFields - n.decodedWeightValueFields;
    }
    // 31
    if (n.runtimeTendons == 0 && n.runtimeSkins == 1 && e0 && c.skin == 1 && c.weight == 1 && c.tendon != 0 &&
        c.tendon % 2 == 0 && n.decodedWeightValueFields <= 6 && n.decodedWeightIndexFields >= 2) {
        c.skin = c.tendon / 2 + 1;
        c.weight = n.decodedWeightIndexFields;
    }
    // 32
    if (n.runtimeSkins == 0 && e0 && n.runtimeTendons == 0 && c.weight == 0 && c.skin >= 5 && c.tendon >= 10 &&
        n.decodedWeightValueFields == 0 && n.decodedWeightIndexFields == n.decodedShortWeightIndexFields &&
        n.decodedWeightIndexFields == n.decodedShortWeightIndexTwoFields + 2) {
        c.skin += 1;
        c.weight = 2 * c.tendon + 2;
    }
    // 33, with 34 and 36 only when its gate fails
    const bool gate33 = n.runtimeSkins == 0 && e0 && n.meshChildLists == 0 && n.runtimeTendons == 0 && c.weight == 0 &&
                        c.mesh != 0 && c.skin != 0 && n.rawVertexXyUvClusters != 0;
    if (gate33 && n.decodedWeightValueFields != 0 && n.rawVertexXyClusters > 4 * n.rawVertexXyUvClusters) {
        c.vertices = c.mesh + n.rawVertexXyUvClusters - 1;
        c.weight = c.mesh + n.decodedWeightValueFields + c.skin;
    }
    // 34
    if (!gate33 && n.runtimeSkins == 0 && e0 && n.runtimeTendons == 1 && c.weight == 0 &&
        n.decodedShortWeightIndexFields >= n.decodedShortWeightIndexTwoFields &&
        n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields == 2 &&
        n.decodedShortWeightIndexTwoFields < n.decodedWeightIndexFields &&
        n.decodedWeightIndexFields - n.decodedShortWeightIndexTwoFields + 1 <= c.skin + 2) {
        c.weight = n.decodedWeightIndexFields - n.decodedShortWeightIndexTwoFields + 1;
        c.tendon += 3;
    }
    // 35
    if (n.runtimeSkins >= 2 && e0 && n.runtimeTendons >= 2 && c.weight == 1 &&
        n.decodedWeightValueFields == n.decodedShortWeightIndexTwoFields && c.skin < n.decodedShortWeightIndexFields &&
        n.decodedWeightIndexFields > n.runtimeSkins) {
        c.tendon = c.tendon + n.decodedShortWeightIndexFields - n.decodedWeightValueFields;
        c.skin = n.decodedShortWeightIndexFields;
        c.weight = n.decodedWeightIndexFields - n.runtimeSkins;
    }
    // 36
    if (!gate33 && n.runtimeSkins == 0 && e0 && n.runtimeTendons == 1 && c.weight == 0 &&
        n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields &&
        n.decodedShortWeightIndexFields + c.skin - n.decodedShortWeightIndexTwoFields < c.tendon &&
        n.decodedShortWeightIndexFields + c.skin - n.decodedShortWeightIndexTwoFields >=
            n.decodedShortWeightIndexTwoFields + 3) {
        c.skin = n.decodedShortWeightIndexFields + c.skin - n.decodedShortWeightIndexTwoFields;
        c.tendon += 3;
        c.weight = n.decodedShortWeightIndexTwoFields + 3;
    }
    // 37
    if (n.runtimeTendons == 0 && n.runtimeSkins == 1 && e0 && c.weight == 0 && c.skin == 0 && c.tendon != 0 &&
        n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields &&
        n.decodedWeightValueFields < n.decodedWeightIndexFields) {
        const std::uint64_t tendonBefore = c.tendon;
        c.tendon = tendonBefore + 3;
        c.weight = tendonBefore + 3;
        c.skin = n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields;
    }
    // 38
    if (n.explicitWeight != 0 && n.skinnedMeshChildLists == 0 && n.runtimeSkins != 0 && n.runtimeTendons >= 2 &&
        c.weight == 1 && n.explicitWeight == n.decodedWeightValueFields + 1 &&
        n.runtimeSkins < n.decodedShortWeightIndexFields) {
        c.tendon += n.runtimeTendons;
        c.skin = c.skin + n.explicitWeight + n.runtimeTendons;
        c.weight = n.decodedShortWeightIndexFields - n.runtimeSkins;
    }
    // 39
    if (n.explicitWeight != 0 && n.skinnedMeshChildLists == 0 && n.runtimeSkins != 0 && n.runtimeTendons != 0 &&
        c.weight == 1 && n.explicitWeight >= 32 && c.skin == n.explicitWeight + 1 &&
        n.decodedShortWeightIndexTwoFields != 0) {
        c.tendon = c.tendon + n.runtimeTendons + 1;
        c.skin = c.skin + n.explicitWeight / 2;
        c.weight = n.runtimeTendons + n.runtimeSkins + n.explicitWeight + n.explicitWeight / 2 +
                   n.decodedShortWeightIndexTwoFields + 2;
    }
    // 40
    if (n.runtimeTendons >= 2 && n.runtimeSkins == 1 && e0 && c.weight == 1 &&
        c.skin == n.decodedShortWeightIndexTwoFields && n.decodedWeightValueFields < n.decodedWeightIndexFields &&
        n.decodedWeightValueFields < n.decodedShortWeightIndexFields) {
        c.tendon += 3;
        c.skin = n.decodedShortWeightIndexTwoFields + 2 * n.runtimeTendons + 1;
        c.weight = n.decodedWeightIndexFields - n.decodedWeightValueFields + 3;
    }
    // 41
    if (n.runtimeTendons == 0 && n.runtimeSkins >= 2 && e0 && c.weight == 0 && c.skin == 0 && c.tendon != 0 &&
        n.decodedWeightValueFields < n.decodedWeightIndexFields &&
        n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields) {
        c.skin = 3 * n.runtimeSkins;
        c.tendon += 3;
        c.weight = n.decodedWeightIndexFields + 4 * n.runtimeSkins;
    }
    // 42
    if (n.runtimeSkins == 0 && e0 && n.meshChildLists != 0 && n.runtimeTendons == 1 && c.weight == 0 && c.mesh != 0 &&
        c.skin >= 2 && n.decodedWeightIndexFields != 0) {
        c.vertices += c.mesh;
        c.skin = 1;
        c.weight = n.decodedWeightIndexFields + c.mesh;
    }
    // 43
    if (n.runtimeTendons == 0 && n.runtimeSkins >= 2 && e0 && c.weight == 1 && c.skin == 1 &&
        n.runtimeSkins < n.decodedShortWeightIndexTwoFields) {
        const std::uint64_t tendonBefore = c.tendon;
        c.weight = tendonBefore;
        c.tendon = tendonBefore + n.runtimeSkins;
        c.skin = n.runtimeSkins + n.decodedShortWeightIndexTwoFields;
    }
    // 44
    if (n.runtimeTendons != 0 && n.runtimeSkins != 0 && e0 && c.weight == 1 &&
        n.decodedWeightValueFields == n.runtimeSkins && n.runtimeSkins < c.skin && n.runtimeTendons < c.tendon) {
        c.tendon = c.tendon + n.runtimeSkins - 1;
        c.skin = c.skin + n.runtimeTendons + n.runtimeSkins - 1;
        c.weight = 2 * n.runtimeSkins + n.runtimeTendons - 1;
    }
    // 45
    if (n.runtimeSkins == 0 && e0 && n.runtimeTendons == 0 && c.weight == 0 && c.skin >= 2 &&
        n.decodedShortWeightIndexTwoFields + 2 < n.decodedShortWeightIndexFields &&
        c.tendon / 2 < n.decodedWeightValueFields &&
        n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields - 2 < 3) {
        const std::uint64_t extra = n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields - 2;
        c.weight = extra;
        c.skin += extra;
    }
}

void applyMeshChildListClosures(HeuristicPass& r) {
    const HeuristicInputs& n = r.n;
    Counters& c = r.c;
    const bool e0 = n.explicitWeight == 0 && n.skinnedMeshChildLists == 0;

    // 52
    if (n.runtimeSkins == 0 && e0 && n.meshChildLists == 0 && n.runtimeTendons > 3 && c.weight == 0 &&
        n.decodedShortWeightIndexFields < c.vertices &&
        n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields && n.animationNameAnchors == 0 &&
        n.stateMachineNameAnchors != 0 && n.skeletonNameAnchors >= 100) {
        c.vertices = n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields - 1;
        c.skin = 5 * n.runtimeTendons;
        c.tendon = 20 * n.runtimeTendons;
        c.weight = n.decodedShortWeightIndexFields + 1;
    }
    // 53
    if (n.runtimeTendons != 0 && n.skinnedMeshChildLists != 0 && n.runtimeSkins != 0 && n.weightVertexOwners != 0 &&
        n.defaultOnlyWeight != 0 && n.skinnedMeshChildListEntryIds != 0 && n.skinnedMeshChildListEntryIds % 4 == 0 &&
        n.decodedWeightValueFields != 0) {
        const std::uint64_t base = c.mesh + n.skinnedMeshChildLists;
        c.weight = base + n.decodedWeightValueFields;
        c.vertices = base + n.decodedWeightValueFields - 1;
        // Floored: fewer Tendons than list entries / 4 would wrap.
        c.tendon = flooredSub(c.tendon, n.skinnedMeshChildListEntryIds / 4);
        c.skin = base - 1;
    }
    // 54
    if (n.meshChildLists != 0 && n.meshChildListVertices != 0 && n.runtimeSkins == 0 && e0 &&
        n.meshChildListVertices == n.meshChildListEntryIds && n.runtimeTendons == 0 && c.weight == 0 && c.mesh != 0 &&
        c.skin == c.mesh && n.rawLinearAnimationBlocks >= 2 &&
        c.mesh + n.meshChildListVertices < n.decodedShortWeightIndexFields &&
        n.decodedShortWeightIndexFields < c.vertices) {
        c.weight = n.decodedShortWeightIndexFields - n.meshChildListVertices - 1;
        c.vertices = n.decodedShortWeightIndexFields - n.meshChildListVertices - 1;
        r.note("deep_inspect.rev_mesh_child_short_index_weights",
               "rev Mesh child-list shell inferred Vertex/Weight records from decoded short Weight indices after "
               "child-list sentinels");
    }
    // 55
    if (n.runtimeSkins == 0 && e0 && n.meshChildLists != 0 && n.runtimeTendons == 0 && c.weight == 0 &&
        10 * n.decodedShortWeightIndexFields < c.vertices && n.decodedWeightIndexFields != 0 &&
        n.decodedWeightValueFields != 0 && n.decodedShortWeightIndexTwoFields != 0) {
        c.weight = n.decodedWeightIndexFields + n.decodedWeightValueFields + 2 * n.decodedShortWeightIndexTwoFields;
        c.vertices = c.weight;
        c.mesh += 3;
        c.skin = c.mesh;
    }
    // 56
    if (n.runtimeSkins == 0 && e0 && n.meshChildLists != 0 && n.runtimeTendons >= 2 && n.meshChildListVertices != 0 &&
        c.weight == 0 && n.rawLinearAnimationBlocks == 1 && n.uniqueAnimationNames == 1 &&
        n.decodedShortWeightIndexTwoFields != 0) {
        const std::uint64_t meshBefore = c.mesh;
        // Floored: the closure count can be smaller than the runtime Tendons.
        c.tendon = flooredSub(c.tendon, 3 * n.runtimeTendons + 1);
        c.vertices = n.decodedShortWeightIndexTwoFields + n.meshChildListVertices + 10 * n.runtimeTendons;
        c.skin = meshBefore;
        c.mesh = meshBefore + 1;
        c.weight = flooredSub(c.vertices, c.mesh);
    }
    // 57
    if (n.meshChildLists == c.mesh && n.meshChildListVertices != 0 && n.runtimeSkins == 0 && e0 &&
        n.meshChildListVertices == n.meshChildListEntryIds && n.runtimeTendons == 0 && c.weight == 0 && c.skin != 0 &&
        c.tendon != 0 && n.meshChildListVertices < c.vertices &&
        n.decodedWeightValueFields == n.decodedWeightIndexFields && 2 * c.vertices < n.decodedWeightValueFields) {
        c.vertices = n.meshChildListVertices;
        c.weight = n.meshChildListVertices;
    }
}

} // namespace kelvara::bridge::deep_inspect
