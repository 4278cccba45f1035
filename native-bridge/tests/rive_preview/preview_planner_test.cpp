/*
 * Feeds the planner small evidence models and scratch files, then checks the capabilities, write
 * phases, classification and messages of the resulting plan. Evidence gives the source path, the
 * file kind and perhaps a resource; a separate resource source file can supply an image that the
 * evidence lacks. The caller's Diagnostics list is both output and input: planning appends its
 * steps to it, and an error found there, old or new, clears allowWrite.
 */
#include "rive_preview/pipeline/preview_planner.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;
using kelvara::test::RevFixture;
using kelvara::test::ScratchDir;

namespace {

using Names = std::vector<std::string>;

Names capabilityNames(const PreviewPlan& plan) {
    Names names;
    for (const CapabilityResult& c : plan.capabilities) {
        names.push_back(c.name);
    }
    return names;
}

// Keeps the order of the plan, so comparing the result with a literal list pins the order of the
// writable capabilities as well as their names.
Names writableNames(const PreviewPlan& plan) {
    Names names;
    for (const CapabilityResult& c : plan.capabilities) {
        if (c.canWrite()) {
            names.push_back(c.name);
        }
    }
    return names;
}

// Without resources the model lists no image at all, so any writable Assets capability must then
// come from the resource source file.
EvidenceModel evidence(const std::string& source, FileKind kind, bool resources) {
    EvidenceModel model;
    model.sourcePath = source;
    model.fileKind = kind;
    if (resources) {
        model.addResource("png@0");
    }
    return model;
}

} // namespace

