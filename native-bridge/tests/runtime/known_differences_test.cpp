// The corpus tests' lists of known differences: a file that differs must be
// listed, and a row fails as soon as its file matches or is no longer compared.
#include "support/known_differences.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

std::filesystem::path writeList(const std::string& rows) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("kelvara-known-" + std::to_string(::getpid()) + ".tsv");
    std::ofstream(path) << "run\tfile\treason\n" << rows;
    return path;
}

TEST(KnownDifferences, ListMustNameExactlyTheFilesThatDiffer) {
    const auto list = writeList("t0\tb.riv\tknown\nother\tc.riv\tanother run's row\n");
    const std::map<std::string, std::string> good{{"a.riv", ""}, {"b.riv", "3% of pixels"}, {"c.riv", ""}};
    kelvara::test::expectKnownDifferences(list, "t0", good);

    const struct {
        const char* name;
        std::map<std::string, std::string> outcomes;
        const char* failure;
    } cases[] = {
        {"unlisted difference", {{"a.riv", "1%"}, {"b.riv", "3%"}}, "a.riv differs from the reference and is not listed"},
        {"listed file matches", {{"a.riv", ""}, {"b.riv", ""}}, "b.riv now matches the reference; remove its row"},
        {"listed file not compared", {{"a.riv", ""}}, "lists b.riv, which was not compared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NONFATAL_FAILURE(kelvara::test::expectKnownDifferences(list, "t0", c.outcomes), c.failure);
    }
    std::filesystem::remove(list);
}

} // namespace
