// The DLL driven through a JNI environment of our own answers every call of
// the parity run as the Linux library does, byte for byte.
#include "common/bridge_transcript.hpp"
#include "common/decoded_images.hpp"
#include "parity_environment.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

using namespace kelvara::test;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Splits a line into its numbers and the text between them.
std::vector<std::string> numberAndTextRuns(const std::string& line) {
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?)");
    std::vector<std::string> runs;
    for (std::sregex_token_iterator it(line.begin(), line.end(), number, {-1, 0}), end; it != end; ++it)
        runs.push_back(*it);
    return runs;
}

// The skeleton motion export writes single-precision trigonometry to seven
// significant digits, and the C run-time's sinf, cosf and atan2f on Windows
// may differ from glibc's in the last place; through a chain of bones and
// constraints those places add up to a few millionths. Its numbers may
// differ by that much (1e-5 of the value, or of 1 below it), its text not
// at all.
bool sameUpToLastDigit(const std::string& a, const std::string& b) {
    const std::vector<std::string> runsA = numberAndTextRuns(a);
    const std::vector<std::string> runsB = numberAndTextRuns(b);
    if (runsA.size() != runsB.size())
        return false;
    for (std::size_t i = 0; i < runsA.size(); ++i) {
        if (runsA[i] == runsB[i])
            continue;
        char* endA = nullptr;
        char* endB = nullptr;
        const double x = std::strtod(runsA[i].c_str(), &endA);
        const double y = std::strtod(runsB[i].c_str(), &endB);
        if (*endA != '\0' || *endB != '\0' || runsA[i].empty())
            return false;
        if (std::fabs(x - y) > 1e-5 * std::max(1.0, std::max(std::fabs(x), std::fabs(y))))
            return false;
    }
    return true;
}

class BridgeParity : public ::testing::TestWithParam<std::string> {};

TEST_P(BridgeParity, AnswersAsTheLinuxLibrary) {
    const std::string section = GetParam();
    ASSERT_FALSE(dllPath().empty() || linuxParityDir().empty() || parityScratchDir().empty())
        << "run through the Linux build's ctest, which hands over the DLL and the Linux answers";
    if (section != "failure-values" && section != "preview" && parityCorpusDir().empty())
        GTEST_SKIP() << "corpus folder not found: skipping the corpus sections";
    const BridgeLibrary library = loadBridgeLibrary(dllPath());
    ASSERT_TRUE(library.missing.empty()) << "not found: " << library.missing;

    const std::vector<std::uint8_t> linuxBytes = readWholeFile(linuxParityDir() + "/" + section + ".txt");
    ASSERT_FALSE(linuxBytes.empty()) << "no Linux answers for " << section;
    MinimalJniEnv jni;
    const std::string windowsText =
        writeTranscriptSection(section, library.methods, jni, {parityCorpusDir(), parityScratchDir()});
    // Kept beside the Linux answers for a diff by hand.
    writeWholeFile(linuxParityDir() + "/windows-" + section + ".txt",
                   std::vector<std::uint8_t>(windowsText.begin(), windowsText.end()));

    const std::vector<std::string> fromLinux = linesOf(std::string(linuxBytes.begin(), linuxBytes.end()));
    const std::vector<std::string> windows = linesOf(windowsText);
    std::size_t differing = 0;
    std::string first;
    for (std::size_t i = 0; i < std::max(fromLinux.size(), windows.size()); ++i) {
        const std::string a = i < fromLinux.size() ? fromLinux[i] : "<end>";
        const std::string b = i < windows.size() ? windows[i] : "<end>";
        const bool motionExport = i > 0 && i - 1 < windows.size() && windows[i - 1].rfind("exportSkeletonMotionJson", 0) == 0;
        if (a != b && motionExport && sameUpToLastDigit(a, b))
            continue;
        if (a != b && differing++ == 0)
            first = "line " + std::to_string(i + 1) + "\n  linux:   " + a.substr(0, 400) + "\n  windows: " + b.substr(0, 400);
    }
    EXPECT_EQ(differing, 0u) << section << ": " << differing << " lines differ; first at " << first;
}

std::string sectionTestName(const ::testing::TestParamInfo<std::string>& section) {
    std::string name = section.param;
    for (char& c : name) {
        if (c == '-')
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sections, BridgeParity, ::testing::ValuesIn(transcriptSections()), sectionTestName);

} // namespace
