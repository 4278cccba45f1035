/*
 * Checks which plans may go on to rendering, and with which diagnostics. Validation looks at the
 * paths and allowWrite first, and goes on to phases and capabilities only when writing is allowed.
 * Some phases need a writable capability, and the closure phases also hand the plan to a checker
 * that reports into the same list. The tests build plans by hand, compare the codes in order, and
 * finally call two of the checkers directly.
 */
#include "rive_preview/pipeline/preview_validator.hpp"

#include "rive_preview/pipeline/mesh_skin_closure_checker.hpp"
#include "rive_preview/pipeline/proxy_ownership_checker.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;

namespace {

using Codes = std::vector<std::string>;

// Passes the path and permission checks but has no phases or capabilities, so each test adds just
// what its case needs.
PreviewPlan writablePlan() {
    PreviewPlan plan;
    plan.sourcePath = "s.rev";
    plan.templatePath = "t.riv";
    plan.outputPath = "o.riv";
    plan.allowWrite = true;
    return plan;
}

// A partial status with inferred evidence is enough to be writable: writable("Assets") satisfies
// the write-assets phase below.
CapabilityResult writable(const std::string& name) {
    return CapabilityResult::partial(name, EvidenceLevel::inferred, FallbackMode::staticOnly, "test");
}

// Each call also checks that the report's ok flag agrees with its list. EXPECT is used because the
// fatal ASSERT macros cannot be used in a function that returns a value.
Codes validate(const PreviewPlan& plan) {
    const ValidationReport report = PreviewValidator().validateBeforeRender(plan);
    EXPECT_EQ(report.ok, report.diagnostics.ok());
    return codesOf(report.diagnostics);
}

} // namespace

TEST(PreviewValidator, PlanNotAllowedToWriteStopsAfterThePathChecks) {
    PreviewPlan plan;
    plan.sourcePath = "s.rev";
    plan.outputPath = "o.riv";
    plan.addWritePhase("write-assets"); // not looked at
    const ValidationReport report = PreviewValidator().validateBeforeRender(plan);
    EXPECT_FALSE(report.ok);
    // The empty template does not end the check, but the missing permission does. Otherwise
    // write-assets, which has no capability here, would add a third code.
    EXPECT_EQ(codesOf(report.diagnostics),
              (Codes{"preview_validator.empty_template", "preview_validator.write_not_allowed"}));
    EXPECT_EQ(report.diagnostics.entries()[1].message, "preview plan does not allow writing or rendering");

    // A default plan collects all three path errors rather than stopping at the first, and its
    // empty phase list goes unreported.
    EXPECT_EQ(validate(PreviewPlan{}), (Codes{"preview_validator.empty_source", "preview_validator.empty_template",
                                             "preview_validator.empty_output", "preview_validator.write_not_allowed"}));
}

TEST(PreviewValidator, EmptyWritablePlan) {
    EXPECT_EQ(validate(writablePlan()), (Codes{"preview_validator.empty_write_phases",
                                               "preview_validator.empty_capabilities",
                                               "preview_validator.no_visible_output"}));
}

TEST(PreviewValidator, PhasesRequireWritableCapabilities) {
    PreviewPlan plan = writablePlan();
    plan.addWritePhase("copy-template");
    plan.addWritePhase("write-runtime-stream");
    plan.addWritePhase("write-assets");
    plan.addWritePhase("write-visuals");
    plan.addCapability(CapabilityResult::unsupported("Assets", "none"));
    plan.addCapability(CapabilityResult::supported("TemplateCopy", EvidenceLevel::verified));
    const ValidationReport report = PreviewValidator().validateBeforeRender(plan);
    // The first two codes follow the order of the phases. RevRuntimeStream is missing altogether
    // and Assets is present but unsupported, and both give the same code. write-visuals has a code
    // of its own, while copy-template is satisfied by TemplateCopy.
    ASSERT_EQ(codesOf(report.diagnostics), (Codes{"preview_validator.required_capability_not_writable",
                                                  "preview_validator.required_capability_not_writable",
                                                  "preview_validator.missing_static_visual_capability"}));
    EXPECT_EQ(report.diagnostics.entries()[0].message, "write phase requires a writable capability: RevRuntimeStream");
    EXPECT_EQ(report.diagnostics.entries()[1].message, "write phase requires a writable capability: Assets");
    EXPECT_FALSE(report.ok);
}

