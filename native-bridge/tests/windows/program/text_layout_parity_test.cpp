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

namespace {

using namespace kelvara::test;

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
        std::string difference;
        EXPECT_TRUE(sameLayouts(describeTextLayouts(font), expected, 0.025, difference)) << difference;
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