TEST(PreviewPlanner, PlansByEvidence) {
    const ScratchDir scratch;
    // The two files differ in what counts as an image: a complete PNG behind two filler bytes
    // does, while text followed by an SVG block does not.
    const std::string withImage = scratch.write("image.bin", RevFixture().text("xx").png1x1().bytes());
    const std::string noImage = scratch.write("plain.bin", RevFixture().text("nothing here").svg().bytes());
    struct Case {
        const char* label;
        FileKind kind;
        bool resources;
        std::string resourceSource;
        Names writable;
        Names phases;
        const char* code;
        const char* status;
    };
    // Order matters here: the runtime stream phase comes before the template copy, and the two
    // image phases follow it.
    const Names all = {"write-runtime-stream", "copy-template", "write-visuals", "write-assets"};
    // The kind decides the classification for rev: its code stays the same with or without an
    // image. An image, from the evidence or from the resource file, adds Assets and StaticVisual
    // plus their two phases. For example, the third row has neither, so only RevRuntimeStream and
    // TemplateCopy remain, with two phases instead of four.
    const Case cases[] = {
        {"rev with resources", FileKind::rev, true, noImage,
         {"Assets", "RevRuntimeStream", "StaticVisual", "TemplateCopy"}, all,
         "B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE", "candidate"},
        {"rev, image in resource source", FileKind::rev, false, withImage,
         {"Assets", "RevRuntimeStream", "StaticVisual", "TemplateCopy"}, all,
         "B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE", "candidate"},
        {"rev, no image anywhere", FileKind::rev, false, noImage,
         {"RevRuntimeStream", "TemplateCopy"}, {"write-runtime-stream", "copy-template"},
         "B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE", "candidate"},
        {"riv with resources", FileKind::riv, true, noImage,
         {"Assets", "StaticVisual", "TemplateCopy"}, {"copy-template", "write-visuals", "write-assets"},
         "A_STATIC_ASSET_PREVIEW", "supported"},
        {"unknown, image in resource source", FileKind::unknown, false, withImage,
         {"Assets", "StaticVisual", "TemplateCopy"}, {"copy-template", "write-visuals", "write-assets"},
         "A_STATIC_ASSET_PREVIEW", "supported"},
        {"unknown, no image", FileKind::unknown, false, noImage,
         {"TemplateCopy"}, {"copy-template"}, "PARTIAL_SAFE_EMPTY_PREVIEW", "partial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Diagnostics d;
        // src.rev is not created on disk. No read failure is expected all the same, because a
        // resource source is named and the evidence is already built.
        const PreviewPlan plan =
            kelvara::test::createPlan(evidence(scratch.path("src.rev"), c.kind, c.resources), "t.riv", "o.riv",
                                        c.resourceSource, d);
        EXPECT_EQ(writableNames(plan), c.writable);
        EXPECT_EQ(plan.writePhases, c.phases);
        EXPECT_EQ(plan.classificationCode, c.code);
        EXPECT_EQ(plan.classificationStatus, c.status);
        EXPECT_TRUE(plan.allowWrite);
        // These fields stay at their unset values after planning, so a caller cannot take a count,
        // hash or raw file path from the plan.
        EXPECT_EQ(plan.expectedResourceCount, -1);
        EXPECT_TRUE(plan.expectedTemplateSha256.empty());
        EXPECT_TRUE(plan.rawfilePath.empty());
        // Every capability name once, so first-match lookups see the final word.
        Names names = capabilityNames(plan);
        // adjacent_find compares neighbours only, so the names must be sorted before it can prove
        // that there are no duplicates.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
        // The codes follow the order of the work: detect capabilities, classify, then decide about
        // writing.
        EXPECT_EQ(codesOf(d), (Names{"capability_detector.complete", "preview_classifier.classified",
                                     "preview_planner.copy_template_enabled"}));
    }
}

TEST(PreviewPlanner, ReplacedAssetsCapabilityKeepsItsPlace) {
    const ScratchDir scratch;
    const std::string withImage = scratch.write("image.bin", RevFixture().png1x1().bytes());
    Diagnostics d;
    const PreviewPlan plan =
        kelvara::test::createPlan(evidence("s.rev", FileKind::unknown, false), "t.riv", "o.riv", withImage, d);
    // Assets must stand at index 0 although its reason comes from the resource file. An updated
    // entry appended at the end would be hidden by an earlier one of the same name, since lookups
    // stop at the first match. The assertion also guards the fixed indexes used below.
    ASSERT_EQ(capabilityNames(plan), (Names{"Assets", "Timeline", "MeshSkin", "ProxyOwnership",
                                            "AnimationStateIsolation", "StaticVisual", "TemplateCopy"}));
    const CapabilityResult& assets = plan.capabilities[0];
    EXPECT_EQ(assets.reasons, Names{"resource source contains writable PNG/WebP blocks"});
    EXPECT_EQ(assets.dependencies, Names{"RevResourceReader"});
    EXPECT_EQ(plan.capabilities[5].dependencies, (Names{"RevResourceReader", "StaticVisualWriter"}));
    EXPECT_EQ(plan.capabilities[6].status, CapabilityStatus::supported);
    EXPECT_EQ(plan.capabilities[6].evidenceLevel, EvidenceLevel::verified);
    EXPECT_EQ(plan.capabilities[6].dependencies, (Names{"TemplateGuard", "RivTemplateCopier"}));
    EXPECT_EQ(plan.resourceSourcePath, withImage);
    // Entry 0 belongs to the detector; entry 1 is the classifier's message, prefixed with the
    // classification code, and entry 2 is the planner's.
    EXPECT_EQ(d.entries()[1].message,
              "A_STATIC_ASSET_PREVIEW: source contains PNG/WebP resources that can be shown as a safe static preview");
    EXPECT_EQ(d.entries()[2].message, "preview plan allows writing a static visible preview from source image resources");
}

TEST(PreviewPlanner, IncompleteEmptyAndSvgBlocksAreNotImages) {
    const ScratchDir scratch;
    RevFixture fixture;
    // None of these parts may count as an image: the SVG block is the wrong format, and the PNG
    // signature has only text after it. A detector that matched the signature alone would make
    // Assets writable here.
    fixture.svg("<rect/>").text("..").pngSignature().text("no chunks follow");
    const std::string resource = scratch.write("r.bin", fixture.bytes());
    Diagnostics d;
    const PreviewPlan plan =
        kelvara::test::createPlan(evidence("s.rev", FileKind::unknown, false), "t.riv", "o.riv", resource, d);
    EXPECT_FALSE(plan.canWriteCapability("Assets"));
    EXPECT_EQ(plan.classificationCode, "PARTIAL_SAFE_EMPTY_PREVIEW");
    EXPECT_EQ(d.entries().back().message,
              "preview plan allows copying a safe empty runtime seed; unsupported visual features are skipped");
}

TEST(PreviewPlanner, EmptyResourceArgumentFallsBackToTheSource) {
    const ScratchDir scratch;
    const std::string source = scratch.write("s.rev", RevFixture().text("abc").png1x1().bytes());
    Diagnostics d;
    const PreviewPlan plan = kelvara::test::createPlan(evidence(source, FileKind::rev, false), "t.riv", "o.riv", "", d);
    // The plan stores the source path in place of the empty argument, so later steps need no
    // fallback of their own. The source must therefore be a real file in this test, and the PNG
    // behind "abc" is what makes Assets writable.
    EXPECT_EQ(plan.resourceSourcePath, source);
    EXPECT_EQ(plan.sourcePath, source);
    EXPECT_TRUE(plan.canWriteCapability("Assets"));
    // For a rev source the stream message wins, even though an image is available too.
    EXPECT_EQ(d.entries().back().message,
              "preview plan allows wrapping a rev-like ART runtime stream as a RIVE candidate");
}

TEST(PreviewPlanner, UnreadableResourceSourceDisablesWriting) {
    const ScratchDir scratch;
    const std::string missing = scratch.path("missing.bin");
    Diagnostics d;
    const PreviewPlan plan =
        kelvara::test::createPlan(evidence("s.rev", FileKind::unknown, false), "t.riv", "o.riv", missing, d);
    // The failed read leaves a plan that is still classified and still has a write phase, so
    // callers must look at allowWrite and not at whether phases exist.
    EXPECT_FALSE(plan.allowWrite);
    EXPECT_EQ(plan.classificationCode, "PARTIAL_SAFE_EMPTY_PREVIEW");
    EXPECT_EQ(plan.writePhases, Names{"copy-template"});
    // The classifier's usual code is absent from this list; the read failure stands between the
    // detector and the planner.
    ASSERT_EQ(codesOf(d), (Names{"capability_detector.complete", "file.read_failed", "preview_planner.write_disabled"}));
    // The closing entry is only informational, because the error that blocks writing is already in
    // the list.
    EXPECT_EQ(d.entries()[2].severity, DiagnosticSeverity::info);
    EXPECT_EQ(d.entries()[2].message, "preview plan is not writable because diagnostics already contain errors");
}

TEST(PreviewPlanner, EarlierErrorInTheListDisablesWriting) {
    Diagnostics d;
    // Recorded before planning starts, this error shows that the planner neither clears the list
    // nor looks only at its own entries. The classification still follows the evidence.
    d.error("earlier.failure", "from the evidence reader");
    const PreviewPlan plan =
        kelvara::test::createPlan(evidence("s.rev", FileKind::rev, true), "t.riv", "o.riv", "r.bin", d);
    EXPECT_FALSE(plan.allowWrite);
    EXPECT_EQ(plan.classificationCode, "B_RUNTIME_STREAM_DIRECT_WRAP_CANDIDATE");
    EXPECT_EQ(codesOf(d).back(), "preview_planner.write_disabled");
}
