/*
 * Checks a diagnostic list that keeps insertion order and counts entries by severity. A single
 * error makes ok() false, while warnings and infos leave it true. Merging appends the other list's
 * entries after those already present.
 */
#include "rive_preview/core/diagnostics.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(Diagnostics, NewListIsOkAndEmpty) {
    Diagnostics d;
    EXPECT_TRUE(d.ok());
    EXPECT_FALSE(d.hasErrors());
    for (auto s : {DiagnosticSeverity::info, DiagnosticSeverity::warning, DiagnosticSeverity::error}) {
        EXPECT_EQ(d.count(s), 0u);
    }
}

TEST(Diagnostics, OneErrorMakesTheListFailForGood) {
    Diagnostics d;
    d.info("a.b", "x");
    d.warning("a.c", "y");
    EXPECT_TRUE(d.ok());
    d.error("a.d", "z");
    // Added after the error to show that ok() judges the whole list and not the latest entry.
    d.info("a.e", "w");
    EXPECT_FALSE(d.ok());
    EXPECT_TRUE(d.hasErrors());
    EXPECT_EQ(d.count(DiagnosticSeverity::warning), 1u);
    EXPECT_EQ(d.count(DiagnosticSeverity::info), 2u);
}

TEST(Diagnostics, EntriesAndMergeKeepOrder) {
    Diagnostics d;
    d.info("i", "");
    // An empty code or message is stored as given, without a substitute.
    d.error("", "e");
    d.warning("w", "msg: ");
    Diagnostics target;
    target.warning("own", "first");
    // Merging an empty list adds nothing.
    target.merge(Diagnostics{});
    ASSERT_EQ(target.entries().size(), 1u);
    target.merge(d);
    ASSERT_EQ(target.entries().size(), 4u);
    EXPECT_EQ(target.entries()[0].code, "own");
    EXPECT_EQ(target.entries()[1].severity, DiagnosticSeverity::info);
    EXPECT_EQ(target.entries()[1].message, "");
    EXPECT_EQ(target.entries()[2].code, "");
    EXPECT_EQ(target.entries()[2].severity, DiagnosticSeverity::error);
    EXPECT_EQ(target.entries()[3].message, "msg: ");
    // The merged list keeps its three entries, so merge copies them and does not move them out.
    EXPECT_EQ(d.entries().size(), 3u);
}

TEST(Diagnostics, SeverityText) {
    EXPECT_STREQ(toString(DiagnosticSeverity::info), "info");
    EXPECT_STREQ(toString(DiagnosticSeverity::warning), "warning");
    EXPECT_STREQ(toString(DiagnosticSeverity::error), "error");
    // A value without a name falls back to "info", so callers still get printable text.
    EXPECT_STREQ(toString(static_cast<DiagnosticSeverity>(7)), "info");
}
