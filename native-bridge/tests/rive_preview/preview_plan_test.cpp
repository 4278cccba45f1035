/*
 * Exercises the plan as a record with two ordered lists, capabilities and write phases. The tests
 * fill them through addCapability and addWritePhase and then query by name. Both lists keep the
 * order of adding and accept duplicates, so what a lookup answers can depend on which entry came
 * first.
 */
#include "rive_preview/model/preview_plan.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(PreviewPlan, NewPlanDefaults) {
    const PreviewPlan plan;
    // The unset count is -1 because zero could be a real number of resources.
    EXPECT_EQ(plan.expectedResourceCount, -1);
    EXPECT_FALSE(plan.allowWrite);
    EXPECT_TRUE(plan.writePhases.empty());
    EXPECT_TRUE(plan.capabilities.empty());
    EXPECT_TRUE(plan.idMap.empty());
    EXPECT_EQ(plan.findCapability("StaticVisual"), nullptr);
    EXPECT_FALSE(plan.hasCapability("StaticVisual"));
    EXPECT_FALSE(plan.canWriteCapability("StaticVisual"));
    EXPECT_FALSE(plan.hasWritePhase("copy-template"));

    const PreviewRequest request;
    EXPECT_TRUE(request.sourcePath.empty() && request.templatePath.empty() && request.outputPath.empty() &&
                request.resourceSourcePath.empty());
}

TEST(PreviewPlan, FirstCapabilityOfANameDecides) {
    PreviewPlan plan;
    plan.addCapability(CapabilityResult::unsupported("StaticVisual", "no image"));
    plan.addCapability(CapabilityResult::supported("StaticVisual", EvidenceLevel::verified));
    // Presence and writability are separate questions: an unsupported entry still counts as
    // present, while canWriteCapability follows that first entry and ignores the supported one
    // added after it.
    EXPECT_TRUE(plan.hasCapability("StaticVisual"));
    const CapabilityResult* found = plan.findCapability("StaticVisual");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &plan.capabilities[0]);
    EXPECT_FALSE(plan.canWriteCapability("StaticVisual"));
    // Names are compared byte for byte.
    EXPECT_FALSE(plan.hasCapability("staticvisual"));
    EXPECT_EQ(plan.findCapability("StaticVisual "), nullptr);
}

TEST(PreviewPlan, WritePhasesKeepOrderAndDuplicates) {
    PreviewPlan plan;
    plan.addWritePhase("copy-template");
    plan.addWritePhase("write-runtime-stream");
    plan.addWritePhase("copy-template");
    EXPECT_EQ(plan.writePhases,
              (std::vector<std::string>{"copy-template", "write-runtime-stream", "copy-template"}));
    EXPECT_TRUE(plan.hasWritePhase("write-runtime-stream"));
    EXPECT_FALSE(plan.hasWritePhase("Copy-Template"));
}
