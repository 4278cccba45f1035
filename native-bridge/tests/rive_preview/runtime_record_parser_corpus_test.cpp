/*
 * Parses each corpus file and compares the number of records with the object count in a
 * tab-separated manifest. The manifest is loaded first into a map keyed by relative path, which is
 * then looked up for each file found on disk. A file passes when the diagnostics are ok, the last
 * one reports completion, the counts match and the final record ends at the end of the file.
 */
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include "support/corpus.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace quorlin::rive_preview;
namespace fs = std::filesystem;

namespace {

// MANIFEST.tsv: path (relative to riv/), size, format, objects, features.
std::map<std::string, std::uint64_t> manifestObjectCounts(const fs::path& manifest) {
    std::map<std::string, std::uint64_t> counts;
    std::ifstream in(manifest);
    std::string line;
    std::getline(in, line);
    std::istringstream header(line);
    std::vector<std::string> columns;
    for (std::string column; std::getline(header, column, '\t');) {
        columns.push_back(column);
    }
    // The column count serves as "not found", since no valid index can equal it. Columns are
    // located by name, so their order in the manifest is free.
    std::size_t fileColumn = columns.size();
    std::size_t objectsColumn = columns.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == "file") fileColumn = i;
        if (columns[i] == "objects") objectsColumn = i;
    }
    if (fileColumn == columns.size() || objectsColumn == columns.size()) {
        return counts;
    }
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::vector<std::string> cells;
        for (std::string cell; std::getline(row, cell, '\t');) {
            cells.push_back(cell);
        }
        // Rows too short to hold both cells, such as blank lines, are skipped. A count that is not
        // a number makes stoull throw.
        if (cells.size() > std::max(fileColumn, objectsColumn)) {
            counts[cells[fileColumn]] = std::stoull(cells[objectsColumn]);
        }
    }
    return counts;
}

} // namespace

TEST(RuntimeRecordParserCorpus, EveryFileParsesCompletely) {
    KELVARA_REQUIRE_CORPUS();
    const fs::path rivDir = kelvara::test::corpusRivDir();
    const auto expected = manifestObjectCounts(rivDir.parent_path() / "MANIFEST.tsv");
    ASSERT_FALSE(expected.empty()) << "no object counts in MANIFEST.tsv";

    const auto files = kelvara::test::corpusRivFiles();
    ASSERT_FALSE(files.empty());
    const RuntimeRecordParser parser;
    for (const fs::path& file : files) {
        // The generic form uses forward slashes on every platform, so it can match the manifest
        // keys.
        const std::string name = fs::relative(file, rivDir).generic_string();
        const auto raw = kelvara::test::readFileBytes(file);
        const std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
        Diagnostics d;
        const auto records = parser.parse(bytes, d);
        EXPECT_TRUE(d.ok()) << name;
        ASSERT_FALSE(d.entries().empty()) << name;
        EXPECT_EQ(d.entries().back().code, "runtime_record_parser.complete") << name;
        const auto it = expected.find(name);
        ASSERT_NE(it, expected.end()) << name << " is not in MANIFEST.tsv";
        EXPECT_EQ(records.size(), it->second) << name;
        if (!records.empty()) {
            const RuntimeRecord& last = records.back();
            // Together with the count, this shows that no bytes are left over behind the last
            // record.
            EXPECT_EQ(last.offset + last.byteLength, bytes.size()) << name;
        }
    }
}
