/*
 * Supplies two ordered rule tables that rebuild Mesh, Vertex, Skin, Tendon and Weight counts from
 * decoded field counts and runtime records. The first mostly starts from placeholder-like counts,
 * such as one Skin with one Weight or no Skin at all, and chooses a formula by the number of
 * runtime Skins and Tendons. The second deals mainly with Mesh child lists and also rewrites
 * Vertices. Entries within a table share counters, so a rule that sets the Weight withdraws the
 * shell from later rules expecting zero or one. Two pass flags, set from the counts before they
 * change, also steer later entries.
 */
#include "deep_inspect/deep_inspect_count_rules.hpp"

// Single-Skin reshaping and Mesh child-list closures.
namespace kelvara::bridge::deep_inspect {

// Entries are told apart mainly by the runtime record counts, the current Skin count and whether
// Weight is zero or one. Several patterns overlap, so their order decides which formula wins. As
// in the meshless table, the strings name the inputs read and counters written, and the conditions
// bound unsigned subtractions beforehand.
std::vector<CountRule> singleSkinReshapingRules() {
    return {
        {"single_skin_tendon_pairs",
         "runtimeSkins runtimeTendons decodedWeightIndexFields skinnedMeshChildLists explicitWeight", "skin weight",
         "One Skin and one Weight bridge with more than two Tendons per runtime Tendon: the remaining Tendon pairs are "
         "Skins, the index fields past the runtime Tendons Weights.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Two Tendons are set aside for each runtime Tendon and the rest are paired into
             // Skins. The strict bound and the even count leave at least one whole pair. With 2
             // runtime Tendons, 12 Tendons and 9 index fields the result is 4 Skins and 7 Weights.
             if (n.runtimeTendons != 0 && n.runtimeSkins == 1 && noExplicitWeights(n) && c.skin == 1 && c.weight == 1 &&
                 2 * n.runtimeTendons < c.tendon && c.tendon % 2 == 0 &&
                 n.decodedWeightIndexFields > n.runtimeTendons) {
                 c.skin = (c.tendon - 2 * n.runtimeTendons) / 2;
                 c.weight = n.decodedWeightIndexFields - n.runtimeTendons;
             }
         }},
        {"even_runtime_tendon_skin_sum",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "skinnedMeshChildLists explicitWeight",
         "skin weight",
         "Several runtime Skins and an even count of runtime Tendons, one short index more than value fields: the "
         "Skins sum the value fields and runtime records.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The whole test is stored before the Skin and Weight counts it depends on are
             // replaced, and short_two_field_skins reads the stored result. An odd number of
             // runtime Tendons never qualifies.
             r.evenRuntimeTendonSkinsApplied = n.runtimeSkins >= 2 && noExplicitWeights(n) && n.runtimeTendons >= 2 &&
                                               n.runtimeTendons % 2 == 0 && c.skin == 1 && c.weight == 1 &&
                                               n.decodedShortWeightIndexFields == n.decodedWeightValueFields + 1 &&
                                               n.decodedWeightIndexFields >= 2;
             if (r.evenRuntimeTendonSkinsApplied) {
                 // With 5 value fields, 2 runtime Skins and 4 runtime Tendons the Skins are 5 + 2
                 // + 4 + 2 = 13, so a pair of runtime Tendons counts for three. Weight becomes at
                 // least two, which closes the later entries that expect a bridge of one.
                 c.skin = n.decodedWeightValueFields + n.runtimeSkins + n.runtimeTendons + n.runtimeTendons / 2;
                 c.weight = n.decodedWeightIndexFields;
             }
         }},
        {"short_two_field_skins",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin weight",
         "Several runtime Skins and Tendons behind one Skin and one Weight bridge: the short two-field indices count "
         "the Skins, the index/value balance the Weights.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Covers the shells whose short index count is not exactly one above the value
             // fields. If it is one above but the runtime Tendons are odd in number, neither this
             // entry nor the previous one applies.
             if (!r.evenRuntimeTendonSkinsApplied && n.runtimeSkins >= 2 && noExplicitWeights(n) &&
                 n.runtimeTendons >= 2 && c.skin == 1 && c.weight == 1 && n.decodedShortWeightIndexTwoFields >= 2 &&
                 n.decodedWeightValueFields < n.decodedWeightIndexFields &&
                 n.decodedWeightValueFields + 1 != n.decodedShortWeightIndexFields) {
                 // 6 two-field indices, 9 index fields and 4 value fields give 6 Skins and 5
                 // Weights. When the balance is just one, Weight stays at one and
                 // multi_runtime_short_index_skins can still match.
                 c.skin = n.decodedShortWeightIndexTwoFields;
                 c.weight = n.decodedWeightIndexFields - n.decodedWeightValueFields;
             }
         }},
        {"single_runtime_skin_tendon_halves",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields skinnedMeshChildLists "
         "explicitWeight",
         "skin weight",
         "One runtime Skin, no runtime Tendons, one Skin and one Weight bridge: Skins are half the Tendons plus one, "
         "Weights the index fields.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Complements single_skin_tendon_pairs, which needs runtime Tendons. The value fields
             // only limit the size of the shell, to six at most, and do not enter the result: 10
             // Tendons and 7 index fields give 6 Skins and 7 Weights.
             if (n.runtimeTendons == 0 && n.runtimeSkins == 1 && noExplicitWeights(n) && c.skin == 1 && c.weight == 1 &&
                 c.tendon != 0 && c.tendon % 2 == 0 && n.decodedWeightValueFields <= 6 &&
                 n.decodedWeightIndexFields >= 2) {
                 c.skin = c.tendon / 2 + 1;
                 c.weight = n.decodedWeightIndexFields;
             }
         }},
        {"index_only_skin_shell",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin weight",
         "Five or more Skins with no Weight value fields and index fields two above the two-field ones: one Skin more, "
         "Weights twice the Tendons plus two.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // All index fields must be short ones, and exactly two of them lack the second field.
             // With 5 Skins, 12 Tendons, 8 index fields and 6 two-field ones, the Skins become 6
             // and the Weights 2 * 12 + 2 = 26.
             if (n.runtimeSkins == 0 && noExplicitWeights(n) && n.runtimeTendons == 0 && c.weight == 0 && c.skin >= 5 &&
                 c.tendon >= 10 && n.decodedWeightValueFields == 0 &&
                 n.decodedWeightIndexFields == n.decodedShortWeightIndexFields &&
                 n.decodedWeightIndexFields == n.decodedShortWeightIndexTwoFields + 2) {
                 c.skin += 1;
                 c.weight = 2 * c.tendon + 2;
             }
         }},
        {"mesh_uv_cluster_vertices",
         "runtimeSkins runtimeTendons decodedWeightValueFields rawVertexXyClusters rawVertexXyUvClusters "
         "meshChildLists skinnedMeshChildLists explicitWeight",
         "vertices weight",
         "A Mesh whose xy clusters outnumber its xy-uv clusters four to one: the uv clusters bound the Vertices and "
         "Weights cover Mesh, values and Skins.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Describes a Mesh shell that has uv clusters but neither runtime records nor child
             // lists. The flag is set even if the cluster ratio below fails, and two of the
             // runtime Tendon entries further down consult it.
             r.meshUvShell = n.runtimeSkins == 0 && noExplicitWeights(n) && n.meshChildLists == 0 &&
                             n.runtimeTendons == 0 && c.weight == 0 && c.mesh != 0 && c.skin != 0 &&
                             n.rawVertexXyUvClusters != 0;
             // The ratio is strict: 5 uv clusters need at least 21 xy clusters, and 20 change
             // nothing.
             if (r.meshUvShell && n.decodedWeightValueFields != 0 &&
                 n.rawVertexXyClusters > 4 * n.rawVertexXyUvClusters) {
                 // Mesh and uv cluster counts are both nonzero here, so taking one off cannot
                 // wrap. 2 Meshes, 5 uv clusters, 8 value fields and 3 Skins give 6 Vertices and
                 // 13 Weights.
                 c.vertices = c.mesh + n.rawVertexXyUvClusters - 1;
                 c.weight = c.mesh + n.decodedWeightValueFields + c.skin;
             }
         }},
        {"single_runtime_tendon_short_index_weights",
         "runtimeSkins runtimeTendons decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "tendon weight",
         "One runtime Tendon with two more short index fields than two-field ones: Weights from the index tail, three "
         "Tendon sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The comparison of the two short counts comes first so that their difference cannot
             // wrap before it is compared with two. The last test caps the new Weight at two more
             // than the Skins.
             if (!r.meshUvShell && n.runtimeSkins == 0 && noExplicitWeights(n) && n.runtimeTendons == 1 &&
                 c.weight == 0 && n.decodedShortWeightIndexFields >= n.decodedShortWeightIndexTwoFields &&
                 n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields == 2 &&
                 n.decodedShortWeightIndexTwoFields < n.decodedWeightIndexFields &&
                 n.decodedWeightIndexFields - n.decodedShortWeightIndexTwoFields + 1 <= c.skin + 2) {
                 // With 9 index fields and 6 two-field ones the Weight is 4, which needs at least
                 // 2 Skins. Because Weight is now nonzero, single_runtime_tendon_short_index_skins
                 // cannot add its own three Tendons on top.
                 c.weight = n.decodedWeightIndexFields - n.decodedShortWeightIndexTwoFields + 1;
                 c.tendon += 3;
             }
         }},
        {"multi_runtime_short_index_skins",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "Several runtime Skins and Tendons with value fields equal to two-field indices: the short index fields are "
         "the Skins.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Can follow short_two_field_skins when that entry left a Weight of one. With 2
             // runtime Skins, 4 value fields, 4 two-field indices, 5 index and 7 short index
             // fields, it sets 4 Skins and 1 Weight. This entry then makes them 7 and 3, and adds
             // 3 Tendons.
             if (n.runtimeSkins >= 2 && noExplicitWeights(n) && n.runtimeTendons >= 2 && c.weight == 1 &&
                 n.decodedWeightValueFields == n.decodedShortWeightIndexTwoFields &&
                 c.skin < n.decodedShortWeightIndexFields && n.decodedWeightIndexFields > n.runtimeSkins) {
                 c.tendon = c.tendon + n.decodedShortWeightIndexFields - n.decodedWeightValueFields;
                 c.skin = n.decodedShortWeightIndexFields;
                 c.weight = n.decodedWeightIndexFields - n.runtimeSkins;
             }
         }},
        {"single_runtime_tendon_short_index_skins",
         "runtimeSkins runtimeTendons decodedShortWeightIndexFields decodedShortWeightIndexTwoFields "
         "skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "One runtime Tendon with spare short index fields below the Tendon count: the spare fields are Skins, three "
         "Tendon sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // The new Skin total must stay below the Tendons, tested before three are added, and
             // reach at least the two-field indices plus three. As that lower limit is also the
             // new Weight, the Weights never exceed the new Skins.
             if (!r.meshUvShell && n.runtimeSkins == 0 && noExplicitWeights(n) && n.runtimeTendons == 1 &&
                 c.weight == 0 && n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields &&
                 n.decodedShortWeightIndexFields + c.skin - n.decodedShortWeightIndexTwoFields < c.tendon &&
                 n.decodedShortWeightIndexFields + c.skin - n.decodedShortWeightIndexTwoFields >=
                     n.decodedShortWeightIndexTwoFields + 3) {
                 // With 7 short index fields, 3 two-field ones, 2 Skins and 10 Tendons the Skins
                 // become 7 + 2 - 3 = 6. The Tendons then rise to 13 and the Weight is 3 + 3 = 6.
                 c.skin = n.decodedShortWeightIndexFields + c.skin - n.decodedShortWeightIndexTwoFields;
                 c.tendon += 3;
                 c.weight = n.decodedShortWeightIndexTwoFields + 3;
             }
         }},
        {"single_runtime_skin_empty_skin_shell",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "One runtime Skin but no Skin counted: the spare short index fields are the Skins, Tendons and Weights three "
         "sentinels more.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Both the short index surplus and the index surplus over value fields must be
             // positive, although only the first enters the result. An existing Tendon count is
             // needed because Tendons and Weights are both built on it.
             if (n.runtimeTendons == 0 && n.runtimeSkins == 1 && noExplicitWeights(n) && c.weight == 0 && c.skin == 0 &&
                 c.tendon != 0 && n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields &&
                 n.decodedWeightValueFields < n.decodedWeightIndexFields) {
                 // The old count is held so that both sums start from the same number. 9 Tendons,
                 // 8 short index fields and 3 two-field ones give 12 Tendons, 12 Weights and 5
                 // Skins.
                 const std::uint64_t tendonBefore = c.tendon;
                 c.tendon = tendonBefore + 3;
                 c.weight = tendonBefore + 3;
                 c.skin = n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields;
             }
         }},
        {"explicit_weight_runtime_tendon_skins",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedShortWeightIndexFields skinnedMeshChildLists "
         "explicitWeight",
         "skin tendon weight",
         "Explicit Weights one above the value fields with several runtime Tendons: Skins and Tendons grow by the "
         "runtime Tendons.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Explicit Weights are required here, in contrast to the entries above that call
             // noExplicitWeights. The runtime Skins must be below the short index fields, since
             // their difference becomes the Weight count.
             if (n.explicitWeight != 0 && n.skinnedMeshChildLists == 0 && n.runtimeSkins != 0 &&
                 n.runtimeTendons >= 2 && c.weight == 1 && n.explicitWeight == n.decodedWeightValueFields + 1 &&
                 n.runtimeSkins < n.decodedShortWeightIndexFields) {
                 // With 2 runtime Tendons, 3 runtime Skins, 5 explicit Weights and 10 short index
                 // fields, 1 Skin and 8 Tendons become 8 Skins and 10 Tendons, with 10 - 3 = 7
                 // Weights.
                 c.tendon += n.runtimeTendons;
                 c.skin = c.skin + n.explicitWeight + n.runtimeTendons;
                 c.weight = n.decodedShortWeightIndexFields - n.runtimeSkins;
             }
         }},
        {"large_explicit_weight_shell",
         "runtimeSkins runtimeTendons decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "Thirty-two or more explicit Weights with one Skin per Weight plus one: half as many Skins again and Weights "
         "rebuilt from every sentinel.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The previous entry cannot lead into this one. It raises the Skins by the explicit
             // Weights and at least two runtime Tendons, which overshoots the exact total of
             // explicit Weights plus one demanded here.
             if (n.explicitWeight != 0 && n.skinnedMeshChildLists == 0 && n.runtimeSkins != 0 &&
                 n.runtimeTendons != 0 && c.weight == 1 && n.explicitWeight >= 32 && c.skin == n.explicitWeight + 1 &&
                 n.decodedShortWeightIndexTwoFields != 0) {
                 c.tendon = c.tendon + n.runtimeTendons + 1;
                 // The half is rounded down, and the same rounded half goes into the Weights. For
                 // 33 explicit Weights and 34 Skins it is 16, giving 50 Skins. With 2 runtime
                 // Tendons, 3 runtime Skins and 10 two-field indices the Weights are 2 + 3 + 33 +
                 // 16 + 10 + 2 = 66.
                 c.skin = c.skin + n.explicitWeight / 2;
                 c.weight = n.runtimeTendons + n.runtimeSkins + n.explicitWeight + n.explicitWeight / 2 +
                            n.decodedShortWeightIndexTwoFields + 2;
             }
         }},
        {"single_runtime_skin_short_two_field_skins",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "One runtime Skin, several runtime Tendons and Skins equal to the two-field indices: each runtime Tendon adds "
         "a Skin pair.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Unlike the pairing entry at the top of the table, this one does not need a single
             // Skin; the Skins must equal the two-field indices instead. The value fields must be
             // below both index counts, though the short count serves purely as a check.
             if (n.runtimeTendons >= 2 && n.runtimeSkins == 1 && noExplicitWeights(n) && c.weight == 1 &&
                 c.skin == n.decodedShortWeightIndexTwoFields &&
                 n.decodedWeightValueFields < n.decodedWeightIndexFields &&
                 n.decodedWeightValueFields < n.decodedShortWeightIndexFields) {
                 c.tendon += 3;
                 // 4 two-field indices and 3 runtime Tendons give 4 + 6 + 1 = 11 Skins. With 9
                 // index and 5 value fields the Weight is 4 + 3 = 7, and it is always at least
                 // four, so later entries that want one are closed.
                 c.skin = n.decodedShortWeightIndexTwoFields + 2 * n.runtimeTendons + 1;
                 c.weight = n.decodedWeightIndexFields - n.decodedWeightValueFields + 3;
             }
         }},
        {"multi_runtime_skin_empty_skin_shell",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "Several runtime Skins but no Skin counted: three Skins per runtime Skin, Weights the index fields plus four "
         "per runtime Skin.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The counterpart of single_runtime_skin_empty_skin_shell for two or more runtime
             // Skins. Both field comparisons act as gates only; the differences themselves are not
             // used.
             if (n.runtimeTendons == 0 && n.runtimeSkins >= 2 && noExplicitWeights(n) && c.weight == 0 && c.skin == 0 &&
                 c.tendon != 0 && n.decodedWeightValueFields < n.decodedWeightIndexFields &&
                 n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields) {
                 // For 2 runtime Skins, 7 index fields and 5 Tendons this yields 6 Skins, 8
                 // Tendons and 7 + 8 = 15 Weights.
                 c.skin = 3 * n.runtimeSkins;
                 c.tendon += 3;
                 c.weight = n.decodedWeightIndexFields + 4 * n.runtimeSkins;
             }
         }},
        {"mesh_child_single_runtime_tendon",
         "runtimeSkins runtimeTendons decodedWeightIndexFields meshChildLists skinnedMeshChildLists explicitWeight",
         "vertices skin weight",
         "Mesh child lists with one runtime Tendon and several Skins: one Skin, each Mesh adds a Vertex and a Weight.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Comes after the other two entries for one runtime Tendon, so it sees the shells
             // that neither has given a Weight. Moving it up would take shells away from them.
             if (n.runtimeSkins == 0 && noExplicitWeights(n) && n.meshChildLists != 0 && n.runtimeTendons == 1 &&
                 c.weight == 0 && c.mesh != 0 && c.skin >= 2 && n.decodedWeightIndexFields != 0) {
                 // 3 Meshes with 50 Vertices, 4 Skins and 20 index fields become 53 Vertices, 1
                 // Skin and 23 Weights. The previous Skin count is dropped, not folded into
                 // another counter.
                 c.vertices += c.mesh;
                 c.skin = 1;
                 c.weight = n.decodedWeightIndexFields + c.mesh;
             }
         }},
        {"multi_runtime_skin_two_field_weights",
         "runtimeSkins runtimeTendons decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "Several runtime Skins fewer than the two-field indices behind one Skin and one Weight bridge: the Tendons "
         "were the Weights.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The bridge of one and the single Skin are both replaced. An earlier entry that has
             // already rebuilt either count beyond one therefore keeps this one out.
             if (n.runtimeTendons == 0 && n.runtimeSkins >= 2 && noExplicitWeights(n) && c.weight == 1 && c.skin == 1 &&
                 n.runtimeSkins < n.decodedShortWeightIndexTwoFields) {
                 // Weight takes the Tendon count as it was before the runtime Skins were added.
                 // With 9 Tendons, 2 runtime Skins and 5 two-field indices the result is 9
                 // Weights, 11 Tendons and 7 Skins.
                 const std::uint64_t tendonBefore = c.tendon;
                 c.weight = tendonBefore;
                 c.tendon = tendonBefore + n.runtimeSkins;
                 c.skin = n.runtimeSkins + n.decodedShortWeightIndexTwoFields;
             }
         }},
        {"runtime_skin_value_field_bridge",
         "runtimeSkins runtimeTendons decodedWeightValueFields skinnedMeshChildLists explicitWeight",
         "skin tendon weight",
         "Value fields equal to the runtime Skins behind one Weight bridge: runtime records add Skins, Tendons and "
         "Weights.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The counted Skins and Tendons must each exceed their runtime records. No upper
             // limit is set on them, so this serves shells that earlier entries left with a Weight
             // of one.
             if (n.runtimeTendons != 0 && n.runtimeSkins != 0 && noExplicitWeights(n) && c.weight == 1 &&
                 n.decodedWeightValueFields == n.runtimeSkins && n.runtimeSkins < c.skin &&
                 n.runtimeTendons < c.tendon) {
                 // The runtime Skins are nonzero, so removing one is harmless, and a single
                 // runtime Skin leaves the Tendons unchanged. With 2 runtime Skins, 3 runtime
                 // Tendons, 4 Skins and 6 Tendons the new counts are 7 Tendons, 8 Skins and 6
                 // Weights.
                 c.tendon = c.tendon + n.runtimeSkins - 1;
                 c.skin = c.skin + n.runtimeTendons + n.runtimeSkins - 1;
                 c.weight = 2 * n.runtimeSkins + n.runtimeTendons - 1;
             }
         }},
        {"short_index_extra_skins",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields skinnedMeshChildLists explicitWeight",
         "skin weight",
         "Several Skins and up to two short index fields past the two-field ones and their pair: the extra fields are "
         "Weights and Skins.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The first comparison of the short counts ensures that the later subtraction stays
             // above zero, and the last one limits the surplus to two. With 4 two-field indices, 7
             // or 8 short index fields qualify, while 6 and 9 do not.
             if (n.runtimeSkins == 0 && noExplicitWeights(n) && n.runtimeTendons == 0 && c.weight == 0 && c.skin >= 2 &&
                 n.decodedShortWeightIndexTwoFields + 2 < n.decodedShortWeightIndexFields &&
                 c.tendon / 2 < n.decodedWeightValueFields &&
                 n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields - 2 < 3) {
                 // The same surplus is used twice, once as the whole Weight count and once as an
                 // addition to the Skins. A surplus of 2 turns 3 Skins into 5 with 2 Weights.
                 const std::uint64_t extra = n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields - 2;
                 c.weight = extra;
                 c.skin += extra;
             }
         }},
    };
}

