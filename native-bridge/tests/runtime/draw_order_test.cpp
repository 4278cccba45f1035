// The calls an artboard makes on its renderer: frame origin, artboard clip and
// background, draw order with draw rules, clips, paints and blend modes.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/generated/draw_rules_base.hpp"
#include "rive/renderer/recording_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kelvara::test::RivWriter;

// Imports the bytes, draws the default artboard once into a recorder and returns its log, one
// string per renderer call. The checks use EXPECT because gtest's ASSERT macros need a function
// that returns void.
std::vector<std::string> drawCalls(const std::vector<uint8_t>& bytes, bool onlyPaths = false) {
    auto file = kelvara::test::importBytes(bytes);
    EXPECT_TRUE(file);
    auto artboard = file->artboardDefault();
    EXPECT_TRUE(artboard);
    rive::RecordingRenderer renderer;
    artboard->draw(&renderer);
    std::vector<std::string> log = renderer.log();
    if (onlyPaths) {
        // Matching at position 0 keeps the lines that begin with drawPath and drops saves,
        // transforms and clips, so a test about order need not list them.
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& line) { return line.rfind("drawPath", 0) != 0; }),
                  log.end());
    }
    return log;
}


TEST(DrawOrder, ArtboardPlacesItsOriginClipsAndPaintsItsBackgroundFirst) {
    RivWriter w;
    // The origin is a fraction of the size: 0.5 of 100 by 50 gives the translation 50, 25 expected
    // below.
    w.object("Backboard").object("Artboard").prop("name", "A").prop("width", 100.0).prop("height", 50.0)
        .prop("originX", 0.5).prop("originY", 0.5);
    // With no parentId the fill belongs to the artboard itself, object 0, and so paints the
    // background. It is object 1, which the colour names as its parent.
    w.object("Fill");
    w.object("SolidColor").prop("parentId", 1.0).prop("colorValue", static_cast<double>(0xFF102030u));
    const std::vector<std::string> expected{
        "save",
        "transform 1 0 0 1 50 25",
        "clipPath 5 verbs nonZero",
        "drawPath 5 verbs nonZero fill #FF102030",
        "restore",
    };
    EXPECT_EQ(drawCalls(w.bytes()), expected);
}

TEST(DrawOrder, DrawRulesMoveAGroupNextToItsTarget) {
    // File order A (1), B (5), N (9) holding C (10); the rules under N put
    // N's drawables in front of A.
    auto make = [](bool ruleActive) {
        // Each shape takes four ids: the shape, its rectangle, its fill and the fill's colour.
        // That gives 1 to 4 for A and 5 to 8 for B; the node takes 9, C takes 10 to 13, the rules
        // 14 and the target 15.
        RivWriter w;
        w.object("Backboard").object("Artboard").prop("name", "A").prop("width", 10.0).prop("height", 10.0);
        const double colors[] = {0xFFAA0000u, 0xFF00BB00u, 0xFF0000CCu};
        const double parents[] = {0.0, 0.0, 9.0};
        for (int i = 0; i < 3; ++i) {
            if (i == 2) {
                w.object("Node"); // 9
            }
            // The first two shapes start at 1 + 4 * i, that is 1 and 5. The third starts at 10
            // because the node before it uses up an id. The fill is always two after the shape,
            // hence first + 2 for the colour's parent.
            double first = i < 2 ? 1.0 + 4 * i : 10.0;
            w.object("Shape").prop("parentId", parents[i]);
            w.object("Rectangle").prop("parentId", first).prop("width", 10.0).prop("height", 10.0);
            w.object("Fill").prop("parentId", first);
            w.object("SolidColor").prop("parentId", first + 2).prop("colorValue", colors[i]);
        }
        w.object("DrawRules").prop("parentId", 9.0);                          // 14
        // The flag only decides whether placementValue is written. Neither variant writes the
        // rules' drawTargetId, so the target takes effect only once the test sets that property.
        if (ruleActive) {
            w.object("DrawTarget").prop("parentId", 14.0).prop("drawableId", 1.0).prop("placementValue", 0.0);
        } else {
            w.object("DrawTarget").prop("parentId", 14.0).prop("drawableId", 1.0);
        }
        return w.bytes();
    };
    // Without an active target the order is the reverse of the file: C (blue), B (green), A (red),
    // with the last call in front.
    auto normal = drawCalls(make(false), true);
    ASSERT_EQ(normal.size(), 3u);
    EXPECT_NE(normal[0].find("#FF0000CC"), std::string::npos) << "last in the file is at the back";
    EXPECT_NE(normal[2].find("#FFAA0000"), std::string::npos);

    // Activate the target (id 15) through the rules' drawTargetId.
    auto bytes = make(true);
    auto file = kelvara::test::importBytes(bytes);
    auto artboard = file->artboardDefault();
    auto* rules = artboard->resolve(14)->as<rive::DrawRules>();
    // The id must be set on this instance before it draws. The helper can't be used here because
    // it imports and draws an artboard of its own, so the path lines are filtered by hand below.
    rules->drawTargetId(15);
    rive::RecordingRenderer renderer;
    artboard->draw(&renderer);
    std::vector<std::string> paths;
    for (const auto& line : renderer.log()) {
        if (line.rfind("drawPath", 0) == 0) {
            paths.push_back(line);
        }
    }
    ASSERT_EQ(paths.size(), 3u);
    // C leaves its place at the back and follows A, while B and A keep their order: C, B, A
    // becomes B, A, C.
    EXPECT_NE(paths[0].find("#FF00BB00"), std::string::npos);
    EXPECT_NE(paths[1].find("#FFAA0000"), std::string::npos);
    EXPECT_NE(paths[2].find("#FF0000CC"), std::string::npos) << "the group is drawn in front of its target";
}

