// DirectWrite lays out the corpus fonts as HarfBuzz, FriBidi and libunibreak
// do in the Linux build: the same glyphs for the same characters, in the same
// order, on the same lines, at the same places, with the same outlines. A
// frame hides a wrong cluster or a glyph a pixel off; this does not.
#include "common/decoded_images.hpp"
#include "common/text_layouts.hpp"
#include "parity_environment.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kelvara::test;

// Where wine's DirectWrite itself parts from the font, one value of a glyph's
// outline box is left out of the comparison; the rest of the glyph is held as
// any other. Each entry must still differ, so a fixed platform shows here.
struct KnownDifference {
    const char* font;  // the index entry
    const char* glyph; // the glyph id
    int boxValue;      // 0 min x, 1 min y, 2 max x, 3 max y
    const char* reason;
};
const KnownDifference kKnownDifferences[] = {
    {"wild/lancesnider__lance-snider__space_race.riv#1", "50", 0,
     "a contour of one lone on-curve point (no ink, inside the font's glyph box): HarfBuzz "
     "draws it as a point, wine's DirectWrite sends no figure for it"},
};

// The description with the listed box value of the glyph's lines taken out.
std::string withoutBoxValue(const std::string& description, const std::string& glyph, int boxValue) {
    std::istringstream lines(description);
    std::ostringstream out;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        // glyph G at I line L x y advance minX minY maxX maxY
        if (parts.size() == 13 && parts[0] == "glyph" && parts[1] == glyph)
            parts.erase(parts.begin() + 9 + boxValue);
        for (std::size_t i = 0; i < parts.size(); ++i)
            out << (i ? " " : "") << parts[i];
        out << "\n";
    }
    return out.str();
}

TEST(DirectWriteText, LaysOutTheCorpusFontsAsTheLinuxBuild) {
    ASSERT_FALSE(linuxParityDir().empty()) << "run through the Linux build's ctest";
    const std::string dir = linuxParityDir() + "/fonts";
    std::ifstream index(dir + "/index.tsv");
    std::string line;
    std::size_t fonts = 0;
    while (std::getline(index, line)) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string stem = line.substr(tab + 1);
        SCOPED_TRACE(line.substr(0, tab));
        const std::vector<std::uint8_t> font = readWholeFile(dir + "/" + stem + ".font");
        const std::vector<std::uint8_t> linux = readWholeFile(dir + "/" + stem + ".layout");
        const std::string expected(linux.begin(), linux.end());
        // Every corpus font decodes on Linux: a "none" there would make the
        // comparison prove nothing.
        ASSERT_NE(expected, "none\n");
        // A thousandth of the 24-unit size: placements come as fractions
        // here and as whole font units there.
        std::string actual = describeTextLayouts(font);
        std::string wanted = expected;
        std::string difference;
        for (const KnownDifference& known : kKnownDifferences) {
            if (line.substr(0, tab) != known.font)
                continue;
            std::string unused;
            EXPECT_FALSE(sameLayouts(actual, wanted, 0.025, unused))
                << "known difference no longer seen, remove it: glyph " << known.glyph << ", " << known.reason;
            actual = withoutBoxValue(actual, known.glyph, known.boxValue);
            wanted = withoutBoxValue(wanted, known.glyph, known.boxValue);
        }
        EXPECT_TRUE(sameLayouts(actual, wanted, 0.025, difference)) << difference;
        ++fonts;
    }
    if (fonts == 0)
        GTEST_SKIP() << "no corpus fonts were written by the Linux build (corpus absent?)";
}

TEST(DirectWriteText, RefusesWhatIsNoFont) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {'O', 'T', 'T', 'O', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {'w', 'O', 'F', 'F', 0, 1, 0, 0, 0, 0, 0, 40, 0, 0, 0, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(describeTextLayouts(cases[i]), "none\n") << "case " << i;
}

} // namespace
