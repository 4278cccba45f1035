/*
 * Checks the rule that an output path must not reach the source, the template or the resource
 * file. TemplateGuard compares spelled paths after folding them, which works for files that do not
 * exist, and also recognises existing files reached through links. The same checks cover the
 * temporary name used during a write. guard runs one check with a fresh Diagnostics list and
 * returns the verdict with the codes, and inputs are compared in a fixed order, so a refusal
 * reports one code.
 */
#include "rive_preview/pipeline/template_guard.hpp"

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

// The argument order is source, template, output, resource, the same as checkOutputPath. All but
// the last two calls' meaning rests on position, since the four are plain strings.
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
    // All four paths are empty, so comparing them first would find the output equal to the source.
    // The expected code shows that the empty check runs before that.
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
    // in.rev is never created here, so these matches come from the spelling alone and not from the
    // identity of a file on disk.
    const Case cases[] = {
        {"dot step", dir + "/./in.rev"},
        {"doubled separator", dir + "//in.rev"},
        {"folded parent step", dir + "/sub/../in.rev"},
        {"folded through a symlinked step", dir + "/link/../in.rev"},
    };
    // The link leads to /usr, so the system would resolve link/../in.rev to /in.rev. The guard
    // must still refuse it, because folding the text gives the source path.
    fs::create_directory_symlink("/usr", scratch.dir() / "link");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const GuardOutcome outcome = guard(source, "", c.output, "");
        EXPECT_FALSE(outcome.allowed);
        EXPECT_EQ(outcome.codes, Codes{"template_guard.source_overwrite"});
    }
}

TEST(TemplateGuard, RelativeOutputMatchesAbsoluteSource) {
    // A relative output is taken from the working folder, so it has to equal the absolute path
    // built here.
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
    // The output is /x/a.riv in every row. Row one matches source and template and reports the
    // source; row two matches template and resource and reports the template. The order is
    // therefore source, template, resource.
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

    // A different existing file passes.
    const std::string source = scratch.write("in.rev", {1, 2, 3});
    const std::string other = scratch.write("other.riv", {4});
    // Source and output both exist here, so the guard can compare the files themselves, and it
    // must find them different. The template path is set but does not exist, which is no reason to
    // refuse.
    const GuardOutcome outcome = guard(source, dir + "/t.riv", other, "");
    EXPECT_TRUE(outcome.allowed);
    EXPECT_TRUE(outcome.codes.empty());
}

// Names that are spelt differently but reach an existing input, for the
// output itself and for its temporary name.
TEST(TemplateGuard, AliasesOfAnExistingInputAreRefused) {
    const ScratchDir scratch;
    const fs::path dir = scratch.dir();
    const std::string source = scratch.write("src.rev", {1});
    const std::string templ = scratch.write("seed.riv", {2});
    const std::string resource = scratch.write("res.rev", {3});
    // The links are made after their targets, and the hard link needs its target to exist. It
    // shares the file itself with seed.riv, so no amount of path resolving would reveal it.
    fs::create_directory_symlink(dir, dir / "link");
    fs::create_symlink(dir / "src.rev", dir / "alias.rev");
    fs::create_hard_link(dir / "seed.riv", dir / "hard.riv");
    // out.riv does not exist, but its temporary name is a link to the resource. Filling that name
    // would write through the link into res.rev.
    fs::create_symlink(dir / "res.rev", dir / "out.riv.tmp");
    // /proc/self/cwd is a link to the working folder, so this spells the source path through it.
    // The relative part is worked out from the current working folder and holds only while that
    // stays the same.
    const std::string cwdAlias = "/proc/self/cwd/" + fs::relative(dir / "src.rev", fs::current_path()).string();
    struct Case {
        const char* label;
        std::string output;
        const char* code;
    };
    const Case cases[] = {
        {"through a linked folder", (dir / "link" / "src.rev").string(), "template_guard.source_overwrite"},
        {"symbolic link to the source", (dir / "alias.rev").string(), "template_guard.source_overwrite"},
        {"working folder alias", cwdAlias, "template_guard.source_overwrite"},
        {"hard link to the template", (dir / "hard.riv").string(), "template_guard.template_overwrite"},
        {"linked folder to the template", (dir / "link" / "seed.riv").string(), "template_guard.template_overwrite"},
        {"temporary name reaches the resource", (dir / "out.riv").string(),
         "template_guard.resource_source_overwrite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The three inputs are the same for each row, so the code also shows which of them the
        // alias was traced to.
        EXPECT_EQ(guard(source, templ, c.output, resource).codes, Codes{c.code});
    }
}

// The atomic write fills "<output>.tmp" first; that name must not be an input.
TEST(TemplateGuard, TemporaryNameOfTheOutputMustNotBeAnInput) {
    // None of these files exist, so the temporary name is matched by its spelling. In the last
    // check the input carries the dot step, which shows that inputs are folded as well as the
    // output.
    EXPECT_EQ(guard("/x/out.riv.tmp", "/x/t.riv", "/x/out.riv", "").codes,
              Codes{"template_guard.source_overwrite"});
    EXPECT_EQ(guard("/x/s.rev", "/x/out.riv.tmp", "/x/out.riv", "").codes,
              Codes{"template_guard.template_overwrite"});
    EXPECT_EQ(guard("/x/s.rev", "/x/t.riv", "/x/out.riv", "/x/./out.riv.tmp").codes,
              Codes{"template_guard.resource_source_overwrite"});
}