TEST(DrawOrder, PaintsTakeFillRuleBlendModeAndStrokeSpaceFromTheirObjects) {
    RivWriter w;
    w.object("Backboard").object("Artboard").prop("name", "A").prop("width", 10.0).prop("height", 10.0);
    w.object("Shape").prop("x", 5.0).prop("blendModeValue", 24.0);        // 1, multiply
    w.object("Rectangle").prop("parentId", 1.0).prop("width", 4.0).prop("height", 4.0);
    w.object("Fill").prop("parentId", 1.0).prop("fillRule", 2.0);         // 3
    w.object("SolidColor").prop("parentId", 3.0).prop("colorValue", static_cast<double>(0x80FFFFFFu));
    // The stroke's own blend mode, 14, wins over the shape's 24, while the fill sets none and
    // takes the shape's. With transformAffectsStroke off, the path is drawn without the shape's
    // transform.
    w.object("Stroke").prop("parentId", 1.0).prop("thickness", 3.0).propBool("transformAffectsStroke", false)
        .prop("blendModeValue", 14.0);                                    // 5, screen
    w.object("LinearGradient").prop("parentId", 5.0).prop("endX", 4.0);
    // The opacity is folded into the paint's alpha: half of 0xFF is 127.5, which comes out as 80
    // in the expected colour.
    w.object("Shape").prop("opacity", 0.5);                               // 7: half opacity
    w.object("Ellipse").prop("parentId", 7.0).prop("width", 2.0).prop("height", 2.0);
    w.object("Fill").prop("parentId", 7.0);
    w.object("SolidColor").prop("parentId", 9.0).prop("colorValue", static_cast<double>(0xFF00FF00u));
    const std::vector<std::string> expected{
        "save", "transform 1 0 0 1 0 0", "clipPath 5 verbs nonZero",
        "save",                              // shape 7 (drawn first: later in the file)
        "save", "transform 1 0 0 1 0 0", "drawPath 6 verbs nonZero fill #8000FF00", "restore",
        "restore",
        "save",                              // shape 1
        "save", "transform 1 0 0 1 5 0", "drawPath 6 verbs clockwise fill #80FFFFFF blend 24", "restore",
                // in artboard space: no shape transform
        "save", "drawPath 6 verbs nonZero stroke 3 linear blend 14", "restore",
        "restore",
        "restore",
    };
    // The whole log is compared, so an extra or missing save or restore fails as surely as a wrong
    // paint.
    EXPECT_EQ(drawCalls(w.bytes()), expected);
}

} // namespace
