/*
 * Checks that a result's ok flag never contradicts its diagnostics. Success needs an explicit
 * step, succeed or setting ok, and a list free of errors; fail and mergeDiagnostics add to that
 * same list, so an error keeps its effect.
 */
#include "rive_preview/model/preview_result.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(PreviewResult, FailAndSucceed) {
    PreviewResult fresh;
    EXPECT_FALSE(fresh.ok);
    fresh.succeed("out.riv");
    EXPECT_TRUE(fresh.ok);
    EXPECT_EQ(fresh.outputPath, "out.riv");

    fresh.fail("preview.failed", "it failed");
    EXPECT_FALSE(fresh.ok);
    ASSERT_EQ(fresh.diagnostics.entries().size(), 1u);
    EXPECT_EQ(fresh.diagnostics.entries()[0].code, "preview.failed");
    EXPECT_EQ(fresh.diagnostics.entries()[0].severity, DiagnosticSeverity::error);

    // The error in the list keeps a later succeed from reporting success.
    fresh.succeed("again.riv");
    EXPECT_FALSE(fresh.ok);
    // The path is stored even though success is refused, so callers must test ok rather than a
    // filled outputPath.
    EXPECT_EQ(fresh.outputPath, "again.riv");
}

TEST(PreviewResult, MergeNeverTurnsFailureIntoSuccess) {
    Diagnostics warnings;
    warnings.warning("w", "only a warning");
    Diagnostics errors;
    errors.error("e", "an error");

    PreviewResult ok;
    ok.ok = true;
    ok.mergeDiagnostics(warnings);
    EXPECT_TRUE(ok.ok);
    ok.mergeDiagnostics(errors);
    EXPECT_FALSE(ok.ok);
    EXPECT_EQ(ok.diagnostics.entries().size(), 2u);

    // A fresh result starts as not ok, and merging a list without errors must not raise it.
    PreviewResult notOk;
    notOk.mergeDiagnostics(warnings);
    EXPECT_FALSE(notOk.ok);
}
