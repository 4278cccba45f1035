// The text forms of the probe lists and evidence arrays in the report, from
// hand-filled runs and from a revision-like fixture the weight probe reads.

#include "deep_inspect/deep_inspect_heuristics.hpp"
#include "deep_inspect/deep_inspect_json.hpp"
#include "deep_inspect/deep_inspect_report.hpp"
#include "deep_inspect/deep_inspect_tallies.hpp"
#include "support/strict_json.hpp"

#include "../rive_preview/rev_weight_probe_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kelvara::bridge::deep_inspect;
using kelvara::test::JsonValue;
using kelvara::test::parseJson;
namespace rp = quorlin::rive_preview;

DeepInspectRun revRun() {
    DeepInspectRun run;
    run.fileKind = kFileKindRev;
    return run;
}

// The run goes to the writer without the tally step, so the counters keep the values set by hand
// and the deltas can be predicted.
TEST(DeepInspectLayout, ProbeListsAsText) {
    DeepInspectRun run = revRun();
    auto& w = run.weight;
    w.revCandidateOwnerFlags = {{1, 2, 3}, {0, 1, 1}};
    // Tags print in hex with at least two digits, so 5 becomes 0x05 and 300 becomes 0x12c. The
    // third tag is wider than 32 bits, and just its low part reaches the text, as 0x07.
    w.revCandidateOwnerTagFlags = {{5, 1, 2, 3}, {300, 0, 1, 1}, {0x1'0000'0007ull, 2, 1, 1}};
    // An empty owner name drops the slash along with the name: type3:2 against type3/Skin:2.
    w.revExplicitWeightShapeOwnerTags = {{3, "", 2}, {3, "Skin", 2}};
    // A group prints at most 8 entries and then an ellipsis, so the one with 10 is cut and the one
    // with exactly 8 is not. Names are paired by position; an empty or absent name leaves the bare
    // number, as in 1:a,2,3:c,4.
    rp::RevTendonOrderGroupEvidence ten{7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {"a", "", "c"}};
    rp::RevTendonOrderGroupEvidence eight{9, {1, 2, 3, 4, 5, 6, 7, 8}, {}};
    w.revTendonOrderGroups = {ten, eight};
    w.revCandidateMeshChildListTags = {{10, 2, 1}};
    // One more than the 16 ids that the sample prints, which forces the ellipsis.
    w.revTendonBoneIdSample = std::vector<std::uint64_t>(17, 4);
    w.revCandidateMeshChildListEvidenceLimitHit = true;
    // The delta is the promoted counter less the probe count and keeps its sign: 3 - 5 gives -2
    // here, and 6 - 2 gives 4 for the key frames below.
    run.keyframes.revTimelineKeyedObjectBlocks = 5;
    run.counters.keyedObjects = 3;
    run.keyframes.revAcceptedLengthCodedKeyFrames = 2;
    run.counters.keyFrames = 6;

    const JsonValue report = parseJson(writeDeepInspectReport(run));
    const JsonValue& mesh = report["mesh"];
    EXPECT_EQ(mesh["revCandidateOwnerFlags"].text, "flag1:2/3,flag0:1/1");
    EXPECT_EQ(mesh["revCandidateOwnerTagFlags"].text, "0x05/flag1:2/3,0x12c/flag0:1/1,0x07/flag2:1/1");
    EXPECT_EQ(mesh["revExplicitWeightShapeOwnerTags"].text, "type3:2,type3/Skin:2");
    EXPECT_EQ(mesh["revTendonOrderGroups"].text, "7=1:a,2,3:c,4,5,6,7,8,...;9=1,2,3,4,5,6,7,8");
    EXPECT_EQ(mesh["revCandidateMeshChildListTags"].text, "0x0a:2/1");
    EXPECT_EQ(mesh["revTendonBoneIdSample"].text, "4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,4,...");
    EXPECT_EQ(mesh["revCandidateMeshChildListEvidenceLimitHit"].text, "1");
    EXPECT_EQ(report["keyframes"]["revTimelinePromotedKeyedObjectDelta"].text, "-2");
    EXPECT_EQ(report["keyframes"]["revTimelinePromotedKeyFrameDelta"].text, "4");

    // The same run as a .riv run prints none of it.
    run.fileKind = kFileKindRive;
    const JsonValue rive = parseJson(writeDeepInspectReport(run));
    EXPECT_EQ(rive["mesh"]["revCandidateOwnerFlags"].text, "");
    EXPECT_EQ(rive["mesh"]["revCandidateMeshChildListEvidenceLimitHit"].text, "0");
    EXPECT_EQ(rive["keyframes"]["revTimelinePromotedKeyedObjectDelta"].text, "0");
}

