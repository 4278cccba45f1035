// N-sliced images: the patches an image is cut into, how each fills its
// place at a new size (stretched, repeated, hidden), and the frame drawn.
#include "layout/n_slice_image_mesh.hpp"
#include "render_helpers.hpp"
#include "riv_writer.hpp"

#include "rive/file.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include <png.h>

namespace {

using kelvara::test::RivWriter;
using rive::NSliceTile;

// One quad of a mesh: where it is drawn and the part of the picture it shows.
struct Quad {
    // The first pair is the top-left corner and the second the bottom-right one; texture
    // coordinates run from 0 to 1 over the picture.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Each quad must own four vertices and six indices, and each index must point at an existing
// vertex. These checks run for every mesh passed in, so some tests call this for the checks alone.
std::vector<Quad> quadsOf(const rive::NSliceImageMesh& mesh) {
    EXPECT_EQ(mesh.positions.size() % 4, 0u);
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
    EXPECT_EQ(mesh.indices.size(), mesh.positions.size() / 4 * 6);
    for (uint16_t index : mesh.indices) {
        EXPECT_LT(index, mesh.positions.size());
    }
    std::vector<Quad> quads;
    for (size_t i = 0; i + 3 < mesh.positions.size(); i += 4) {
        // Vertices 0 and 2 of a quad are opposite corners, which is enough to describe an upright
        // rectangle.
        const rive::Vec2D a = mesh.positions[i], b = mesh.positions[i + 2];
        const rive::Vec2D ua = mesh.uvs[i], ub = mesh.uvs[i + 2];
        quads.push_back({a.x, a.y, b.x, b.y, ua.x, ua.y, ub.x, ub.y});
    }
    return quads;
}

::testing::AssertionResult sameQuad(const Quad& expected, const Quad& actual) {
    const float e[] = {expected.x0, expected.y0, expected.x1, expected.y1,
                       expected.u0, expected.v0, expected.u1, expected.v1};
    const float a[] = {actual.x0, actual.y0, actual.x1, actual.y1, actual.u0, actual.v0, actual.u1, actual.v1};
    for (int i = 0; i < 8; ++i) {
        if (std::fabs(e[i] - a[i]) > 1e-4f) {
            return ::testing::AssertionFailure()
                   << "value " << i << ": expected " << e[i] << " got " << a[i] << " (quad at " << actual.x0 << ","
                   << actual.y0 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A 30 x 30 picture cut at 10 and 20 both ways: nine 10 x 10 patches.
rive::NSliceImageCuts nineSlices(std::unordered_map<uint32_t, NSliceTile> tiles = {}) {
    // The y cuts are given in falling order on purpose, so the tests using this also depend on the
    // cuts being sorted. The map is keyed by patch number, counted row by row: 0 is the top-left
    // corner, 4 the centre and 8 the bottom-right corner.
    return {{10, 20}, {20, 10}, std::move(tiles)};
}

constexpr float kThird = 1.0f / 3.0f;
constexpr float kTwoThirds = 2.0f / 3.0f;

TEST(NSliceImageMesh, CornersKeepTheirSizeAndTheMiddleStretches) {
    // The corners keep 10 on each side, so the middle column spans 10 to 50 of the 60 width and
    // the middle row 10 to 80 of the 90 height.
    const auto quads = quadsOf(rive::nSliceImageMesh({30, 30}, nineSlices(), {60, 90}));
    ASSERT_EQ(quads.size(), 9u);
    // Row by row, left to right.
    EXPECT_TRUE(sameQuad({0, 0, 10, 10, 0, 0, kThird, kThird}, quads[0]));
    EXPECT_TRUE(sameQuad({10, 0, 50, 10, kThird, 0, kTwoThirds, kThird}, quads[1]));
    EXPECT_TRUE(sameQuad({50, 0, 60, 10, kTwoThirds, 0, 1, kThird}, quads[2]));
    EXPECT_TRUE(sameQuad({0, 10, 10, 80, 0, kThird, kThird, kTwoThirds}, quads[3]));
    EXPECT_TRUE(sameQuad({10, 10, 50, 80, kThird, kThird, kTwoThirds, kTwoThirds}, quads[4]));
    EXPECT_TRUE(sameQuad({50, 80, 60, 90, kTwoThirds, kTwoThirds, 1, 1}, quads[8]));
}

TEST(NSliceImageMesh, RepeatedPatchesTileAtThePictureSizeAndCutTheLastCopy) {
    // The centre repeats, the top middle stretches, a corner set to repeat
    // has no stretched side and stays one piece.
    const auto quads = quadsOf(rive::nSliceImageMesh(
        {30, 30}, nineSlices({{4, NSliceTile::repeat}, {0, NSliceTile::repeat}}), {45, 35}));
    // Copies stay together at their patch's place in the order: quads 0 to 3 are the first four
    // patches, 4 to 9 the centre's copies, and 10 is the patch to the right of the centre.
    ASSERT_EQ(quads.size(), 14u); // 9 patches, the centre in 3 x 2 copies
    EXPECT_TRUE(sameQuad({0, 0, 10, 10, 0, 0, kThird, kThird}, quads[0]));
    EXPECT_TRUE(sameQuad({10, 0, 35, 10, kThird, 0, kTwoThirds, kThird}, quads[1]));
    // The centre is 25 x 15: copies of 10 x 10, the last ones cut to 5.
    EXPECT_TRUE(sameQuad({10, 10, 20, 20, kThird, kThird, kTwoThirds, kTwoThirds}, quads[4]));
    EXPECT_TRUE(sameQuad({20, 10, 30, 20, kThird, kThird, kTwoThirds, kTwoThirds}, quads[5]));
    // Only 5 of the copy's 10 pixels fit, so the picture is cut at half of the patch: u stops at
    // 0.5, midway between one third and two thirds, and the copy is not squeezed.
    EXPECT_TRUE(sameQuad({30, 10, 35, 20, kThird, kThird, 0.5f, kTwoThirds}, quads[6]));
    EXPECT_TRUE(sameQuad({10, 20, 20, 25, kThird, kThird, kTwoThirds, 0.5f}, quads[7]));
    EXPECT_TRUE(sameQuad({30, 20, 35, 25, kThird, kThird, 0.5f, 0.5f}, quads[9]));
    // Not set to repeat, this edge patch stretches from 10 to 15 high and still shows its full v
    // range.
    EXPECT_TRUE(sameQuad({35, 10, 45, 25, kTwoThirds, kThird, 1, kTwoThirds}, quads[10]));
}

TEST(NSliceImageMesh, HiddenPatchesAreLeftOut) {
    const auto quads =
        quadsOf(rive::nSliceImageMesh({30, 30}, nineSlices({{4, NSliceTile::hidden}, {8, NSliceTile::hidden}}), {60, 60}));
    ASSERT_EQ(quads.size(), 7u);
    for (const Quad& q : quads) {
        EXPECT_FALSE(q.x0 == 10 && q.y0 == 10) << "the centre is drawn";
        EXPECT_FALSE(q.x0 == 50 && q.y0 == 50) << "the bottom-right corner is drawn";
    }
}

TEST(NSliceImageMesh, TooSmallForTheCornersTheyShrinkAndTheMiddleVanishes) {
    // The corners want 20 of a width of 10, so they are halved to 5 each. The height of 30 matches
    // the picture and leaves the rows as they are.
    const auto quads = quadsOf(rive::nSliceImageMesh({30, 30}, nineSlices({{4, NSliceTile::repeat}}), {10, 30}));
    ASSERT_EQ(quads.size(), 6u); // the middle column has no width
    EXPECT_TRUE(sameQuad({0, 0, 5, 10, 0, 0, kThird, kThird}, quads[0]));
    // The right corner directly follows the left one because the empty middle patch produces no
    // quad; u jumps from one third to two thirds.
    EXPECT_TRUE(sameQuad({5, 0, 10, 10, kTwoThirds, 0, 1, kThird}, quads[1]));
}

TEST(NSliceImageMesh, UncutPicturesAndAbsurdCutsAndSizesStayBounded) {
    // No cuts: one fixed patch, drawn at its own size.
    auto quads = quadsOf(rive::nSliceImageMesh({30, 20}, {}, {90, 60}));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(sameQuad({0, 0, 30, 20, 0, 0, 1, 1}, quads[0]));
    // A one-pixel patch repeated over a million pixels, and a thousand cuts.
    rive::NSliceImageCuts many{{1, 2}, {}, {{1, NSliceTile::repeat}}};
    quads = quadsOf(rive::nSliceImageMesh({3, 3}, many, {1e6f, 3}));
    // One copy per pixel would give close to a million quads, so the number of copies has to be
    // limited.
    EXPECT_LE(quads.size(), 260u);
    // Limiting the copies must not leave the picture short: the last quad still ends at the full
    // width.
    EXPECT_NEAR(quads.back().x1, 1e6f, 1.0f);
    for (int i = 0; i < 1000; ++i) {
        many.x.push_back(static_cast<float>(i) * 0.003f);
        many.y.push_back(static_cast<float>(i) * 0.003f);
    }
    const rive::NSliceImageMesh big = rive::nSliceImageMesh({3, 3}, many, {3000, 3000});
    // About a thousand patches on each axis would mean a million quads. The vertex count has to
    // stay within what 16-bit indices can address.
    EXPECT_LE(big.positions.size(), 65532u);
    quadsOf(big);
    // A hundred thousand cuts in one place on each axis leave nine patches.
    rive::NSliceImageCuts stacked{std::vector<float>(100000, 1.5f), std::vector<float>(100000, 1.5f), {}};
    stacked.x.push_back(1);
    stacked.y.push_back(2);
    EXPECT_EQ(quadsOf(rive::nSliceImageMesh({3, 3}, stacked, {30, 30})).size(), 9u);
    for (float bad : {NAN, INFINITY, 0.0f, -4.0f}) {
        // An unusable picture size gives no mesh at all, while an unusable target size may still
        // give one, as long as its positions are finite.
        EXPECT_TRUE(rive::nSliceImageMesh({bad, 30}, nineSlices(), {60, 60}).indices.empty()) << bad;
        for (const rive::Vec2D& p : rive::nSliceImageMesh({30, 30}, nineSlices(), {bad, 60}).positions) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << bad;
        }
    }
}

// Drawing: a 30 x 30 picture of 10 x 10 blocks (red corners, green edges,
// a centre whose left half is blue and right half white) in a 100 x 100
// artboard, at (5, 35) from its top-left corner, scaled 3 x 1.
constexpr int kSize = 100;
using Rgba = std::array<int, 4>;
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};
const Rgba kClear{30, 30, 30, 255};

std::vector<uint8_t> blockPicture() {
    std::vector<uint8_t> rgba(30 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const int bx = x / 10, by = y / 10;
            // A block in the middle of exactly one axis is an edge and turns green. Corners are in
            // the middle of neither and stay red; the centre is in the middle of both and is
            // recoloured below.
            Rgba c = (bx == 1) != (by == 1) ? kGreen : kRed;
            if (bx == 1 && by == 1) {
                // The two-coloured centre lets a probe tell one stretched patch from repeated
                // copies.
                c = x < 15 ? kBlue : kWhite;
            }
            for (int k = 0; k < 4; ++k) {
                rgba[static_cast<size_t>(y * 30 + x) * 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(c[k]);
            }
        }
    }
    png_image image;
    // libpng's simplified interface needs the structure cleared and its version set before use.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = 30;
    image.height = 30;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out how many bytes are needed. The second call
    // writes them and updates size, and the vector is then trimmed to it.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// The x cuts are normalised, the y cuts in pixels; style -1 writes no tile mode.
std::vector<uint8_t> slicedImageFile(int centreStyle) {
    RivWriter w;
    w.object("Backboard");
    w.object("ImageAsset").prop("name", "blocks.png").prop("width", 30.0).prop("height", 30.0);
    w.object("FileAssetContents").propBytes("bytes", blockPicture());
    w.object("Artboard").prop("name", "A").prop("width", double(kSize)).prop("height", double(kSize));
    w.object("Image").prop("assetId", 0.0).prop("x", 5.0).prop("y", 35.0).prop("scaleX", 3.0)
        .prop("originX", 0.0).prop("originY", 0.0);                       // 1
    w.object("NSlicer").prop("parentId", 1.0);                              // 2
    // A normalised offset is a share of the picture's width, so one third of 30 cuts at pixel 10,
    // the same place as the plain offset of 10 on the y axis.
    w.object("AxisX").prop("parentId", 2.0).prop("offset", 1.0 / 3.0).propBool("normalized", true);
    w.object("AxisX").prop("parentId", 2.0).prop("offset", 2.0 / 3.0).propBool("normalized", true);
    w.object("AxisY").prop("parentId", 2.0).prop("offset", 10.0);
    w.object("AxisY").prop("parentId", 2.0).prop("offset", 20.0);
    if (centreStyle >= 0) {
        w.object("NSlicerTileMode").prop("parentId", 2.0).prop("patchIndex", 4.0).prop("style", double(centreStyle));
    }
    return w.bytes();
}

struct Frame {
    std::vector<uint8_t> pixels;
    Rgba at(int x, int y) const {
        // Pixels are stored row by row, four bytes each, with y = 0 as the top row.
        const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

Frame render(const std::vector<uint8_t>& bytes) {
    // Created first so that it outlives the file and the artboard made with its help.
    auto context = kelvara::test::makeCapturingContext();
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), context.get());
    EXPECT_TRUE(file);
    auto artboard = file->artboardDefault();
    EXPECT_TRUE(artboard);
    // An advance of zero seconds brings the artboard up to date before it is drawn, without moving
    // any animation on.
    artboard->advance(0.0f);
    Frame frame{kelvara::test::renderArtboard(*context, *artboard, kSize, kSize)};
    // A capture of the wrong length is brought to the full frame size, so that reading a probe
    // cannot run past the end.
    frame.pixels.resize(static_cast<size_t>(kSize * kSize * 4));
    return frame;
}

// Stretched, the centre's halves are 35 wide each, so x = 22 is blue and 67 is white. Repeated,
// copies start at 15, 25 and so on: 22 is 7 into the first copy and now white, while 67 is 2 into
// the copy at 65 and blue.
TEST(NSliceImageDraw, SlicedImagesKeepCornersAndStretchRepeatOrHideTheCentre) {
    struct Probe {
        int x, y;
        Rgba colour;
    };
    struct Case {
        const char* name;
        int centreStyle;
        std::vector<Probe> probes;
    };
    // Drawn 90 x 30 from x = 5: corners 5..15 and 85..95, the centre 15..85
    // (rows 45..55).
    const Case cases[] = {
        {"stretch (no tile mode)", -1,
         {{10, 40, kRed}, {25, 40, kGreen}, {90, 40, kRed}, {10, 50, kGreen}, {90, 50, kGreen}, {22, 50, kBlue},
          {67, 50, kWhite}, {50, 60, kGreen}, {90, 60, kRed}, {50, 30, kClear}, {97, 50, kClear}}},
        {"repeat: 10-pixel copies from the centre's left edge", 1,
         {{10, 40, kRed}, {17, 50, kBlue}, {22, 50, kWhite}, {27, 50, kBlue}, {67, 50, kBlue}, {72, 50, kWhite},
          {82, 50, kWhite}}},
        {"hidden", 2, {{50, 50, kClear}, {22, 50, kClear}, {10, 50, kGreen}, {50, 40, kGreen}}},
    };
    for (const Case& c : cases) {
        const Frame frame = render(slicedImageFile(c.centreStyle));
        for (const Probe& p : c.probes) {
            const Rgba got = frame.at(p.x, p.y);
            for (int k = 0; k < 4; ++k) {
                // The tolerance allows small rendering differences, and the probes keep a couple
                // of pixels away from colour edges, where blending could mix two blocks.
                EXPECT_NEAR(got[k], p.colour[k], 8) << c.name << " at " << p.x << "," << p.y << " channel " << k;
            }
        }
    }
}

} // namespace