// These entries rewrite the Vertices along with other counts. All but the skinned child-list entry
// require a Weight of zero, so once one of them has produced a nonzero Weight the later ones are
// out. The conditions often compare the old Vertex count, which must therefore be read before it
// is replaced.
std::vector<CountRule> meshChildListClosureRules() {
    return {
        {"skeleton_runtime_tendon_grid",
         "runtimeSkins runtimeTendons decodedShortWeightIndexFields decodedShortWeightIndexTwoFields meshChildLists "
         "skinnedMeshChildLists explicitWeight animationNameAnchors stateMachineNameAnchors skeletonNameAnchors",
         "vertices skin tendon weight",
         "A skeleton of a hundred or more anchors with more than three runtime Tendons: five Skins and twenty Tendons "
         "per runtime Tendon.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The short index fields have to be below the counted Vertices, so this entry always
             // lowers the Vertex count. They must also exceed the two-field ones, which keeps the
             // subtraction below from wrapping, though a surplus of one gives zero Vertices.
             if (n.runtimeSkins == 0 && noExplicitWeights(n) && n.meshChildLists == 0 && n.runtimeTendons > 3 &&
                 c.weight == 0 && n.decodedShortWeightIndexFields < c.vertices &&
                 n.decodedShortWeightIndexTwoFields < n.decodedShortWeightIndexFields && n.animationNameAnchors == 0 &&
                 n.stateMachineNameAnchors != 0 && n.skeletonNameAnchors >= 100) {
                 // 30 short index fields, 12 two-field ones and 4 runtime Tendons give 17
                 // Vertices, 20 Skins, 80 Tendons and 31 Weights. The old Skin and Tendon counts
                 // play no part.
                 c.vertices = n.decodedShortWeightIndexFields - n.decodedShortWeightIndexTwoFields - 1;
                 c.skin = 5 * n.runtimeTendons;
                 c.tendon = 20 * n.runtimeTendons;
                 c.weight = n.decodedShortWeightIndexFields + 1;
             }
         }},
        {"skinned_child_default_weight_shell",
         "runtimeSkins runtimeTendons decodedWeightValueFields skinnedMeshChildLists skinnedMeshChildListEntryIds "
         "defaultOnlyWeight weightVertexOwners",
         "vertices skin tendon weight",
         "Skinned Mesh child lists with default-only Weights: Mesh and list counts bound Skins, Vertices and Weights; "
         "four list entries per Tendon go.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Needs skinned child lists and runtime Skins as well as Tendons. It does not ask for
             // an empty Weight, so it replaces any count already present. Entry ids must divide
             // evenly by four, because a quarter of them is taken from the Tendons.
             if (n.runtimeTendons != 0 && n.skinnedMeshChildLists != 0 && n.runtimeSkins != 0 &&
                 n.weightVertexOwners != 0 && n.defaultOnlyWeight != 0 && n.skinnedMeshChildListEntryIds != 0 &&
                 n.skinnedMeshChildListEntryIds % 4 == 0 && n.decodedWeightValueFields != 0) {
                 // Mesh and list counts are added before anything is overwritten, and the nonzero
                 // list count makes the sum at least one, so taking one off is in range. 2 Meshes,
                 // 1 list and 9 value fields give 12 Weights, 11 Vertices and 2 Skins.
                 const std::uint64_t base = c.mesh + n.skinnedMeshChildLists;
                 c.weight = base + n.decodedWeightValueFields;
                 c.vertices = base + n.decodedWeightValueFields - 1;
                 // Floored: fewer Tendons than list entries / 4 would wrap.
                 c.tendon = flooredSub(c.tendon, n.skinnedMeshChildListEntryIds / 4);
                 c.skin = base - 1;
             }
         }},
        {"mesh_child_short_index_weights",
         "runtimeSkins runtimeTendons decodedShortWeightIndexFields meshChildLists meshChildListVertices "
         "meshChildListEntryIds skinnedMeshChildLists explicitWeight rawLinearAnimationBlocks",
         "vertices weight",
         "Mesh child-list shell inferred Vertex/Weight records from decoded short Weight indices after child-list "
         "sentinels.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass& r) {
             // Each list vertex must have one entry id, and Skins must match Meshes. Because the
             // short index fields exceed Meshes plus list vertices, the result is never below the
             // Mesh count, and it is always less than the old Vertices.
             if (n.meshChildLists != 0 && n.meshChildListVertices != 0 && n.runtimeSkins == 0 && noExplicitWeights(n) &&
                 n.meshChildListVertices == n.meshChildListEntryIds && n.runtimeTendons == 0 && c.weight == 0 &&
                 c.mesh != 0 && c.skin == c.mesh && n.rawLinearAnimationBlocks >= 2 &&
                 c.mesh + n.meshChildListVertices < n.decodedShortWeightIndexFields &&
                 n.decodedShortWeightIndexFields < c.vertices) {
                 // Weights and Vertices receive the same value: 40 short index fields and 10 list
                 // vertices give 29. The note is recorded after both have been set.
                 c.weight = n.decodedShortWeightIndexFields - n.meshChildListVertices - 1;
                 c.vertices = n.decodedShortWeightIndexFields - n.meshChildListVertices - 1;
                 r.note("deep_inspect.rev_mesh_child_short_index_weights",
                        "rev Mesh child-list shell inferred Vertex/Weight records from decoded short Weight indices "
                        "after child-list sentinels");
             }
         }},
        {"mesh_child_sparse_short_index_shell",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields decodedShortWeightIndexFields "
         "decodedShortWeightIndexTwoFields meshChildLists skinnedMeshChildLists explicitWeight",
         "mesh vertices skin weight",
         "Mesh child lists with ten times more Vertices than short index fields: Weights from the decoded fields, "
         "three Meshes more.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The factor of ten is strict, so 9 short index fields need more than 90 Vertices.
             // All three decoded counts used in the sum must be nonzero, which also guarantees a
             // Weight that closes the entries after this one.
             if (n.runtimeSkins == 0 && noExplicitWeights(n) && n.meshChildLists != 0 && n.runtimeTendons == 0 &&
                 c.weight == 0 && 10 * n.decodedShortWeightIndexFields < c.vertices &&
                 n.decodedWeightIndexFields != 0 && n.decodedWeightValueFields != 0 &&
                 n.decodedShortWeightIndexTwoFields != 0) {
                 // 12 index fields, 8 value fields and 5 two-field indices give 12 + 8 + 10 = 30
                 // for both Weights and Vertices.
                 c.weight =
                     n.decodedWeightIndexFields + n.decodedWeightValueFields + 2 * n.decodedShortWeightIndexTwoFields;
                 c.vertices = c.weight;
                 // The Meshes are raised before the Skins copy them. 2 Meshes thus end as 5 Meshes
                 // and 5 Skins; in the other order the Skins would be 2.
                 c.mesh += 3;
                 c.skin = c.mesh;
             }
         }},
        {"mesh_child_single_animation_shell",
         "runtimeSkins runtimeTendons decodedShortWeightIndexTwoFields meshChildLists meshChildListVertices "
         "skinnedMeshChildLists explicitWeight uniqueAnimationNames rawLinearAnimationBlocks",
         "mesh vertices skin tendon weight",
         "Mesh child lists, one raw linear animation and several runtime Tendons: Vertices from the lists and ten per "
         "runtime Tendon, one Mesh more.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // Two or more runtime Tendons separate this from the neighbouring Mesh child-list
             // entries, which require none. Exactly one raw linear block and one distinct
             // animation name are needed.
             if (n.runtimeSkins == 0 && noExplicitWeights(n) && n.meshChildLists != 0 && n.runtimeTendons >= 2 &&
                 n.meshChildListVertices != 0 && c.weight == 0 && n.rawLinearAnimationBlocks == 1 &&
                 n.uniqueAnimationNames == 1 && n.decodedShortWeightIndexTwoFields != 0) {
                 // Skins take the Mesh count from before the extra Mesh is added, so it is saved
                 // first.
                 const std::uint64_t meshBefore = c.mesh;
                 // Floored: the closure count can be smaller than the runtime Tendons.
                 c.tendon = flooredSub(c.tendon, 3 * n.runtimeTendons + 1);
                 // 6 two-field indices, 14 list vertices and 2 runtime Tendons give 6 + 14 + 20 =
                 // 40 Vertices.
                 c.vertices = n.decodedShortWeightIndexTwoFields + n.meshChildListVertices + 10 * n.runtimeTendons;
                 c.skin = meshBefore;
                 c.mesh = meshBefore + 1;
                 // Has to come last, because it uses the new Vertices and the raised Mesh count.
                 // With 40 Vertices and 3 Meshes raised to 4, the Weight is 36.
                 c.weight = flooredSub(c.vertices, c.mesh);
             }
         }},
        {"mesh_child_equal_field_vertices",
         "runtimeSkins runtimeTendons decodedWeightValueFields decodedWeightIndexFields meshChildLists "
         "meshChildListVertices meshChildListEntryIds skinnedMeshChildLists explicitWeight",
         "vertices weight",
         "Mesh child lists whose entries match their vertices, value fields over twice the Vertices: the lists are the "
         "Vertices and Weights.",
         [](const HeuristicInputs& n, Counters& c, HeuristicPass&) {
             // The value and index fields must be equal and exceed twice the old Vertex count,
             // while the list total must be below it. 40 list vertices, 60 counted Vertices and
             // 130 fields of each kind qualify, and both Vertices and Weights become 40.
             if (n.meshChildLists == c.mesh && n.meshChildListVertices != 0 && n.runtimeSkins == 0 &&
                 noExplicitWeights(n) && n.meshChildListVertices == n.meshChildListEntryIds && n.runtimeTendons == 0 &&
                 c.weight == 0 && c.skin != 0 && c.tendon != 0 && n.meshChildListVertices < c.vertices &&
                 n.decodedWeightValueFields == n.decodedWeightIndexFields &&
                 2 * c.vertices < n.decodedWeightValueFields) {
                 c.vertices = n.meshChildListVertices;
                 c.weight = n.meshChildListVertices;
             }
         }},
    };
}

} // namespace kelvara::bridge::deep_inspect