// Pairs evidence with and without its optional parts, to fix which placeholder stands for a
// missing value and which label a weight item gets.
TEST(DeepInspectLayout, EvidenceArraysOfARevisionRun) {
    DeepInspectRun run = revRun();
    rp::RevCandidateMeshChildListEvidence unknownMesh;
    unknownMesh.tag = 255;
    unknownMesh.entryOwnerIds = {4, 5};
    unknownMesh.entryOwnerObjects = {"Vertex#4", ""};
    // Copied after the tag and entry owners are filled, so the two lists differ just in the mesh
    // and owner parts set below.
    rp::RevCandidateMeshChildListEvidence known = unknownMesh;
    known.meshKnown = true;
    known.meshObjectId = 40;
    known.meshEncodingDiscriminator = 1;
    known.ownerTypeKnown = true;
    known.ownerType = 3;
    known.ownerName = "Shape \"1\"";
    run.weight.candidateWeightLists = {unknownMesh, known};

    // The four items cover the label choice. Without an explicit weight, it is the default-weight
    // label. With one, a shape owner comes first, even when a mesh list index is set too; then the
    // mesh list index; and with neither, the packed order alone.
    rp::RevWeightItemEvidence inferred;
    inferred.meshListIndex = 0;
    rp::RevWeightItemEvidence shaped;
    shaped.explicitWeight = true;
    shaped.shapeOwnerId = 9;
    shaped.meshListIndex = 1;
    rp::RevWeightItemEvidence packed;
    packed.explicitWeight = true;
    packed.meshListIndex = 2;
    rp::RevWeightItemEvidence bare;
    bare.explicitWeight = true;
    bare.boneSlotIndices = {0, 1};
    bare.weightValues = {200, 55};
    run.weight.weightItems = {inferred, shaped, packed, bare};

    const JsonValue report = parseJson(writeDeepInspectReport(run));
    const auto& lists = report["candidateWeightLists"].items;
    ASSERT_EQ(lists.size(), 2u);
    // Counts the members of one list entry, so adding or removing a report field must be matched
    // here.
    EXPECT_EQ(lists[0].members.size(), 28u);
    EXPECT_EQ(lists[0]["meshObjectId"].text, "-1");
    EXPECT_EQ(lists[0]["meshEncodingDiscriminator"].text, "-1");
    EXPECT_EQ(lists[0]["tagHex"].text, "0xff");
    EXPECT_EQ(lists[0]["ownerType"].text, "-1");
    EXPECT_EQ(lists[0]["ownerName"].text, "");
    EXPECT_EQ(lists[0]["entryOwnerIds"].text, "4,5");
    // The trailing comma stands for the empty second name, which keeps the names aligned with the
    // ids 4,5.
    EXPECT_EQ(lists[0]["entryOwnerObjects"].text, "Vertex#4,");
    EXPECT_EQ(lists[1]["meshObjectId"].text, "40");
    EXPECT_EQ(lists[1]["meshEncodingDiscriminator"].text, "1");
    EXPECT_EQ(lists[1]["ownerType"].text, "3");
    // The quotes in the name survive the round trip, which requires the writer to escape them.
    EXPECT_EQ(lists[1]["ownerName"].text, "Shape \"1\"");

    const auto& items = report["weightItems"].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]["evidence"].text, "mesh-child-list+default-weight");
    EXPECT_EQ(items[1]["evidence"].text, "explicit-weight-object+shape-owner-chain");
    EXPECT_EQ(items[2]["evidence"].text, "mesh-child-list+packed-weight-order");
    EXPECT_EQ(items[3]["evidence"].text, "explicit-weight-object+packed-weight-order");
    EXPECT_EQ(items[0]["vertexIndex"].text, "-1");
    EXPECT_EQ(items[1]["shapeOwnerId"].text, "9");
    EXPECT_EQ(items[3]["boneSlotIndices"].text, "0,1");
    EXPECT_EQ(items[3]["weightValues"].text, "200,55");
    EXPECT_EQ(items[3]["explicitWeight"].text, "1");
    EXPECT_FALSE(items[0].has("weightParentId"));
    EXPECT_TRUE(report["rivWeightItems"].items.empty());
    EXPECT_TRUE(report["rivTendonGroups"].items.empty());
}

