// Imports, lays out and draws the corpus files that set text after damaging
// their text records: run strings, style sizes and spacings, axes, features,
// modifier ranges and the embedded font bytes. The runtime is built into this
// target with the sanitizers, so a bad read in shaping, line breaking or
// glyph outlines is reported.
#include "rive_preview/runtime_stream/runtime_record_parser.hpp"

#include "rive/animation/linear_animation_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"
#include "rive/renderer.hpp"
#include "support/corpus.hpp"
#include "support/null_renderer.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quorlin::rive_preview;

// Type keys of text objects and of the asset records that carry font bytes.
const std::set<std::uint64_t> kTextTypes = {134, 135, 137, 573, 144, 164, 158, 159, 141, 106};

// Counts the points of every path it is given, so that each is read.
class PointCounter : public kelvara::test::NullRenderer {
public:
    void clipPath(rive::RenderPath* path) override { touch(path); }
    void drawPath(rive::RenderPath* path, rive::RenderPaint*) override { touch(path); }
    size_t points = 0;

private:
    void touch(rive::RenderPath* path) {
        if (path != nullptr) {
            points += path->rawPath().points().size();
        }
    }
};

std::vector<std::string> textFiles() {
    std::vector<std::string> files;
    std::ifstream manifest(kelvara::test::sharedDir() / "corpus" / "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos && (line + " ").find(" text ") != std::string::npos) {
            files.push_back(line.substr(0, tab));
        }
    }
    return files;
}

void importAndDraw(const std::vector<std::uint8_t>& source) {
    const std::vector<std::uint8_t> bytes(source.begin(), source.end());
    static rive::NoOpFactory factory;
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
    if (file == nullptr) {
        return;
    }
    auto artboard = file->artboardDefault();
    if (artboard == nullptr) {
        return;
    }
    auto animation = artboard->animationAt(0);
    for (float dt : {0.0f, 0.5f}) {
        if (animation != nullptr) {
            animation->advance(dt);
            animation->apply(1.0f);
        }
        artboard->advance(dt);
        PointCounter renderer;
        artboard->draw(&renderer);
    }
}

TEST(TextRecordsFuzz, DamagedTextRecordsImportLayOutAndDraw) {
    KELVARA_REQUIRE_CORPUS();
    std::mt19937 random(1234);
    const float specials[] = {0.0f, -1.0f, 1e9f, -1e9f, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), 1e-30f, 65535.0f};
    for (const std::string& name : textFiles()) {
        const auto original = kelvara::test::readFileBytes(kelvara::test::corpusRivDir() / name);
        const std::vector<std::uint8_t> bytes(original.begin(), original.end());
        Diagnostics diagnostics;
        std::vector<RuntimeRecord> text;
        for (RuntimeRecord& record : RuntimeRecordParser().parse(bytes, diagnostics)) {
            if (kTextTypes.count(record.typeKey) != 0 && record.byteLength > 2) {
                text.push_back(std::move(record));
            }
        }
        ASSERT_FALSE(text.empty()) << name;
        for (int trial = 0; trial < 16; ++trial) {
            std::vector<std::uint8_t> damaged = bytes;
            for (int edit = 0; edit < 1 + trial % 4; ++edit) {
                const RuntimeRecord& record = text[random() % text.size()];
                // Font bytes are long: damage the table directory and glyph data alike.
                const std::uint64_t span = record.byteLength;
                const std::uint64_t at = record.offset + 1 + random() % (span - 1);
                if (trial % 2 == 0 && at + 4 <= record.offset + span) {
                    const float value = specials[random() % (sizeof(specials) / sizeof(specials[0]))];
                    std::memcpy(&damaged[at], &value, 4);
                } else {
                    damaged[at] ^= static_cast<std::uint8_t>(1u + random() % 255);
                }
            }
            importAndDraw(damaged);
        }
        // Run strings of invalid UTF-8: the high bytes of every TextValueRun.
        std::vector<std::uint8_t> invalid = bytes;
        for (const RuntimeRecord& record : text) {
            if (record.typeKey == 135) {
                for (std::uint64_t i = record.offset + record.byteLength / 2; i + 1 < record.offset + record.byteLength; ++i) {
                    invalid[i] |= 0x80;
                }
            }
        }
        importAndDraw(invalid);
    }
}

} // namespace