TEST(PreviewValidator, PlannerPlansPass) {
    PreviewPlan stream = writablePlan();
    stream.addCapability(writable("RevRuntimeStream"));
    stream.addCapability(CapabilityResult::supported("TemplateCopy", EvidenceLevel::verified));
    stream.addWritePhase("write-runtime-stream");
    stream.addWritePhase("copy-template");
    // A stream plan needs no StaticVisual: the writable runtime stream is enough to avoid the
    // warning about visible output.
    EXPECT_EQ(validate(stream), Codes{});

    PreviewPlan images = writablePlan();
    images.addCapability(writable("Assets"));
    images.addCapability(writable("StaticVisual"));
    images.addCapability(CapabilityResult::supported("TemplateCopy", EvidenceLevel::verified));
    images.addWritePhase("copy-template");
    images.addWritePhase("write-visuals");
    images.addWritePhase("write-assets");
    EXPECT_EQ(validate(images), Codes{});

    PreviewPlan copyOnly = writablePlan();
    copyOnly.addCapability(CapabilityResult::supported("TemplateCopy", EvidenceLevel::verified));
    copyOnly.addWritePhase("copy-template");
    const ValidationReport report = PreviewValidator().validateBeforeRender(copyOnly);
    EXPECT_TRUE(report.ok);
    // A lone template copy is valid but shows nothing, so the code is a warning and ok stays true.
    // A code in the list does not by itself mean failure.
    EXPECT_EQ(codesOf(report.diagnostics), Codes{"preview_validator.no_visible_output"});
    EXPECT_EQ(report.diagnostics.entries()[0].severity, DiagnosticSeverity::warning);

    // A runtime stream capability of any status turns the warning into its own.
    copyOnly.addCapability(CapabilityResult::unsupported("RevRuntimeStream", "no"));
    EXPECT_EQ(validate(copyOnly), Codes{"preview_validator.rev_runtime_stream_skipped"});
}

TEST(PreviewValidator, ClosurePhasesRunTheirCheckers) {
    PreviewPlan plan = writablePlan();
    plan.addWritePhase("write-mesh-skin");
    plan.addCapability(writable("MeshSkin"));
    // A passing checker leaves a code too, so success here is one completion entry and not an
    // empty list.
    EXPECT_EQ(validate(plan), Codes{"mesh_skin_closure_checker.plan_level_complete"});

    // The entry is overwritten in place because a second MeshSkin added at the end would lose to
    // the first in a lookup by name.
    plan.capabilities[0] = CapabilityResult::unsupported("MeshSkin", "no");
    EXPECT_EQ(validate(plan), Codes{"mesh_skin_closure_checker.unsupported_capability"});

    PreviewPlan proxy = writablePlan();
    proxy.addWritePhase("write-proxy-ownership");
    proxy.addWritePhase("write-visuals");
    proxy.addCapability(writable("StaticVisual"));
    // The visuals phase is backed by its capability, so the missing proxy capability is the only
    // thing left to report.
    EXPECT_EQ(validate(proxy), Codes{"preview_validator.missing_proxy_ownership_capability"});

    PreviewPlan isolation = writablePlan();
    isolation.addWritePhase("write-animation-state-isolation");
    isolation.addCapability(writable("AnimationStateIsolation"));
    // A writable capability is not enough for this checker, which also wants an owner, accepted
    // animations and targets. It reports all three gaps in one run.
    EXPECT_EQ(validate(isolation), (Codes{"animation_state_isolation_checker.empty_owner",
                                          "animation_state_isolation_checker.empty_accepted_animations",
                                          "animation_state_isolation_checker.empty_targets"}));
    isolation.capabilities.clear();
    // An unrelated capability keeps the list from being empty, which would add a code of its own.
    // With the needed one missing, the checker's three codes disappear as well.
    isolation.addCapability(writable("Other"));
    EXPECT_EQ(validate(isolation), Codes{"preview_validator.missing_animation_state_isolation_capability"});
}

// Calls the checkers without the validator. Each returns its verdict and writes its reason into
// the caller's list, so every block starts with a fresh Diagnostics; an error left from an earlier
// block would turn the next verdict false.
TEST(PlanLevelCheckers, TwinsDifferOnlyInTheirTexts) {
    PreviewPlan plan = writablePlan();
    {
        Diagnostics d;
        EXPECT_FALSE(MeshSkinClosureChecker().check(plan, d));
        EXPECT_EQ(codesOf(d), Codes{"mesh_skin_closure_checker.missing_capability"});
        EXPECT_EQ(d.entries()[0].message, "preview plan does not contain MeshSkin capability");
    }
    plan.addCapability(writable("ProxyOwnership"));
    {
        Diagnostics d;
        // The plan has no write phases at all, yet the check passes: it judges the permission and
        // the capability, and leaves the choice of phases to the validator.
        EXPECT_TRUE(ProxyOwnershipChecker().check(plan, d));
        ASSERT_EQ(codesOf(d), Codes{"proxy_ownership_checker.plan_level_complete"});
        EXPECT_EQ(d.entries()[0].severity, DiagnosticSeverity::info);
    }
    plan.allowWrite = false;
    {
        Diagnostics d;
        // ProxyOwnership is still writable here, so the plan's withdrawn permission alone decides
        // the result.
        EXPECT_FALSE(ProxyOwnershipChecker().check(plan, d));
        EXPECT_EQ(codesOf(d), Codes{"proxy_ownership_checker.write_not_allowed"});
        EXPECT_EQ(d.entries()[0].message, "preview plan does not allow writing proxy ownership");
    }
    plan.allowWrite = true;
    {
        // An error already in the list makes even a passing check false.
        Diagnostics d;
        d.error("earlier", "x");
        EXPECT_FALSE(ProxyOwnershipChecker().check(plan, d));
    }
}
