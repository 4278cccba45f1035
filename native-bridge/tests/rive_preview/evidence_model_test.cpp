/*
 * Checks how a model keeps plain name lists beside richer evidence lists. Evidence adders fill
 * both, name adders fill the name list alone, and the has checks are satisfied by names. Code that
 * needs a size or level therefore cannot assume that an evidence record stands behind each name.
 */
#include "rive_preview/model/evidence_model.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(EvidenceModel, EmptyModelHasNothing) {
    const EvidenceModel m;
    EXPECT_EQ(m.fileKind, FileKind::unknown);
    EXPECT_FALSE(m.hasResources());
    EXPECT_FALSE(m.hasArtboards());
    EXPECT_FALSE(m.hasAnimations());
}

TEST(EvidenceModel, EvidenceAddersKeepNameListsInStep) {
    EvidenceModel m;
    m.addResourceEvidence(ResourceEvidence{"a.png", "png", 120, EvidenceLevel::verified});
    // The same name again is neither merged nor dropped. Both lists grow to 2, so an index in one
    // still matches the same index in the other.
    m.addResourceEvidence(ResourceEvidence{"a.png", "", 0, EvidenceLevel::probeOnly});
    m.addArtboardEvidence(ArtboardEvidence{"Main", 0, EvidenceLevel::inferred});
    m.addAnimationEvidence(AnimationEvidence{"Idle", 0, EvidenceLevel::probeOnly});
    EXPECT_EQ(m.resources, (std::vector<std::string>{"a.png", "a.png"}));
    ASSERT_EQ(m.resourceEvidence.size(), 2u);
    // The second record's size 0 must not overwrite the first one's 120.
    EXPECT_EQ(m.resourceEvidence[0].size, 120u);
    EXPECT_EQ(m.artboards, (std::vector<std::string>{"Main"}));
    EXPECT_EQ(m.animations, (std::vector<std::string>{"Idle"}));
    EXPECT_EQ(m.animationEvidence.size(), 1u);
    EXPECT_TRUE(m.hasResources());
    EXPECT_TRUE(m.hasArtboards());
    EXPECT_TRUE(m.hasAnimations());
}

TEST(EvidenceModel, NameAddersExtendNameListsAlone) {
    EvidenceModel m;
    m.addResource("b.webp");
    m.addArtboard("Art");
    m.addAnimation("Run");
    m.addDiagnostic("note");
    EXPECT_TRUE(m.hasResources());
    EXPECT_TRUE(m.resourceEvidence.empty());
    EXPECT_TRUE(m.artboardEvidence.empty());
    EXPECT_TRUE(m.animationEvidence.empty());
    EXPECT_EQ(m.diagnostics, (std::vector<std::string>{"note"}));
}
