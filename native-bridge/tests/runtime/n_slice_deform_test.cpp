// N-slicing: fixed patches keep their size, stretched ones share the rest.
#include "layout/n_slice_deform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Cuts divide the axis into patches that alternate between fixed and stretched, starting with a
// fixed one. In the first case the fixed patches use 30 + 40 = 70 of 160, so the middle 30 is
// scaled by 3 and point 45 maps to 30 + 15 x 3 = 75. When the extent is below the fixed total, as
// with 80 into 40, the fixed patches are halved and the stretched one gets nothing.
TEST(NSliceAxis, MapsPatchEdgesAndPointsBetweenThem) {
    struct Case {
        const char* name;
        float initial;
        std::vector<float> cuts;
        float extent;
        std::vector<std::pair<float, float>> points; // initial -> deformed
    };
    const Case cases[] = {
        {"three patches, the middle one stretches", 100, {30, 60}, 160,
         {{0, 0}, {15, 15}, {30, 30}, {45, 75}, {60, 120}, {80, 140}, {100, 160}}},
        {"unsorted cuts", 100, {60, 30}, 160, {{45, 75}, {80, 140}}},
        {"five patches, two stretch by their share", 100, {10, 30, 70, 90}, 140,
         {{10, 10}, {30, 50}, {50, 70}, {70, 90}, {90, 130}, {100, 140}}},
        {"too small for the fixed patches: they shrink, stretched ones vanish", 100, {40, 60}, 40,
         {{0, 0}, {40, 20}, {50, 20}, {60, 20}, {100, 40}}},
        {"no cuts: one fixed patch", 100, {}, 300, {{50, 50}, {100, 100}}},
        {"outside the initial extent the end patches carry on", 100, {30, 60}, 160, {{-10, -10}, {110, 170}}},
        {"cuts outside the extent are clamped", 100, {-20, 50}, 150, {{25, 50}, {50, 100}, {75, 125}}},
    };
    for (const Case& c : cases) {
        const rive::NSliceAxis axis(c.initial, c.cuts, c.extent);
        for (const auto& [from, to] : c.points) {
            EXPECT_NEAR(axis.map(from), to, 1e-4f) << c.name << " at " << from;
        }
    }
}

TEST(NSliceAxis, AbsurdSizesStayFinite) {
    const float values[] = {NAN, INFINITY, -INFINITY, -5.0f, 0.0f, 1e38f};
    for (float initial : values) {
        for (float extent : values) {
            // The cuts hold NaN and infinity as well, so each pair of sizes also meets unusable
            // cut positions.
            const rive::NSliceAxis axis(initial, {NAN, 0.5f, INFINITY, 10.0f}, extent);
            for (float p : {0.0f, 0.25f, 7.0f, 1e6f}) {
                EXPECT_TRUE(std::isfinite(axis.map(p))) << initial << " " << extent << " " << p;
            }
        }
    }
}

TEST(NSliceDeform, PathPointsGoThroughTheNodeSpace) {
    rive::NSliceDeform deform;
    deform.x = rive::NSliceAxis(100, {30, 60}, 160);
    // With no cuts and equal sizes this axis changes nothing, so y values must come out as they
    // went in.
    deform.y = rive::NSliceAxis(50, {}, 50);
    rive::RawPath path;
    path.moveTo({0, 0});
    // The matrix first moves x = 45 to 55, which the axis maps to 30 + 25 x 3 = 105. Deforming
    // before moving would give 75 + 10 = 85 instead.
    path.lineTo({45, 10});
    path.cubicTo({60, 0}, {80, 0}, {100, 20});
    path.close();
    // The path sits 10 to the right of the node's origin.
    const rive::RawPath out = rive::deformPath(path, rive::Mat2D(1, 0, 0, 1, 10, 0), deform);
    ASSERT_EQ(out.verbs().size(), 4u);
    // Results stay in the node's space, which is why the first point is at 10 and not 0. The last
    // one, 110 after the move, lies past the initial 100 and carries on at fixed scale to 170.
    const std::vector<rive::Vec2D> expected{{10, 0}, {105, 10}, {130, 0}, {150, 0}, {170, 20}};
    ASSERT_EQ(out.points().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(out.points()[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(out.points()[i].y, expected[i].y, 1e-4f) << i;
    }
}

} // namespace
