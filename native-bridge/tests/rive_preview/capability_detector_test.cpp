/*
 * Pins down which capabilities the detector reports for a source, in which order, and which of
 * them may be written. Each test hands it a small hand-made evidence model and compares the names
 * first, because the other checks address results by position. Image evidence makes Assets
 * writable, while RevRuntimeStream appears for the rev kind but not for riv or unknown.
 */
#include "rive_preview/pipeline/capability_detector.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;

namespace {

// Reduces the results to their names, so one comparison covers presence, absence and order.
std::vector<std::string> namesOf(const std::vector<CapabilityResult>& capabilities) {
    std::vector<std::string> names;
    for (const CapabilityResult& c : capabilities) {
        names.push_back(c.name);
    }
    return names;
}

// Each flag decides whether its list holds one name or stays empty.
EvidenceModel evidence(FileKind kind, bool resources, bool animations) {
    EvidenceModel model;
    model.fileKind = kind;
    if (resources) {
        model.addResource("png@0");
    }
    if (animations) {
        model.addAnimation("Idle");
    }
    return model;
}

using Names = std::vector<std::string>;

} // namespace

TEST(CapabilityDetector, UnreadableSourceGetsFiveUnsupportedCapabilities) {
    Diagnostics d;
    const auto caps = CapabilityDetector().detect(evidence(FileKind::unknown, false, false), d);
    // Fatal on mismatch, because caps[0] to caps[4] are indexed below.
    ASSERT_EQ(namesOf(caps), (Names{"Assets", "Timeline", "MeshSkin", "ProxyOwnership", "AnimationStateIsolation"}));
    for (const CapabilityResult& c : caps) {
        EXPECT_EQ(c.status, CapabilityStatus::unsupported) << c.name;
        EXPECT_FALSE(c.canWrite()) << c.name;
        // Fatal as well, since reasons[0] is read after the loop.
        ASSERT_EQ(c.reasons.size(), 1u);
    }
    EXPECT_EQ(caps[0].reasons[0], "no embedded resource block was detected");
    EXPECT_EQ(caps[1].reasons[0], "no animation name evidence was detected");
    EXPECT_TRUE(caps[1].dependencies.empty());
    EXPECT_EQ(caps[4].dependencies, (Names{"RuntimeRecordParser", "KeyedDoubleTrackExtractor"}));
    ASSERT_EQ(codesOf(d), Names{"capability_detector.complete"});
    EXPECT_EQ(d.entries()[0].message, "capability detection completed with conservative defaults");
}

TEST(CapabilityDetector, RevLikeSourceWithImagesAndAnimations) {
    Diagnostics d;
    const auto caps = CapabilityDetector().detect(evidence(FileKind::rev, true, true), d);
    // RevRuntimeStream takes index 1, which moves Timeline from 1 to 2 compared with the
    // unreadable source.
    ASSERT_EQ(namesOf(caps), (Names{"Assets", "RevRuntimeStream", "Timeline", "MeshSkin", "ProxyOwnership",
                                    "AnimationStateIsolation"}));
    EXPECT_TRUE(caps[0].canWrite());
    EXPECT_EQ(caps[0].status, CapabilityStatus::partial);
    EXPECT_EQ(caps[0].evidenceLevel, EvidenceLevel::inferred);
    EXPECT_EQ(caps[0].fallback, FallbackMode::staticOnly);
    EXPECT_EQ(caps[0].dependencies, Names{"RevResourceReader"});
    EXPECT_TRUE(caps[1].canWrite());
    // A writable result can still carry a fallback: skip here, staticOnly for Assets.
    EXPECT_EQ(caps[1].fallback, FallbackMode::skip);
    EXPECT_EQ(caps[1].dependencies, (Names{"RuntimeHeaderWriter", "RuntimePropertyToCWriter"}));
    EXPECT_FALSE(caps[2].canWrite());
    EXPECT_EQ(caps[2].dependencies, (Names{"RuntimeRecordParser", "KeyframeWriter"}));
    EXPECT_EQ(caps[2].reasons[0],
              "animation names were detected, but keyframe/runtime closure parsing is not implemented yet");
    // From Timeline onwards nothing may be written, even though an animation name was found.
    for (std::size_t i = 2; i < caps.size(); ++i) {
        EXPECT_FALSE(caps[i].canWrite()) << caps[i].name;
    }
}

TEST(CapabilityDetector, RuntimeFileNeverOffersTheRuntimeStream) {
    Diagnostics d;
    const auto caps = CapabilityDetector().detect(evidence(FileKind::riv, true, false), d);
    EXPECT_EQ(namesOf(caps), (Names{"Assets", "Timeline", "MeshSkin", "ProxyOwnership", "AnimationStateIsolation"}));
    // An embedded image is enough to make Assets writable for this kind too.
    EXPECT_TRUE(caps[0].canWrite());
}
