// The sample file that setup.sh renders when it is given none: the project
// writes it itself with its test writer, and this test keeps the committed
// copy equal to that recipe. KELVARA_WRITE_SAMPLE=1 rewrites the copy.
#include "riv_writer.hpp"

#include "rive/artboard.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using kelvara::test::RivWriter;

const std::filesystem::path kSamplePath = std::filesystem::path(KELVARA_SAMPLES_DIR) / "sample.riv";

// A 400 x 400 artboard on a dark background: a blue square with a yellow disc
// on it (the first drawable of the list is drawn on top).
std::vector<uint8_t> sampleBytes() {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "Sample").prop("width", 400.0).prop("height", 400.0); // 0
    w.object("Fill");                                                                          // 1
    w.object("SolidColor").prop("parentId", 1.0).prop("colorValue", 0xFF2B2D42u);           // 2
    w.object("Shape").prop("x", 200.0).prop("y", 200.0);                                      // 3
    w.object("Ellipse").prop("parentId", 3.0).prop("width", 120.0).prop("height", 120.0);     // 4
    w.object("Fill").prop("parentId", 3.0);                                                   // 5
    w.object("SolidColor").prop("parentId", 5.0).prop("colorValue", 0xFFFFBE0Bu);           // 6
    w.object("Shape").prop("x", 200.0).prop("y", 200.0);                                      // 7
    w.object("Rectangle").prop("parentId", 7.0).prop("width", 220.0).prop("height", 220.0);   // 8
    w.object("Fill").prop("parentId", 7.0);                                                   // 9
    w.object("SolidColor").prop("parentId", 9.0).prop("colorValue", 0xFF3A86FFu);           // 10
    return w.bytes();
}

} // namespace

TEST(SampleFile, CommittedCopyIsTheRecipeAndImports) {
    const std::vector<uint8_t> expected = sampleBytes();
    const char* write = std::getenv("KELVARA_WRITE_SAMPLE");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(kSamplePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(expected.data()), static_cast<std::streamsize>(expected.size()));
    }
    std::ifstream in(kSamplePath, std::ios::binary);
    ASSERT_TRUE(in) << kSamplePath << " is missing; KELVARA_WRITE_SAMPLE=1 writes it";
    const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(committed, expected) << kSamplePath << " differs from its recipe; KELVARA_WRITE_SAMPLE=1 rewrites it";

    rive::NoOpFactory factory;
    const auto file = rive::File::import(rive::Span<const uint8_t>(committed.data(), committed.size()), &factory);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->artboardCount(), 1u);
    EXPECT_EQ(file->artboard()->name(), "Sample");
    EXPECT_EQ(file->artboard()->objects().size(), 11u);
}
