#include "layout/n_slice_image_mesh.hpp"

#include "layout/n_slice_deform.hpp"
#include "rive/generated/layout/axis_x_base.hpp"
#include "rive/generated/layout/axis_y_base.hpp"
#include "rive/generated/layout/n_slicer_base.hpp"
#include "rive/generated/layout/n_slicer_tile_mode_base.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {

// Indices are 16 bits wide; each quad takes four vertices of its own.
constexpr size_t kMaxVertices = 65532;
// A repeated patch draws at most this many copies along an axis; smaller
// pictures are drawn larger to fill it with that many.
constexpr int kMaxCopies = 256;

// A stretch of one axis drawn from a run of picture pixels.
struct Piece {
    float from0, from1; // picture pixels
    float to0, to1;     // where they are drawn
};

void piecesOf(float from0, float from1, float to0, float to1, bool repeat, std::vector<Piece>& out) {
    const float source = from1 - from0;
    const float placed = to1 - to0;
    if (!(source > 0.0f) || !(placed > 0.0f)) {
        return;
    }
    if (!repeat) {
        out.push_back({from0, from1, to0, to1});
        return;
    }
    float step = source;
    if (placed / step > static_cast<float>(kMaxCopies)) {
        step = placed / static_cast<float>(kMaxCopies);
    }
    // A sliver left by rounding makes no copy of its own.
    const int count = std::max(1, static_cast<int>(std::ceil(placed / step - 1e-4f)));
    for (int i = 0; i < count; ++i) {
        const float start = to0 + step * static_cast<float>(i);
        const float end = i + 1 == count ? to1 : std::min(start + step, to1);
        const float share = std::min(1.0f, (end - start) / step);
        out.push_back({from0, from0 + source * share, start, end});
    }
}

NSliceTile tileOf(uint32_t style) {
    switch (style) {
        case 1: return NSliceTile::repeat;
        case 2: return NSliceTile::hidden;
        default: return NSliceTile::stretch;
    }
}

} // namespace

NSliceImageCuts nSliceImageCutsOf(const NSlicer& slicer, float width, float height) {
    NSliceImageCuts cuts;
    for (const Component* child : slicer.children()) {
        if (child->is<AxisX>()) {
            const auto* axis = child->as<AxisX>();
            cuts.x.push_back(axis->normalized() ? axis->offset() * width : axis->offset());
        } else if (child->is<AxisY>()) {
            const auto* axis = child->as<AxisY>();
            cuts.y.push_back(axis->normalized() ? axis->offset() * height : axis->offset());
        } else if (child->is<NSlicerTileMode>()) {
            const auto* mode = child->as<NSlicerTileMode>();
            cuts.tiles[mode->patchIndex()] = tileOf(mode->style());
        }
    }
    return cuts;
}

NSliceImageMesh nSliceImageMesh(Vec2D pictureSize, const NSliceImageCuts& cuts, Vec2D size) {
    NSliceImageMesh mesh;
    if (!(pictureSize.x > 0.0f) || !(pictureSize.y > 0.0f) || !std::isfinite(pictureSize.x) ||
        !std::isfinite(pictureSize.y)) {
        return mesh;
    }
    const NSliceAxis xAxis(pictureSize.x, cuts.x, size.x);
    const NSliceAxis yAxis(pictureSize.y, cuts.y, size.y);
    const std::vector<float>& xs = xAxis.edges();
    const std::vector<float>& ys = yAxis.edges();
    const std::vector<float>& xTo = xAxis.mappedEdges();
    const std::vector<float>& yTo = yAxis.mappedEdges();
    const size_t columns = xs.size() - 1;
    // Patches without area draw nothing; leaving their rows and columns out
    // keeps many coinciding cuts from costing a pass each.
    auto drawn = [](const std::vector<float>& from, const std::vector<float>& to) {
        std::vector<size_t> kept;
        for (size_t i = 0; i + 1 < from.size(); ++i) {
            if (from[i + 1] > from[i] && to[i + 1] > to[i]) {
                kept.push_back(i);
            }
        }
        return kept;
    };
    const std::vector<size_t> rows = drawn(ys, yTo);
    const std::vector<size_t> drawnColumns = drawn(xs, xTo);
    std::vector<Piece> across, down;
    for (size_t row : rows) {
        for (size_t column : drawnColumns) {
            const auto found = cuts.tiles.find(static_cast<uint32_t>(row * columns + column));
            const NSliceTile tile = found == cuts.tiles.end() ? NSliceTile::stretch : found->second;
            if (tile == NSliceTile::hidden) {
                continue;
            }
            // Only the stretched sides of a patch repeat; fixed sides keep
            // (or shrink with) their picture.
            const bool repeat = tile == NSliceTile::repeat;
            across.clear();
            down.clear();
            piecesOf(xs[column], xs[column + 1], xTo[column], xTo[column + 1], repeat && column % 2 == 1, across);
            piecesOf(ys[row], ys[row + 1], yTo[row], yTo[row + 1], repeat && row % 2 == 1, down);
            for (const Piece& v : down) {
                for (const Piece& u : across) {
                    if (mesh.positions.size() + 4 > kMaxVertices) {
                        return mesh;
                    }
                    const auto first = static_cast<uint16_t>(mesh.positions.size());
                    mesh.positions.insert(mesh.positions.end(), {Vec2D(u.to0, v.to0), Vec2D(u.to1, v.to0),
                                                                 Vec2D(u.to1, v.to1), Vec2D(u.to0, v.to1)});
                    const float u0 = u.from0 / pictureSize.x, u1 = u.from1 / pictureSize.x;
                    const float v0 = v.from0 / pictureSize.y, v1 = v.from1 / pictureSize.y;
                    mesh.uvs.insert(mesh.uvs.end(), {Vec2D(u0, v0), Vec2D(u1, v0), Vec2D(u1, v1), Vec2D(u0, v1)});
                    for (uint16_t corner : {0, 1, 2, 0, 2, 3}) {
                        mesh.indices.push_back(static_cast<uint16_t>(first + corner));
                    }
                }
            }
        }
    }
    return mesh;
}

} // namespace rive
