/*
 * Checks a run's outcomes against a tab-separated list in both directions: first each outcome
 * against the list, then each listed file against the outcomes. Problems are added as non-fatal
 * test failures, so one run reports them all before the summary is printed.
 */
#include "support/known_differences.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace kelvara::test {

std::map<std::string, std::string> readKnownDifferences(const std::filesystem::path& list, const std::string& run) {
    std::map<std::string, std::string> known;
    std::ifstream in(list);
    // The test goes on after this failure with an empty map, so each differing file is then
    // reported as unlisted too.
    EXPECT_TRUE(in.good()) << "cannot read " << list;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        const std::size_t first = line.find('\t');
        // A missing first tab carries npos over, so one check below covers both tabs.
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) {
            if (!line.empty())
                ADD_FAILURE() << list.filename() << ": a row needs run, file and reason: " << line;
            continue;
        }
        // With first = 2 and second = 8, "r1<TAB>a.riv<TAB>blur" gives the 5 characters from 3,
        // "a.riv", and the rest as reason. Further tabs stay in the reason, and a later row for
        // the same file replaces the earlier one.
        if (line.compare(0, first, run) == 0 && first == run.size())
            known[line.substr(first + 1, second - first - 1)] = line.substr(second + 1);
    }
    return known;
}

void expectKnownDifferences(const std::filesystem::path& list, const std::string& run,
                            const std::map<std::string, std::string>& outcomes) {
    const std::map<std::string, std::string> known = readKnownDifferences(list, run);
    std::size_t matched = 0;
    for (const auto& [file, difference] : outcomes) {
        const bool listed = known.count(file) != 0;
        if (difference.empty()) {
            ++matched;
            if (listed)
                ADD_FAILURE() << run << ": " << file << " now matches the reference; remove its row from "
                              << list.filename();
        } else if (!listed) {
            ADD_FAILURE() << run << ": " << file << " differs from the reference and is not listed in "
                          << list.filename() << ": " << difference;
        }
    }
    // The loop above sees compared files alone, so a row for a renamed or deleted file would go
    // unnoticed without this pass.
    for (const auto& [file, reason] : known) {
        if (outcomes.count(file) == 0)
            ADD_FAILURE() << run << ": " << list.filename() << " lists " << file
                          << ", which was not compared (no such file or reference); remove its row";
    }
    std::cout << run << ": " << matched << " of " << outcomes.size() << " files match the reference, "
              << known.size() << " known differences\n";
}

} // namespace kelvara::test
