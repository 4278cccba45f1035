#pragma once

#include "renderer/cairo/cairo_handles.hpp"
#include "renderer/cairo/large_path_coverage.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace rive {

// A path clipped to under a device matrix, as Cairo's clip holds it, with a
// copy of the path to build masks with.
struct ClipRecord {
    rcp<RenderPath> path;
    uint64_t geometry = 0;
    double matrix[6] = {};
    FillRule rule = FillRule::nonZero;

    bool operator==(const ClipRecord& other) const;
};

// The clips in force, outermost first; shared between a renderer's saved
// states and the keys made under them, so a draw copies a pointer. Null
// stands for no clips.
using ClipList = std::shared_ptr<const std::vector<ClipRecord>>;

// What decides a draw's coverage: the path's geometry, the device matrix,
// the fill rule, for strokes the stroke's shape, and the clips it is drawn
// in (Cairo intersects a path with its clip before finding coverage). The
// paint's colour does not.
struct CoverageKey {
    uint64_t geometry = 0;
    double matrix[6] = {};
    float thickness = 0.0f;
    FillRule rule = FillRule::nonZero;
    RenderPaintStyle style = RenderPaintStyle::fill;
    StrokeJoin join = StrokeJoin::miter;
    StrokeCap cap = StrokeCap::butt;
    ClipList clips;

    bool operator==(const CoverageKey& other) const;
};

struct CoverageKeyHash {
    size_t operator()(const CoverageKey& key) const;
};

// How much of each device pixel of box a path covers (an A8 surface).
struct CoverageMask {
    CairoSurface surface;
    PixelBox box;
};

// Coverage masks of the paths a frame draws, kept for the next frame: a
// shape whose geometry, matrix and clip did not change is then painted
// through its mask, without being flattened and scan-converted again. A draw
// gets a mask the second frame in a row it is made the same way (animated
// shapes never pay for one) and loses it after a frame without that draw.
// Painting through a mask rounds differently from Cairo's own fill, by a
// level or two where the mask is partly covered. The masks together stay
// under a byte budget; past it, paths are drawn as usual. Safe to use from
// the threads drawing the bands of one frame: a mask is made once, shared.
class CoverageCache {
public:
    static constexpr size_t kByteBudget = size_t{64} << 20;

    // The mask for key when the key was drawn in an earlier frame too; null
    // when the path is to be drawn directly. The first such find makes it:
    // makeBox gives the pixels it spans and build an A8 surface of that
    // box's size. Later finds call neither.
    std::shared_ptr<const CoverageMask> find(const CoverageKey& key, const std::function<PixelBox()>& makeBox,
                                             const std::function<CairoSurface(const PixelBox&)>& build);
    // Counts key as drawn in this frame without drawing it (its pixels were
    // kept from the last frame): the cache then ends the frame as it would
    // have had the draw been made. Makes no mask.
    void keep(const CoverageKey& key);
    // Ends the frame (once drawing has finished): masks not used in it are
    // dropped. Nothing happens when nothing was looked up since the last end.
    void endFrame();
    // Bytes the masks kept take.
    size_t bytes() const;
    size_t size() const;

private:
    struct Slot {
        uint64_t firstFrame = 0;
        uint64_t lastFrame = 0;
        std::mutex building;
        bool tried = false;
        size_t bytes = 0;
        std::shared_ptr<const CoverageMask> mask;
    };

    mutable std::mutex m_mutex;
    std::unordered_map<CoverageKey, std::shared_ptr<Slot>, CoverageKeyHash> m_slots;
    uint64_t m_frame = 1;
    bool m_used = false;
    size_t m_bytes = 0;
};

} // namespace rive
