// The deep inspection report over files on disk: layout, file kinds, the
// reduced report, timing lines and the corpus.

#include "deep_inspect/deep_inspect_json.hpp"
#include "deep_inspect/deep_inspect_report.hpp"
#include "support/strict_json.hpp"

#include "../runtime/riv_writer.hpp"
#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kelvara::bridge;

namespace {

namespace fs = std::filesystem;
using deep_inspect::buildDeepInspectJson;
using kelvara::test::JsonValue;
using kelvara::test::parseJson;

// Each test works in a directory of its own: it writes input files there, hands the path to
// buildDeepInspectJson and checks the parsed result. The profiling variable is process-wide state,
// so it is cleared on both sides of a test, which leaves ProfileLinesPerStageOnlyForExactlyOne as
// the one place where it is set.
class DeepInspectReport : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the path, so two tests of this fixture running at once in
        // separate processes do not remove each other's files.
        m_dir = fs::temp_directory_path() /
                ("deep_inspect_report_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(m_dir);
        // A value inherited from the calling shell would otherwise decide whether the first test
        // prints profile lines.
        unsetenv("KELVARA_DEEP_INSPECT_PROFILE");
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT has left the test body early, so a value set
        // there does not reach the next test in the same process.
        unsetenv("KELVARA_DEEP_INSPECT_PROFILE");
        fs::remove_all(m_dir);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = m_dir / name;
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the file is complete before its path is returned. Binary mode keeps the bytes from being
        // translated as text.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // The conversion goes by the length of the string, so zero bytes inside it are written too. A
    // plain literal becomes a std::string first and ends at its first zero byte.
    std::string write(const std::string& name, const std::string& bytes) {
        return write(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    fs::path m_dir;
};

// Callers compare the whole vector or index into it, so the order of the members is checked and
// not only their presence.
std::vector<std::string> keysOf(const JsonValue& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.members)
        keys.push_back(member.first);
    return keys;
}

// Entry i belongs to diagnostics item i, duplicates included, which lets a test go from the
// position of a code to its message.
std::vector<std::string> diagnosticCodes(const JsonValue& report) {
    std::vector<std::string> codes;
    for (const auto& entry : report["diagnostics"].items)
        codes.push_back(entry["code"].text);
    return codes;
}

bool hasCode(const JsonValue& report, const std::string& code) {
    for (const auto& c : diagnosticCodes(report)) {
        if (c == code)
            return true;
    }
    return false;
}

// Flags are 1 and 0: no true, false or null anywhere in the document.
void expectNoLiterals(const JsonValue& value, const std::string& where = "") {
    // The path grows with the recursion, so a null severity inside a diagnostic is reported as
    // ".diagnostics[].severity". Array positions are not part of it.
    EXPECT_NE(value.kind, JsonValue::Kind::literal) << where << " is " << value.text;
    for (const auto& member : value.members)
        expectNoLiterals(member.second, where + "." + member.first);
    for (const auto& item : value.items)
        expectNoLiterals(item, where + "[]");
}

// Every member whose key begins with "rev" is 0 or empty, at any depth.
void expectRevMembersEmpty(const JsonValue& object, const std::string& where) {
    // Callers pass revSignals, mesh and keyframes one at a time, and the loop looks at the direct
    // members of the object it is given.
    for (const auto& [key, value] : object.members) {
        // Searching backwards from position 0 can match only at the very start, so
        // "revMeshChildLists" is taken and a key with "rev" further in is not.
        if (key.rfind("rev", 0) == 0) {
            // Numbers are compared by their text in the document, so a counter written as 0.0
            // would fail here.
            if (value.kind == JsonValue::Kind::number)
                EXPECT_EQ(value.text, "0") << where << "." << key;
            else
                EXPECT_EQ(value.text, "") << where << "." << key;
        }
    }
}

// These nine counters are what coveredRecordCount has to add up to. Breakdowns such as
// explicitWeight stay out, because they count records already included in weight. The reduced
// report for exceptions carries the same nine.
unsigned long long counterSum(const JsonValue& report) {
    unsigned long long sum = 0;
    for (const char* key : {"mesh", "vertices", "skin", "tendon", "weight"})
        sum += report["mesh"][key].unsignedInteger();
    for (const char* key : {"animations", "keyedObjects", "keyedProperties", "keyFrames"})
        sum += report["keyframes"][key].unsignedInteger();
    return sum;
}

// Holds the whole layout of a report for a path that gave no bytes: the same top-level keys in the
// same order, zero or empty values, and a single error entry. A key added to the report must be
// added here as well.
void expectUnreadableReport(const std::string& json) {
    const JsonValue report = parseJson(json);
    EXPECT_EQ(keysOf(report), (std::vector<std::string>{"schemaVersion", "fileKind", "format", "recordCount",
                                                        "coveredRecordCount", "revSignals", "resources", "mesh",
                                                        "candidateWeightLists", "weightItems", "rivWeightItems",
                                                        "rivTendonGroups", "keyframes", "diagnostics"}));
    EXPECT_EQ(report["schemaVersion"].text, "quorlin.deep-inspect.evidence.v0");
    EXPECT_EQ(report["fileKind"].text, "Unknown");
    // The first search finds the complete format object, the second only its key. The positions
    // agree only if the key is followed by exactly this text, which fixes the member order and the
    // lack of spaces too. If the full text is absent, the first search gives npos and the
    // comparison fails.
    EXPECT_EQ(json.find("\"format\":{\"profile\":\"UNKNOWN/0.0/body=0\",\"major\":0,\"minor\":0,\"fileId\":0,"
                        "\"bodyOffset\":0,\"marker\":\"\",\"markerHex\":\"\"}"),
              json.find("\"format\""));
    EXPECT_EQ(report["recordCount"].text, "0");
    EXPECT_EQ(report["coveredRecordCount"].text, "0");
    // The members of these sections are numbers or strings, so each must read as "0" or as
    // nothing.
    for (const char* object : {"revSignals", "resources", "mesh", "keyframes"}) {
        for (const auto& member : report[object].members)
            EXPECT_TRUE(member.second.text == "0" || member.second.text.empty()) << object << "." << member.first;
    }
    for (const char* array : {"candidateWeightLists", "weightItems", "rivWeightItems", "rivTendonGroups"})
        EXPECT_TRUE(report[array].items.empty()) << array;
    // A failed ASSERT leaves this helper before items[0] is read, but it does not end the calling
    // test, which goes on with its next path.
    ASSERT_EQ(report["diagnostics"].items.size(), 1u);
    const JsonValue& error = report["diagnostics"].items[0];
    EXPECT_EQ(keysOf(error), (std::vector<std::string>{"severity", "code", "message"}));
    EXPECT_EQ(error["severity"].text, "error");
    EXPECT_EQ(error["code"].text, "deep_inspect.read_failed");
    EXPECT_EQ(error["message"].text, "unable to read file bytes for deep inspect");
}

// A path that does not exist, a file of length zero, an empty path and a directory all give the
// same report. An empty file is therefore a read failure and not an empty Rev file.
TEST_F(DeepInspectReport, UnreadableFilesStillGetTheFullLayout) {
    expectUnreadableReport(buildDeepInspectJson((m_dir / "missing.riv").string()));
    expectUnreadableReport(buildDeepInspectJson(write("empty.rev", "")));
    expectUnreadableReport(buildDeepInspectJson(""));
    expectUnreadableReport(buildDeepInspectJson(m_dir.string()));
}

// The sizes and a few positions pin the layout of the large sections. Adding, removing or moving a
// member of mesh or keyframes means changing these numbers on purpose.
TEST_F(DeepInspectReport, ObjectsHaveTheirMemberCounts) {
    const JsonValue report = parseJson(buildDeepInspectJson(write("any.rev", "abc")));
    EXPECT_EQ(report["format"].members.size(), 7u);
    EXPECT_EQ(report["revSignals"].members.size(), 8u);
    EXPECT_EQ(report["resources"].members.size(), 6u);
    EXPECT_EQ(report["mesh"].members.size(), 172u);
    EXPECT_EQ(report["keyframes"].members.size(), 69u);
    const auto meshKeys = keysOf(report["mesh"]);
    // Positions count from 0, so 171 is the last of the 172 mesh members, and 68 below is the last
    // of the 69 keyframe members. A member inserted earlier shifts them.
    EXPECT_EQ(meshKeys[8], "revMeshChildLists");
    EXPECT_EQ(meshKeys[169], "revTendonOrderGroups");
    EXPECT_EQ(meshKeys[171], "revRuntimeLikeTendonRecords");
    const auto keyframeKeys = keysOf(report["keyframes"]);
    EXPECT_EQ(keyframeKeys[9], "revTimelinePromotedKeyedObjectDelta");
    EXPECT_EQ(keyframeKeys[56], "revAcceptedExplicitValueKeyFrames");
    EXPECT_EQ(keyframeKeys[68], "revSingleNameManyRawAnimationDroppedKeyFrames");
    expectNoLiterals(report);
}

// The four bytes "RIVE" decide the kind. "RIV" is one byte short and is reported as Rev, while
// "RIVE" alone is Rive even though its header cannot be read to the end.
TEST_F(DeepInspectReport, ShortFilesAreRevisionRunsAndFourBytesRiveIsRive) {
    const JsonValue shortFile = parseJson(buildDeepInspectJson(write("short.rev", "RIV")));
    EXPECT_EQ(shortFile["fileKind"].text, "Rev");
    EXPECT_EQ(shortFile["revSignals"]["revSkeletonNameAnchors"].text, "0");
    EXPECT_TRUE(hasCode(shortFile, "runtime_record_parser.not_rev_like_art"));
    // The specific parser code stands in place of the general one, so a reader of the report does
    // not get two entries for the same cause.
    EXPECT_FALSE(hasCode(shortFile, "deep_inspect.no_runtime_records"));

    const JsonValue rive = parseJson(buildDeepInspectJson(write("bare.riv", "RIVE")));
    EXPECT_EQ(rive["fileKind"].text, "Rive");
    // Only the start of the profile is checked, since the file ends before any version number.
    EXPECT_EQ(rive["format"]["profile"].text.rfind("RIVE/", 0), 0u);
    EXPECT_TRUE(hasCode(rive, "runtime_header_tools.bad_rive_header"));
    EXPECT_FALSE(hasCode(rive, "deep_inspect.no_runtime_records"));
}

TEST_F(DeepInspectReport, RevisionRunReportsNameAnchorsAndArtStream) {
    // Each name follows its length byte, 8 for RootBone and 4 for Mesh, and the two leading
    // letters put the names away from the start of the file. The hex escapes end after two digits
    // only because R and M are not hex digits; a name starting with A to F would be swallowed into
    // the escape.
    const JsonValue anchors = parseJson(buildDeepInspectJson(write("anchors.rev", std::string("xx\x08RootBone\x04Mesh"))));
    EXPECT_EQ(anchors["fileKind"].text, "Rev");
    EXPECT_EQ(anchors["revSignals"]["revSkeletonNameAnchors"].text, "1");
    EXPECT_EQ(anchors["mesh"]["mesh"].text, "1");
    const auto codes = diagnosticCodes(anchors);
    // The position is kept, not just the presence, because the next two checks look at the
    // neighbouring entry and at the message of the same entry.
    const auto meshInfo = std::find(codes.begin(), codes.end(), "deep_inspect.rev_name_anchor_mesh");
    ASSERT_NE(meshInfo, codes.end());
    EXPECT_EQ(*(meshInfo + 1), "deep_inspect.rev_name_anchor_skeleton");
    // There is one code per diagnostic in the same order, so the distance from the beginning is
    // the index of the item.
    EXPECT_EQ(anchors["diagnostics"].items[static_cast<std::size_t>(meshInfo - codes.begin())]["message"].text,
              "rev full-file name-anchor scan found 1 length-prefixed Mesh object names");

    // Rev-like header (1.2, file id 3, marker ART), then Artboard, KeyedObject,
    // KeyedProperty and KeyFrameDouble records.
    const std::vector<std::uint8_t> art{1, 2, 3, 3, 'A', 'R', 'T', 1, 0, 25, 0, 26, 0, 30, 0};
    // The header takes seven bytes, hence body=7 in the profile. The eight bytes left are four
    // pairs of a type key and a 0 that ends the property list, hence four records.
    const JsonValue stream = parseJson(buildDeepInspectJson(write("art.rev", art)));
    EXPECT_EQ(stream["format"]["profile"].text, "REV-ART/1.2/marker=ART/body=7");
    EXPECT_EQ(stream["format"]["marker"].text, "ART");
    // A, R and T are 0x41, 0x52 and 0x54. This hex has no spaces, unlike the raw hex of the weight
    // items.
    EXPECT_EQ(stream["format"]["markerHex"].text, "415254");
    EXPECT_EQ(stream["recordCount"].text, "4");
    EXPECT_EQ(stream["revSignals"]["revArtProbeRecordCount"].text, "4");
    EXPECT_TRUE(hasCode(stream, "deep_inspect.rev_runtime_keyframe_candidate_chain"));
    EXPECT_TRUE(hasCode(stream, "deep_inspect.rev_runtime_keyed_property_chain"));
    // The covered count is compared with the counters and not with recordCount, because the
    // Artboard record has no counter among the nine.
    EXPECT_EQ(stream["coveredRecordCount"].unsignedInteger(), counterSum(stream));
    EXPECT_TRUE(stream["rivWeightItems"].items.empty());
    expectNoLiterals(stream);
}

TEST_F(DeepInspectReport, RiveRunListsWeightsAndTendonGroups) {
    using kelvara::test::RivWriter;
    // The order of the calls gives the numbers checked below. Backboard is record 0 and has no
    // component id; Artboard is record 1 and component 0, the bones are components 1 and 2, the
    // skin is 3. The first Weight is thus record 7. An object inserted in between shifts all later
    // numbers.
    RivWriter riv;
    riv.object("Backboard");
    riv.object("Artboard").prop("name", "main");
    riv.object("Bone").prop("name", "upper").prop("parentId", 0.0);
    // This bone has no name on purpose, which leaves an empty last part in boneNames: "upper,".
    riv.object("Bone").prop("parentId", 0.0);
    riv.object("Skin").prop("parentId", 0.0);
    // Parent 3 is the skin and boneId 1 the bone named upper. The next tendon has the same parent,
    // so both end up in one group.
    riv.object("Tendon").prop("parentId", 3).prop("boneId", 1);
    riv.object("Tendon").prop("parentId", 3).prop("boneId", 2);
    riv.object("Weight").prop("parentId", 1).prop("values", 255).prop("indices", 1);
    // No component has id 42, and neither values nor indices are set. The weight must still be
    // counted and listed.
    riv.object("Weight").prop("parentId", 42);
    const std::string json = buildDeepInspectJson(write("skinned.riv", riv.bytes()));
    const JsonValue report = parseJson(json);

    EXPECT_EQ(report["fileKind"].text, "Rive");
    expectRevMembersEmpty(report["revSignals"], "revSignals");
    expectRevMembersEmpty(report["mesh"], "mesh");
    expectRevMembersEmpty(report["keyframes"], "keyframes");
    EXPECT_EQ(report["mesh"]["skin"].text, "1");
    EXPECT_EQ(report["mesh"]["tendon"].text, "2");
    EXPECT_EQ(report["mesh"]["weight"].text, "2");
    // The second weight sets only its parent and yet counts as explicit, so defaultOnlyWeight
    // stays 0.
    EXPECT_EQ(report["mesh"]["explicitWeight"].text, "2");
    EXPECT_EQ(report["mesh"]["defaultOnlyWeight"].text, "0");
    EXPECT_EQ(report["mesh"]["skinnedWeight"].text, "2");
    EXPECT_TRUE(report["candidateWeightLists"].items.empty());

    const auto& weights = report["rivWeightItems"].items;
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_EQ(keysOf(weights[0]),
              (std::vector<std::string>{"recordIndex", "artboardIndex", "componentId", "globalComponentId", "parentId",
                                        "parentType", "parentClass", "values", "indices", "valuesRawHex",
                                        "indicesRawHex"}));
    EXPECT_EQ(weights[0]["recordIndex"].text, "7");
    EXPECT_EQ(weights[0]["artboardIndex"].text, "0");
    EXPECT_EQ(weights[0]["parentType"].unsignedInteger(), static_cast<unsigned>(RivWriter::typeKey("Bone")));
    // The class is written as "type" with the number of the type key, not as the name Bone.
    EXPECT_EQ(weights[0]["parentClass"].text, "type" + std::to_string(RivWriter::typeKey("Bone")));
    EXPECT_EQ(weights[0]["values"].text, "255");
    EXPECT_EQ(weights[0]["indices"].text, "1");
    // The raw bytes are the varint as stored: 255 is its low seven bits 0x7f with the continuation
    // bit, giving ff, and then 01 for the remaining bit.
    EXPECT_EQ(weights[0]["valuesRawHex"].text, "ff 01");
    EXPECT_EQ(weights[1]["parentId"].text, "42");
    // An unresolved parent gives type -1 and an empty class, while parentId keeps the number from
    // the file.
    EXPECT_EQ(weights[1]["parentType"].text, "-1");
    EXPECT_EQ(weights[1]["parentClass"].text, "");

    const auto& groups = report["rivTendonGroups"].items;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(keysOf(groups[0]), (std::vector<std::string>{"artboardIndex", "skinId", "tendonCount", "maxWeightIndex",
                                                           "boneIds", "boneNames"}));
    EXPECT_EQ(groups[0]["skinId"].text, "3");
    EXPECT_EQ(groups[0]["tendonCount"].text, "2");
    // The greatest index equals the number of tendons, 2, and not one less.
    EXPECT_EQ(groups[0]["maxWeightIndex"].text, "2");
    EXPECT_EQ(groups[0]["boneIds"].text, "1,2");
    EXPECT_EQ(groups[0]["boneNames"].text, "upper,");
    expectNoLiterals(report);
}

// guardedDeepInspectJson runs the given function and turns whatever it throws into a short report.
// That report keeps the kind, the counts and the diagnostics, and leaves out format, revSignals,
// resources and the lists.
TEST(DeepInspectReducedReport, ExceptionsGiveTheReducedReport) {
    // The text stops right after the message key, so each case adds its own message and the
    // closing brackets.
    const std::string expected =
        "{\"schemaVersion\":\"quorlin.deep-inspect.evidence.v0\",\"fileKind\":\"Unknown\",\"recordCount\":0,"
        "\"coveredRecordCount\":0,\"mesh\":{\"mesh\":0,\"vertices\":0,\"skin\":0,\"tendon\":0,\"weight\":0},"
        "\"keyframes\":{\"animations\":0,\"keyedObjects\":0,\"keyedProperties\":0,\"keyFrames\":0},"
        "\"diagnostics\":[{\"severity\":\"error\",\"code\":\"deep_inspect.exception\",\"message\":";
    // The quotes in the exception text must come out escaped, or the report would not be valid
    // JSON.
    EXPECT_EQ(deep_inspect::guardedDeepInspectJson([]() -> std::string { throw std::length_error("too \"long\""); }),
              expected + "\"too \\\"long\\\"\"}]}");
    // An int is not a std::exception and has no text, so a fixed message is used.
    EXPECT_EQ(deep_inspect::guardedDeepInspectJson([]() -> std::string { throw 7; }),
              expected + "\"unknown native exception\"}]}");
    // This message is what() of the standard library, whose wording the C++ standard leaves to the
    // implementation.
    EXPECT_EQ(deep_inspect::guardedDeepInspectJson([]() -> std::string { throw std::bad_alloc(); }),
              expected + "\"std::bad_alloc\"}]}");
    // Without an exception the result is passed on unchanged, whatever it contains.
    EXPECT_EQ(deep_inspect::guardedDeepInspectJson([] { return std::string("{}"); }), "{}");
}

// Gives the stage names in the order they were printed. Lines without the prefix are skipped, so
// other output on stderr does no harm, while a line with the prefix must have the form
// stage=timems.
std::vector<std::string> profileStages(const std::string& captured) {
    std::vector<std::string> stages;
    std::istringstream lines(captured);
    const std::string prefix = "quorlin-deep-inspect-profile ";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = line.substr(prefix.size());
        const auto eq = rest.find('=');
        // ASSERT cannot be used in a function that returns a value, so a malformed line is
        // recorded and the loop goes on.
        EXPECT_NE(eq, std::string::npos) << line;
        // After the equals sign there must be at least one character and "ms". For "resources=0ms"
        // the sign is at 9 and the size is 13, which is just enough.
        EXPECT_GE(rest.size(), eq + 4) << line;
        EXPECT_EQ(rest.substr(rest.size() - 2), "ms") << line;
        stages.push_back(rest.substr(0, eq));
    }
    return stages;
}

// The capture has to start before the build and end after it, and GoogleTest allows one stderr
// capture at a time. The JSON itself is dropped.
std::vector<std::string> profiledRun(const std::string& path) {
    ::testing::internal::CaptureStderr();
    buildDeepInspectJson(path);
    return profileStages(::testing::internal::GetCapturedStderr());
}

TEST_F(DeepInspectReport, ProfileLinesPerStageOnlyForExactlyOne) {
    const std::string missing = (m_dir / "missing").string();
    const std::string rive = write("bare.riv", "RIVE");
    const std::string rev = write("short.rev", "abc");

    setenv("KELVARA_DEEP_INSPECT_PROFILE", "1", 1);
    // A file without bytes ends the run after reading, so no stage that needs content is listed.
    EXPECT_EQ(profiledRun(missing), (std::vector<std::string>{"readAllBytes", "beforeJsonBuild"}));
    EXPECT_EQ(profiledRun(rive), (std::vector<std::string>{"readAllBytes", "resources", "runtimeHeader",
                                                           "runtimeParse", "beforeJsonBuild"}));
    // The Rev run has five stages of its own after the header, where the Rive run has only
    // runtimeParse.
    EXPECT_EQ(profiledRun(rev),
              (std::vector<std::string>{"readAllBytes", "resources", "runtimeHeader", "revArtStream", "revNameAnchors",
                                        "revWeightProbe", "revKeyFrameProbe", "revSignalProbe", "beforeJsonBuild"}));

    // Only the exact text "1" turns profiling on. The values change within one process, so the
    // variable has to be read anew for each build and not remembered from the first.
    for (const char* value : {"1 ", "11", "true", "0", ""}) {
        setenv("KELVARA_DEEP_INSPECT_PROFILE", value, 1);
        EXPECT_TRUE(profiledRun(rev).empty()) << "value \"" << value << "\"";
    }
}

// MANIFEST.tsv beside riv/: file (relative to riv/), bytes, format, objects, features.
std::map<std::string, unsigned long long> manifestObjects(const fs::path& manifest) {
    // A manifest that cannot be opened gives an empty map, which the corpus test rejects before it
    // looks at any file.
    std::map<std::string, unsigned long long> objects;
    std::ifstream in(manifest);
    std::string line;
    // The first line holds the column names and is dropped.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        // Lines with fewer than four cells, such as blank ones, are passed over. The fourth cell
        // is the object count, and std::stoull throws if it does not start with a number.
        if (cells.size() >= 4)
            objects[cells[0]] = std::stoull(cells[3]);
    }
    return objects;
}

