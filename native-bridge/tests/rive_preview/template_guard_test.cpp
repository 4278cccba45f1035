#include "rive_preview/template_guard.hpp"

#include "preview_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace quorlin::rive_preview;
using kelvara::test::codesOf;
using kelvara::test::ScratchDir;

namespace {

namespace fs = std::filesystem;

struct GuardOutcome {
    bool allowed;
    std::vector<std::string> codes;
};

GuardOutcome guard(const std::string& source, const std::string& templ, const std::string& output,
                   const std::string& resource) {
    Diagnostics d;
    const bool allowed = TemplateGuard().checkOutputPath(source, templ, output, resource, d);
    return {allowed, codesOf(d)};
}

using Codes = std::vector<std::string>;

} // namespace

TEST(TemplateGuard, EmptyOutputIsRefusedBeforeAnythingElse) {
    Diagnostics d;
    EXPECT_FALSE(TemplateGuard().checkOutputPath("", "", "", "", d));
    ASSERT_EQ(codesOf(d), Codes{"template_guard.empty_output"});
    EXPECT_EQ(d.entries()[0].message, "output path is empty");
    EXPECT_EQ(d.entries()[0].severity, DiagnosticSeverity::error);
}

TEST(TemplateGuard, OtherSpellingsOfAnInputAreRefused) {
    const ScratchDir scratch;
    const std::string dir = scratch.dir().string();
    const std::string source = dir + "/in.rev";
    struct Case {
        const char* label;
        std::string output;
    };
    const Case cases[] = {
        {"dot step", dir + "/./in.rev"},
        {"doubled separator", dir + "//in.rev"},
        {"folded parent step", dir + "/sub/../in.rev"},
        {"folded through a symlinked step", dir + "/link/../in.rev"},
    };
    fs::create_directory_symlink("/usr", scratch.dir() / "link");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const GuardOutcome outcome = guard(source, "", c.output, "");
        EXPECT_FALSE(outcome.allowed);
        EXPECT_EQ(outcome.codes, Codes{"template_guard.source_overwrite"});
    }
}

TEST(TemplateGuard, RelativeOutputMatchesAbsoluteSource) {
    const std::string absolute = (fs::current_path() / "some_source.rev").string();
    const GuardOutcome outcome = guard(absolute, "", "some_source.rev", "");
    EXPECT_FALSE(outcome.allowed);
    EXPECT_EQ(outcome.codes, Codes{"template_guard.source_overwrite"});
}

TEST(TemplateGuard, FirstMatchingInputDecidesTheError) {
    struct Case {
        const char* source;
        const char* templ;
        const char* resource;
        const char* code;
    };
    const Case cases[] = {
        {"/x/a.riv", "/x/a.riv", "", "template_guard.source_overwrite"},
        {"/x/s.rev", "/x/a.riv", "/x/a.riv", "template_guard.template_overwrite"},
        {"/x/s.rev", "/x/t.riv", "/x/a.riv", "template_guard.resource_source_overwrite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Diagnostics d;
        EXPECT_FALSE(TemplateGuard().checkOutputPath(c.source, c.templ, "/x/a.riv", c.resource, d));
        ASSERT_EQ(codesOf(d), Codes{c.code});
    }
    Diagnostics d;
    TemplateGuard().checkOutputPath("/x/s.rev", "/x/t.riv", "/x/t.riv", "", d);
    EXPECT_EQ(d.entries()[0].message, "output path must not overwrite template");
}

TEST(TemplateGuard, DistinctPathsPass) {
    const ScratchDir scratch;
    const std::string dir = scratch.dir().string();
    // Letter case and empty inputs never match.
    EXPECT_TRUE(guard(dir + "/In.rev", "", dir + "/in.rev", "").allowed);
    EXPECT_TRUE(guard("", "", dir + "/out.riv", "").allowed);

    // Two names of one file through a hard link are different paths.
    const std::string source = scratch.write("in.rev", {1, 2, 3});
    fs::create_hard_link(source, scratch.dir() / "hard.rev");
    const GuardOutcome outcome = guard(source, dir + "/t.riv", dir + "/hard.rev", "");
    EXPECT_TRUE(outcome.allowed);
    EXPECT_TRUE(outcome.codes.empty());
}

// The atomic write fills "<output>.tmp" first; that name must not be an input.
TEST(TemplateGuard, TemporaryNameOfTheOutputMustNotBeAnInput) {
    EXPECT_EQ(guard("/x/out.riv.tmp", "/x/t.riv", "/x/out.riv", "").codes,
              Codes{"template_guard.source_overwrite"});
    EXPECT_EQ(guard("/x/s.rev", "/x/out.riv.tmp", "/x/out.riv", "").codes,
              Codes{"template_guard.template_overwrite"});
    EXPECT_EQ(guard("/x/s.rev", "/x/t.riv", "/x/out.riv", "/x/./out.riv.tmp").codes,
              Codes{"template_guard.resource_source_overwrite"});
}
