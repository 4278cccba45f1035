// The placement of artboard content in a view that frames, reports and the
// mesh overlay share.
#include "import_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/view_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using kelvara::test::RivWriter;

// An artboard instance with the file it came from (released after it).
struct Sized {
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
};

Sized artboardOfSize(double width, double height) {
    RivWriter w;
    w.object("Backboard");
    w.object("Artboard").prop("name", "A").prop("width", width).prop("height", height);
    Sized sized;
    sized.file = kelvara::test::importBytes(w.bytes());
    // After a failed import the artboard stays null, and the tests assert on that before they use
    // it.
    if (sized.file != nullptr)
        sized.artboard = sized.file->artboardAt(0);
    return sized;
}

// NaN is unequal even to itself, so an expected NaN needs its own check; the ordinary comparison
// would fail even when the side is NaN as wanted.
void expectSide(float actual, float expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_FLOAT_EQ(actual, expected);
    }
}

TEST(ViewPlacement, EmptyOrNotANumberBoundsFallBackToABoxOfAtLeastOne) {
    // The rule matters only for NaN sides: the empty case gives 1 x 1 under both rules. Sides are
    // treated one by one, so a NaN width leaves the height of 50 as it is. A NaN in the expected
    // columns means that the side must stay NaN.
    struct Case {
        const char* name;
        double width, height;
        rive::NonFiniteSide rule;
        float contentWidth, contentHeight;
    };
    const float nan = NAN;
    const Case cases[] = {
        {"plain bounds", 200, 100, rive::NonFiniteSide::one, 200, 100},
        {"empty", 0, 0, rive::NonFiniteSide::one, 1, 1},
        {"empty, kept", 0, 0, rive::NonFiniteSide::kept, 1, 1},
        {"thin", 0.5, 0, rive::NonFiniteSide::kept, 1, 1},
        {"NaN width becomes 1", NAN, 50, rive::NonFiniteSide::one, 1, 50},
        {"NaN width kept", NAN, 50, rive::NonFiniteSide::kept, nan, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sized sized = artboardOfSize(c.width, c.height);
        ASSERT_NE(sized.artboard, nullptr);
        const rive::ArtboardInstance* artboard = sized.artboard.get();
        const rive::AABB content = rive::contentBounds(*artboard, c.rule);
        expectSide(content.width(), c.contentWidth);
        expectSide(content.height(), c.contentHeight);
        // A view side of 0 takes the content's.
        const rive::ViewPlacement placement(*artboard, 0, 0, c.rule);
        expectSide(placement.width, c.contentWidth);
        expectSide(placement.height, c.contentHeight);
    }
}

TEST(ViewPlacement, ContainsAndCentresTheContent) {
    const Sized sized = artboardOfSize(200, 100);
    ASSERT_NE(sized.artboard, nullptr);
    // The scale is the smaller of 400 / 200 and 400 / 100, so 2. The content becomes 400 x 200 and
    // the 200 left over in height is split into 100 above and 100 below, which puts the corners at
    // (0, 100) and (400, 300).
    const rive::ViewPlacement placement(*sized.artboard, 400, 400, rive::NonFiniteSide::one);
    EXPECT_EQ(placement.width, 400.0f);
    EXPECT_EQ(placement.height, 400.0f);
    const rive::AABB c = placement.content;
    const rive::Vec2D topLeft = placement.fit * rive::Vec2D(c.minX, c.minY);
    const rive::Vec2D bottomRight = placement.fit * rive::Vec2D(c.maxX, c.maxY);
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 100.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 400.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 300.0f);
    // World points shift by the frame origin before the fit.
    const rive::Vec2D p(3.0f, 4.0f);
    const rive::Vec2D shown = placement.show(p);
    // The origin is added before the fit is applied, so it is scaled with the point; adding it
    // afterwards would shift by unscaled units.
    const rive::Vec2D expected = placement.fit * (p + placement.origin);
    EXPECT_EQ(shown.x, expected.x);
    EXPECT_EQ(shown.y, expected.y);
}

} // namespace