TEST(DeepInspectCorpus, RiveFilesReportTheirRecordCounts) {
    KELVARA_REQUIRE_CORPUS();
    const fs::path rivDir = kelvara::test::corpusRivDir();
    const auto expected = manifestObjects(rivDir.parent_path() / "MANIFEST.tsv");
    ASSERT_FALSE(expected.empty()) << "no object counts in MANIFEST.tsv";
    std::size_t checked = 0;
    for (const auto& file : kelvara::test::corpusRivFiles()) {
        // The generic form uses forward slashes on every platform, as the map is looked up by the
        // path as written in the manifest.
        const std::string name = fs::relative(file, rivDir).generic_string();
        SCOPED_TRACE(name);
        const auto it = expected.find(name);
        // A file missing from the manifest ends the whole test here, so a new corpus file needs
        // its line there first.
        ASSERT_NE(it, expected.end()) << "not in MANIFEST.tsv";
        JsonValue report;
        // The report is declared outside because the macro runs its statement in a scope of its
        // own.
        ASSERT_NO_THROW(report = parseJson(buildDeepInspectJson(file.string())));
        EXPECT_EQ(report["schemaVersion"].text, "quorlin.deep-inspect.evidence.v0");
        EXPECT_EQ(report["fileKind"].text, "Rive");
        EXPECT_EQ(report["recordCount"].unsignedInteger(), it->second);
        EXPECT_EQ(report["coveredRecordCount"].unsignedInteger(), counterSum(report));
        EXPECT_EQ(report["format"]["profile"].text.rfind("RIVE/7.", 0), 0u);
        expectRevMembersEmpty(report["mesh"], "mesh");
        expectRevMembersEmpty(report["keyframes"], "keyframes");
        EXPECT_TRUE(report["weightItems"].items.empty());
        ++checked;
    }
    // With no files the loop would check nothing and the test would pass, so at least one is
    // required.
    EXPECT_GT(checked, 0u);
}

} // namespace
