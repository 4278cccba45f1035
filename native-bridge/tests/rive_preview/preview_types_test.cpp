/*
 * Pins the exact text that toString gives for the preview enums, both for their named values and
 * for numbers outside them. A renamed text or a changed fallback shows up here.
 */
#include "rive_preview/model/preview_types.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(PreviewTypes, TextForms) {
    EXPECT_EQ(toString(FileKind::unknown), "unknown");
    EXPECT_EQ(toString(FileKind::rev), "rev");
    EXPECT_EQ(toString(FileKind::riv), "riv");
    // The enumerator ends in an underscore because template is a C++ keyword; the printed text
    // drops it.
    EXPECT_EQ(toString(FileKind::template_), "template");
    EXPECT_EQ(toString(EvidenceLevel::verified), "verified");
    EXPECT_EQ(toString(EvidenceLevel::inferred), "inferred");
    EXPECT_EQ(toString(EvidenceLevel::probeOnly), "probeOnly");
    EXPECT_EQ(toString(CapabilityStatus::supported), "supported");
    EXPECT_EQ(toString(CapabilityStatus::partial), "partial");
    EXPECT_EQ(toString(CapabilityStatus::unsupported), "unsupported");
    EXPECT_EQ(toString(FallbackMode::none), "none");
    EXPECT_EQ(toString(FallbackMode::skip), "skip");
    EXPECT_EQ(toString(FallbackMode::staticOnly), "staticOnly");
    EXPECT_EQ(toString(FallbackMode::skeletonOnly), "skeletonOnly");
    EXPECT_EQ(toString(FallbackMode::noPreview), "noPreview");
    EXPECT_EQ(toString(ObjectIdSpace::unknown), "unknown");
    EXPECT_EQ(toString(ObjectIdSpace::source), "source");
    EXPECT_EQ(toString(ObjectIdSpace::template_), "template");
    EXPECT_EQ(toString(ObjectIdSpace::output), "output");
}

// The casts produce numbers that match no named value, so toString must return a fixed text
// instead of failing. The fallback differs by enum and is not always "unknown": status 7 prints
// "unsupported" and fallback mode 12 prints "noPreview".
TEST(PreviewTypes, OutOfRangeValuesPrintTheirFallbackText) {
    EXPECT_EQ(toString(static_cast<FileKind>(9)), "unknown");
    EXPECT_EQ(toString(static_cast<EvidenceLevel>(5)), "probeOnly");
    EXPECT_EQ(toString(static_cast<CapabilityStatus>(7)), "unsupported");
    EXPECT_EQ(toString(static_cast<FallbackMode>(12)), "noPreview");
    EXPECT_EQ(toString(static_cast<ObjectIdSpace>(9)), "unknown");
}
