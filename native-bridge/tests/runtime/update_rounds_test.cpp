// A pass that shapes more laid-out text than its rounds settle: the cells
// it never reached keep their first state (not placed, not drawn) until the
// next pass.
#include "import_helpers.hpp"
#include "riv_writer.hpp"
#include "support/corpus.hpp"
#include "support/corpus_font.hpp"
#include "support/null_renderer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/generated/layout_component_base.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/renderer.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A wrapping row of 100 x 20 cells named "cell 1".."cell N", each a layout
// holding one text over the corpus font.
std::vector<uint8_t> textCells(const std::vector<uint8_t>& font, int cells) {
    kelvara::test::RivWriter w;
    w.object("Backboard");
    w.object("FontAsset").prop("name", "Inter");
    w.object("FileAssetContents").propBytes("bytes", font);
    w.object("Artboard").prop("name", "A").prop("width", 500.0).prop("height", 500.0).prop("styleId", 1.0);
    w.object("LayoutComponentStyle").prop("parentId", 0.0).prop("flexWrapValue", 1.0); // 1
    for (int i = 0; i < cells; ++i) {
        const double cell = 2 + 7 * i;
        w.object("LayoutComponent").prop("name", "cell " + std::to_string(i + 1)).prop("parentId", 0.0)
            .prop("width", 100.0).prop("height", 20.0).prop("styleId", cell + 1);
        w.object("LayoutComponentStyle").prop("parentId", cell);
        w.object("Text").prop("parentId", cell);
        w.object("TextStylePaint").prop("parentId", cell + 2).prop("fontSize", 12.0).prop("fontAssetId", 0.0);
        w.object("Fill").prop("parentId", cell + 3);
        w.object("SolidColor").prop("parentId", cell + 4).prop("colorValue", static_cast<double>(0xFFFFFFFFu));
        w.object("TextValueRun").prop("parentId", cell + 2).prop("styleId", cell + 3).prop("text", "text");
    }
    return w.bytes();
}

// Counts the glyph paths drawn (the cells have no other paint).
class GlyphCount : public kelvara::test::NullRenderer {
public:
    void drawPath(rive::RenderPath* path, rive::RenderPaint*) override {
        drawn += path->rawPath().points().empty() ? 0 : 1;
    }
    int drawn = 0;
};

TEST(UpdateRounds, TextCellsPastTheLastRoundWaitForTheNextPass) {
    KELVARA_REQUIRE_CORPUS();
    const std::vector<uint8_t> font = kelvara::test::corpusFontBytes();
    ASSERT_FALSE(font.empty());
    // Each laid-out text settles in two of a pass's 100 rounds; later
    // siblings settle first, so the first cells are the ones left over.
    struct Case {
        int cells;
        int heldBack;
    };
    for (const Case c : {Case{50, 0}, Case{51, 1}, Case{64, 14}}) {
        auto file = kelvara::test::importBytes(textCells(font, c.cells));
        ASSERT_NE(file, nullptr);
        auto artboard = file->artboardDefault();
        ASSERT_NE(artboard, nullptr);
        auto placedCells = [&] {
            std::set<int> placed;
            for (int i = 1; i <= c.cells; ++i) {
                rive::Mat2D world;
                EXPECT_TRUE(artboard->worldTransform(
                    artboard->find<rive::LayoutComponent>("cell " + std::to_string(i)), world));
                if (world != rive::Mat2D()) {
                    placed.insert(i);
                }
            }
            return placed;
        };
        auto glyphs = [&] {
            GlyphCount count;
            artboard->draw(&count);
            return count.drawn;
        };
        artboard->advance(0.0f);
        EXPECT_EQ(glyphs(), c.cells - c.heldBack) << c.cells;
        // Draws and queries between passes do not settle what was held back.
        EXPECT_EQ(glyphs(), c.cells - c.heldBack) << c.cells;
        std::set<int> placed = placedCells();
        // Cell 1 sits at the origin once placed.
        for (int i = 2; i <= c.cells; ++i) {
            EXPECT_EQ(placed.count(i) == 1, i > c.heldBack) << c.cells << " cell " << i;
        }
        artboard->advance(0.0f);
        EXPECT_EQ(glyphs(), c.cells) << c.cells;
        EXPECT_EQ(placedCells().size(), static_cast<size_t>(c.cells - 1)) << c.cells;
    }
}

} // namespace
