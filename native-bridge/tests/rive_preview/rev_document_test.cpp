/*
 * Pins the value behaviour of the document types: attribute order and overwriting, deep copies,
 * and the defaults of a fresh object.
 */
#include "rive_preview/rev/rev_document.hpp"

#include <gtest/gtest.h>

using namespace quorlin::rive_preview;

TEST(RevDocument, AttributesKeepLastValueInByteOrder) {
    RevSection section;
    // Inserted out of order on purpose. Uppercase sorts before lowercase, and assigning "zeta"
    // again replaces its value without adding an entry.
    section.attributes["zeta"] = "1";
    section.attributes["Alpha"] = "2";
    section.attributes["alpha"] = "3";
    section.attributes["zeta"] = "4";
    // std::string compares bytes as unsigned, so 0xC3 follows the ASCII letters even where char is
    // signed.
    section.attributes["\xC3\xA9"] = "5";  // a byte above 0x7F sorts last
    std::vector<std::pair<std::string, std::string>> order(section.attributes.begin(), section.attributes.end());
    EXPECT_EQ(order, (std::vector<std::pair<std::string, std::string>>{
                         {"Alpha", "2"}, {"alpha", "3"}, {"zeta", "4"}, {"\xC3\xA9", "5"}}));
}

TEST(RevDocument, CopiesAreIndependent) {
    RevDocument source;
    source.path = "a.rev";
    source.fileKind = FileKind::rev;
    source.fileSize = 12;
    RevSection section;
    section.name = "header";
    section.attributes["source"] = "RevHeaderReader";
    RevFieldCandidate field;
    field.name = "major";
    field.value = "1";
    section.fields.push_back(field);
    source.sections.push_back(section);

    // Copying must reach the nested sections, fields and attributes. If they were shared, the
    // edits below would show up in the source.
    RevDocument copy = source;
    copy.sections[0].attributes["source"] = "changed";
    copy.sections[0].fields[0].value = "9";
    EXPECT_EQ(source.sections[0].attributes.at("source"), "RevHeaderReader");
    EXPECT_EQ(source.sections[0].fields[0].value, "1");

    const RevSection fresh;
    EXPECT_EQ(fresh.level, EvidenceLevel::probeOnly);
    EXPECT_EQ(fresh.startOffset, 0u);
    EXPECT_EQ(RevDocument().fileKind, FileKind::unknown);
}
