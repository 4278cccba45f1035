// One corpus file per setter kind whose set property is bound to something
// drawn: the frame after the reference's setters differs from the frame
// without them, and equals the reference's frame after the same setters.
#include "corpus_runs.hpp"
#include "support/corpus.hpp"
#include "support/frame_compare.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EffectCase {
    const char* kind;
    const char* file;
};

class ViewModelSetterEffect : public testing::TestWithParam<EffectCase> {};

TEST_P(ViewModelSetterEffect, ChangesTheFrameAsTheReferenceDoes) {
    KELVARA_REQUIRE_CORPUS();
    const auto riv = kelvara::test::corpusRivDir() / GetParam().file;
    const auto plain = kelvara::test::playCorpusRun(riv, kelvara::test::CorpusRun::viewModel);
    const auto set = kelvara::test::playCorpusRun(riv, kelvara::test::CorpusRun::viewModelSet);
    ASSERT_TRUE(plain.failure.empty()) << plain.failure;
    ASSERT_TRUE(set.failure.empty()) << set.failure;
    ASSERT_EQ(plain.frames.size(), 5u);
    ASSERT_EQ(set.frames.size(), 5u);
    // Frame 3 is t = 1.00, the first after the setters.
    const auto& before = plain.frames[3].rgba;
    const auto& after = set.frames[3].rgba;
    ASSERT_FALSE(after.empty());
    EXPECT_GT(kelvara::test::compareFrame(after, before).offPixels, 0u) << "the set changed nothing that shows";
    const auto reference = kelvara::test::readReferenceFrame(set.frames[3].reference);
    ASSERT_TRUE(reference.has_value()) << set.frames[3].reference;
    const auto verdict = kelvara::test::compareFrame(after, reference->rgba);
    EXPECT_TRUE(verdict.matches()) << verdict.offPixels << " pixels off, " << verdict.allowedOff << " allowed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ViewModelSetterEffect,
                         testing::Values(EffectCase{"number", "unit/ai_assitant.riv"},
                                         EffectCase{"boolean", "unit/drag_event.riv"},
                                         EffectCase{"color", "unit/library_vmtest_1_host.riv"},
                                         EffectCase{"enum", "unit/custom_property_enum.riv"},
                                         EffectCase{"trigger", "unit/event_trigger_event.riv"}),
                         [](const testing::TestParamInfo<EffectCase>& param) { return std::string(param.param.kind); });

} // namespace