// Searches the raw text because parsing would hide what matters here: the order of the keys, the
// missing whitespace and the escaped tab. The closing brackets also fix diagnostics as the last
// member of the report.
TEST(DeepInspectLayout, DiagnosticSeveritiesAsWords) {
    DeepInspectRun run;
    run.diagnostics.info("a.info", "i");
    run.diagnostics.warning("a.warning", "w");
    run.diagnostics.error("a.error", "e\tx");
    const std::string json = writeDeepInspectReport(run);
    EXPECT_NE(json.find("\"diagnostics\":[{\"severity\":\"info\",\"code\":\"a.info\",\"message\":\"i\"},"
                        "{\"severity\":\"warning\",\"code\":\"a.warning\",\"message\":\"w\"},"
                        "{\"severity\":\"error\",\"code\":\"a.error\",\"message\":\"e\\tx\"}]}"),
              std::string::npos);
}

// Two Mesh child lists in front of "Mesh" names, as the weight probe's own tests build them.
TEST(DeepInspectLayout, MeshChildListFixtureReachesTheReport) {
    kelvara::test::WeightProbeBytesBuilder b;
    b.fill(2).header(0x6D, 6, 40).raw({0x06, 0x03, 0x37, 2, 1, 10, 1, 11, 0x06, 0x02, 0x01, 0x02}).name("Mesh");
    b.fill(200);
    b.header(0x6D, 6, 41).raw({0x06, 0x03, 0x10, 3, 1, 10, 1, 11, 1, 12, 0x06, 0x02, 0x01, 0x02}).name("Mesh").fill(2);
    const auto path = std::filesystem::temp_directory_path() / "deep_inspect_mesh_lists.rev";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the report builder opens the file. Binary mode matters because the data contains bytes of
    // value 10, which text mode would alter on Windows.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.bytes().data()), static_cast<std::streamsize>(b.size()));
    const std::string json = buildDeepInspectJson(path.string());
    // Removed before the first check, so that a failing assertion does not leave the file behind.
    std::filesystem::remove(path);
    const JsonValue report = parseJson(json);

    EXPECT_EQ(report["fileKind"].text, "Rev");
    const JsonValue& mesh = report["mesh"];
    EXPECT_EQ(mesh["mesh"].text, "2");
    EXPECT_EQ(mesh["revMeshChildLists"].text, "2");
    // Compares two report fields with each other: the vertex count must come from the mesh child
    // lists, whatever total the probe reads.
    EXPECT_EQ(mesh["vertices"].text, mesh["revMeshChildListVertices"].text);
    // The list with tag 0x37 is written first in the file but printed second, so the text does not
    // follow file order.
    EXPECT_EQ(mesh["revCandidateMeshChildListTags"].text, "0x10:1/3,0x37:1/2");
    // The arrays and the summary counts are written separately, and these two checks hold them
    // together.
    EXPECT_EQ(report["candidateWeightLists"].items.size(), mesh["revCandidateMeshChildLists"].unsignedInteger());
    EXPECT_EQ(report["weightItems"].items.size(), mesh["revWeightItemCount"].unsignedInteger());
    // Guards the access to the first item on the next line.
    ASSERT_FALSE(report["weightItems"].items.empty());
    EXPECT_EQ(report["weightItems"].items[0]["evidence"].text, "mesh-child-list+default-weight");
    EXPECT_NE(json.find("deep_inspect.rev_mesh_child_list_weight_inference"), std::string::npos);
    EXPECT_NE(json.find("deep_inspect.rev_resource_free_mesh_child_vertices"), std::string::npos);
    EXPECT_NE(json.find("\"code\":\"deep_inspect.rev_name_anchor_mesh\",\"message\":\"rev full-file name-anchor scan "
                        "found 2 length-prefixed Mesh object names\""),
              std::string::npos);
}

} // namespace
