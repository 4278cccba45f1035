/*
 * Fixes the rules that decide whether a capability may be written and whether it needs a fallback.
 * Writability depends on status and fallback together: supported passes, partial passes with
 * staticOnly but not with noPreview, and unsupported does not pass. The factories fill in those
 * fields, so the tests build results through them and read both answers back.
 */
#include "rive_preview/model/capability.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

// A result that nobody filled in must refuse writing, so a forgotten status cannot open a write
// path.
TEST(CapabilityResult, DefaultIsUnsupportedAndNotWritable) {
    const CapabilityResult c;
    EXPECT_EQ(c.status, CapabilityStatus::unsupported);
    EXPECT_EQ(c.evidenceLevel, EvidenceLevel::probeOnly);
    EXPECT_EQ(c.fallback, FallbackMode::noPreview);
    EXPECT_FALSE(c.canWrite());
    EXPECT_TRUE(c.requiresFallback());
}

TEST(CapabilityResult, FactoriesAndWritability) {
    const auto supported = CapabilityResult::supported("StaticVisual", EvidenceLevel::verified);
    EXPECT_EQ(supported.name, "StaticVisual");
    EXPECT_EQ(supported.evidenceLevel, EvidenceLevel::verified);
    EXPECT_EQ(supported.fallback, FallbackMode::none);
    EXPECT_TRUE(supported.reasons.empty());
    EXPECT_TRUE(supported.canWrite());
    EXPECT_FALSE(supported.requiresFallback());

    const auto partialStatic =
        CapabilityResult::partial("Skeleton", EvidenceLevel::inferred, FallbackMode::staticOnly, "no weights");
    EXPECT_EQ(partialStatic.status, CapabilityStatus::partial);
    EXPECT_EQ(partialStatic.reasons, (std::vector<std::string>{"no weights"}));
    EXPECT_TRUE(partialStatic.canWrite());
    EXPECT_TRUE(partialStatic.requiresFallback());

    // Status and evidence level match the case above. The fallback is what turns writability off.
    const auto partialNone =
        CapabilityResult::partial("Skeleton", EvidenceLevel::inferred, FallbackMode::noPreview, "nothing");
    EXPECT_FALSE(partialNone.canWrite());

    const auto unsupported = CapabilityResult::unsupported("Mesh", "no mesh");
    EXPECT_EQ(unsupported.status, CapabilityStatus::unsupported);
    EXPECT_EQ(unsupported.evidenceLevel, EvidenceLevel::probeOnly);
    EXPECT_EQ(unsupported.fallback, FallbackMode::noPreview);
    EXPECT_EQ(unsupported.reasons, (std::vector<std::string>{"no mesh"}));
    EXPECT_FALSE(unsupported.canWrite());
    EXPECT_TRUE(unsupported.requiresFallback());

    // Starts from a writable result and changes the status alone. An unknown value must be
    // refused, so canWrite has to accept known statuses instead of merely ruling out unsupported.
    CapabilityResult odd = supported;
    odd.status = static_cast<CapabilityStatus>(7);
    EXPECT_FALSE(odd.canWrite());
}

TEST(CapabilityResult, AddersAppendInOrder) {
    auto c = CapabilityResult::supported("TemplateCopy", EvidenceLevel::verified);
    c.addDependency("RevResourceReader");
    c.addDependency("RuntimeHeaderWriter");
    c.addReason("a");
    // The repeated reason is kept: the list records calls and is not a set.
    c.addReason("a");
    EXPECT_EQ(c.dependencies, (std::vector<std::string>{"RevResourceReader", "RuntimeHeaderWriter"}));
    EXPECT_EQ(c.reasons, (std::vector<std::string>{"a", "a"}));
}
