/*
 * Builds a summary from a file on disk and checks its counts, its resource list and its JSON text.
 * The build step reports trouble through the Diagnostics it is given and takes its error count
 * from that same list. Rendering is a separate step that needs just the finished struct, which
 * lets the escaping test fill one in by hand without any file.
 */
#include "rive_preview/rev/double_check_summary.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::RevFixture;
using kelvara::test::ScratchDir;

TEST(DoubleCheckSummary, UnreadableFileStillGivesASummary) {
    const ScratchDir scratch;
    const std::string path = scratch.path("missing.rev");
    Diagnostics d;
    const DoubleCheckSummaryBuilder builder;
    // A missing file does not stop the build: the caller gets kind unknown, zero counts and the
    // read failure as the one error.
    const DoubleCheckSummary summary = builder.build(path, d);
    EXPECT_EQ(summary.fileKind, "unknown");
    EXPECT_EQ(summary.size, 0u);
    EXPECT_EQ(summary.sectionCount, 0u);
    EXPECT_EQ(summary.diagnosticErrors, 1u);
    // Comparing the full text fixes the key order and the schema strings too. The path is pasted
    // in unescaped, which holds as long as it has no character that JSON must escape.
    EXPECT_EQ(builder.toJson(summary),
              "{\"kind\":\"quorlin.rev_preview.double_check.summary\",\"schemaVersion\":\"quorlin-rev-preview-double-"
              "check-summary-v1\",\"source\":\"cpp\",\"file\":\"" +
                  path +
                  "\",\"summary\":{\"fileKind\":\"unknown\",\"size\":0,\"sectionCount\":0,\"resources\":0,"
                  "\"asciiStrings\":0,\"lengthPrefixedCandidates\":0,\"focusRegions\":0,\"skeletonSections\":0,"
                  "\"animationSections\":0,\"diagnosticErrors\":1},\"resources\":[]}");
}

TEST(DoubleCheckSummary, CountsSectionsAndListsResources) {
    const ScratchDir scratch;
    RevFixture fixture;
    // One PNG and one SVG with filler between them, so they must come out in file order as index 0
    // and 1.
    fixture.revHeader(1, 2, 3).text("Some readable words here").fill(8).png1x1().fill(4).svg("<g/>");
    const std::string path = scratch.write("a.rev", fixture.bytes());
    Diagnostics d;
    // Logged before the build to show that diagnosticErrors covers the whole list, not just what
    // the build adds.
    d.error("earlier", "counted too");
    const DoubleCheckSummaryBuilder builder;
    const DoubleCheckSummary summary = builder.build(path, d);
    EXPECT_EQ(summary.fileKind, "rev");
    EXPECT_EQ(summary.size, fixture.size());
    // Lower bounds leave the scan free to split the bytes into more sections or strings.
    EXPECT_GE(summary.sectionCount, 5u);
    EXPECT_GE(summary.asciiStrings, 1u);
    EXPECT_EQ(summary.diagnosticErrors, d.count(DiagnosticSeverity::error));
    EXPECT_GE(summary.diagnosticErrors, 1u);
    ASSERT_EQ(summary.resources, 2u);
    ASSERT_EQ(summary.resourceSummaries.size(), 2u);
    EXPECT_EQ(summary.resourceSummaries[0].index, 0u);
    EXPECT_EQ(summary.resourceSummaries[0].kind, "png");
    EXPECT_EQ(summary.resourceSummaries[0].size, 67u);
    EXPECT_EQ(summary.resourceSummaries[1].index, 1u);
    EXPECT_EQ(summary.resourceSummaries[1].kind, "svg");
    const std::string json = builder.toJson(summary);
    EXPECT_NE(json.find("\"resources\":[{\"index\":0,\"offset\":" +
                        std::to_string(summary.resourceSummaries[0].offset) + ",\"kind\":\"png\",\"size\":67,"),
              std::string::npos)
        << json;
    // No space at all means compact output; this also relies on the scratch path having none.
    EXPECT_EQ(json.find(' '), std::string::npos);
    // Closes the last resource, the list and the whole object, so resources must stay the last
    // key.
    EXPECT_EQ(json.substr(json.size() - 3), "}]}");
}

TEST(DoubleCheckSummary, IncompleteResourceHasSizeZero) {
    const ScratchDir scratch;
    RevFixture fixture;
    // "lead" fills offsets 0 to 3, so the signature starts at 4. What follows is not a chunk
    // sequence, so no end can be found: the block is still listed, with size 0.
    fixture.text("lead").pngSignature().text("no chunks follow");
    Diagnostics d;
    const DoubleCheckSummary summary = DoubleCheckSummaryBuilder().build(scratch.write("a.rev", fixture.bytes()), d);
    ASSERT_EQ(summary.resourceSummaries.size(), 1u);
    EXPECT_EQ(summary.resourceSummaries[0].kind, "png");
    EXPECT_EQ(summary.resourceSummaries[0].offset, 4u);
    EXPECT_EQ(summary.resourceSummaries[0].size, 0u);
}

// Every control byte is escaped so the summary stays valid JSON.
TEST(DoubleCheckSummary, EscapesQuotesBackslashesAndControlBytes) {
    DoubleCheckSummary summary;
    summary.file = std::string("a\"b\\c\td\ne\rf\fg");
    DoubleCheckResourceSummary resource;
    resource.kind = "png";
    resource.detail = "x\"y";
    summary.resourceSummaries.push_back(resource);
    const std::string json = DoubleCheckSummaryBuilder().toJson(summary);
    EXPECT_NE(json.find("\"file\":\"a\\\"b\\\\c\\td\\ne\\rf\\u000cg\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"detail\":\"x\\\"y\"}]}"), std::string::npos) << json;
}
