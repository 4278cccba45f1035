#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace kelvara::test {

// A corpus run's list of files known to differ from the reference: one row a
// file, "run<TAB>file<TAB>reason", after a header row; rows of other runs
// are left to their own tests.
std::map<std::string, std::string> readKnownDifferences(const std::filesystem::path& list, const std::string& run);

// Holds one run's outcome to its list: outcomes maps each compared file to ""
// when it matches the reference, else to how it differs. Every file that
// differs must be listed and every listed file must still differ, so the
// number of matches is exact (compared files less the list) and a row goes
// stale the moment its file starts to match.
void expectKnownDifferences(const std::filesystem::path& list, const std::string& run,
                            const std::map<std::string, std::string>& outcomes);

} // namespace kelvara::test
