/*
 * Compares the documents for diagnostics, preview results and preview plans with their exact text,
 * which fixes field names, field order and the spelling of enum values. The result and plan tests
 * write an object with few or no fields set before a filled one, so the output for unset fields is
 * fixed as well. Strings from all three documents need escaping, and the table of control bytes
 * checks that through the message of a single diagnostic.
 */
#include "rive_preview/model/json_writer.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(JsonWriter, DiagnosticsDocuments) {
    EXPECT_EQ(JsonWriter::diagnosticsToJson(Diagnostics{}), R"({"ok":true,"diagnostics":[]})");

    Diagnostics readFailure;
    readFailure.error("file.read_failed", "failed to open input file: ");
    EXPECT_EQ(JsonWriter::diagnosticsToJson(readFailure),
              R"({"ok":false,"diagnostics":[{"severity":"error","code":"file.read_failed",)"
              R"("message":"failed to open input file: "}]})");

    // Only an error turns "ok" to false; a warning and an info leave it true. Entries keep the
    // order in which they were added, and an empty message is still written.
    Diagnostics mixed;
    mixed.warning("a.w", "careful");
    mixed.info("a.i", "");
    EXPECT_EQ(JsonWriter::diagnosticsToJson(mixed),
              R"({"ok":true,"diagnostics":[{"severity":"warning","code":"a.w","message":"careful"},)"
              R"({"severity":"info","code":"a.i","message":""}]})");
}

// Every control character is escaped, so it can never break the document;
// well-formed UTF-8 passes, and bytes that form no character become U+FFFD.
TEST(JsonWriter, EscapesEveryControlByte) {
    // The fields are std::string because one input is a single zero byte, where a C string would
    // already end.
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"a\tb", R"(a\tb)"},
        {"line\nnext\r", R"(line\nnext\r)"},
        {"say \"hi\" \\ end", R"(say \"hi\" \\ end)"},
        {std::string("\x01", 1), R"(\u0001)"},
        {std::string("\0", 1), R"(\u0000)"},
        {"\b\f", R"(\u0008\u000c)"},
        {"\x1f\x1b", R"(\u001f\u001b)"},
        {"\x7f", "\x7f"},
        {"caf\xc3\xa9 \xff\x80", "caf\xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd"},
        {"a\xc0\x80" "b", R"(a\u0000b)"},
    };
    for (const Case& c : cases) {
        Diagnostics d;
        d.info("c", c.in);
        // The expected text is spliced between raw strings, so c.out holds the text as it stands
        // in the document, escapes included.
        EXPECT_EQ(JsonWriter::diagnosticsToJson(d),
                  R"({"ok":true,"diagnostics":[{"severity":"info","code":"c","message":")" + c.out + R"("}]})")
            << c.out;
    }
}

TEST(JsonWriter, PreviewResultWritesItsOwnOkField) {
    EXPECT_EQ(JsonWriter::previewResultToJson(PreviewResult{}),
              R"({"ok":false,"outputPath":"","rawfilePath":"","reportPath":"","classificationCode":"",)"
              R"("classificationStatus":"","classificationReason":"","outputSha256":"","rawfileSha256":"",)"
              R"("diagnostics":[]})");

    PreviewResult result;
    result.ok = true; // written as stored, even though the list holds an error
    // The path holds single backslashes; in the document each one is doubled.
    result.outputPath = "C:\\out\\a.riv";
    // Short values that differ from field to field make a swap of two fields visible in the text.
    result.rawfilePath = "1";
    result.reportPath = "2";
    result.classificationCode = "A_STATIC_ASSET_PREVIEW";
    result.classificationStatus = "3";
    result.classificationReason = "4";
    result.outputSha256 = "5";
    result.rawfileSha256 = "6";
    result.diagnostics.error("x.y", "z");
    result.diagnostics.info("odd", "severity");
    EXPECT_EQ(JsonWriter::previewResultToJson(result),
              R"({"ok":true,"outputPath":"C:\\out\\a.riv","rawfilePath":"1","reportPath":"2",)"
              R"("classificationCode":"A_STATIC_ASSET_PREVIEW","classificationStatus":"3",)"
              R"("classificationReason":"4","outputSha256":"5","rawfileSha256":"6",)"
              R"("diagnostics":[{"severity":"error","code":"x.y","message":"z"},)"
              R"({"severity":"info","code":"odd","message":"severity"}]})");
}

TEST(JsonWriter, PreviewPlan) {
    PreviewPlan plan;
    // Neither this path nor the id map below has a place in the expected text; they are set to
    // show that they stay out of the document.
    plan.resourceSourcePath = "never written";
    plan.idMap.put(1, 2);
    // An expectedResourceCount that was not set is written as -1, which keeps it apart from a real
    // count of 0.
    EXPECT_EQ(JsonWriter::previewPlanToJson(plan),
              R"({"allowWrite":false,"sourcePath":"","templatePath":"","outputPath":"","rawfilePath":"",)"
              R"("reportPath":"","classificationCode":"","classificationStatus":"","classificationReason":"",)"
              R"("expectedTemplateSha256":"","expectedResourceCount":-1,"writePhases":[],"capabilities":[]})");

    plan.allowWrite = true;
    plan.sourcePath = "in\t.rev";
    plan.expectedResourceCount = 3;
    plan.addWritePhase("copy-template");
    plan.addWritePhase("write-image-assets");
    auto partial = CapabilityResult::partial("StaticVisual", EvidenceLevel::inferred, FallbackMode::staticOnly, "why");
    // The last argument of partial() ends up under "reasons", while this call fills
    // "dependencies".
    partial.addDependency("RevResourceReader");
    plan.addCapability(partial);
    CapabilityResult odd;
    odd.name = "Odd";
    // Status 7 has to be written as "unsupported". The evidence level and fallback are left at
    // their defaults and come out as probeOnly and noPreview.
    odd.status = static_cast<CapabilityStatus>(7);
    plan.addCapability(odd);
    EXPECT_EQ(JsonWriter::previewPlanToJson(plan),
              R"({"allowWrite":true,"sourcePath":"in\t.rev","templatePath":"","outputPath":"","rawfilePath":"",)"
              R"("reportPath":"","classificationCode":"","classificationStatus":"","classificationReason":"",)"
              R"("expectedTemplateSha256":"","expectedResourceCount":3,)"
              R"("writePhases":["copy-template","write-image-assets"],"capabilities":[)"
              R"({"name":"StaticVisual","status":"partial","evidenceLevel":"inferred","fallback":"staticOnly",)"
              R"("dependencies":["RevResourceReader"],"reasons":["why"]},)"
              R"({"name":"Odd","status":"unsupported","evidenceLevel":"probeOnly","fallback":"noPreview",)"
              R"("dependencies":[],"reasons":[]}]})");
}
