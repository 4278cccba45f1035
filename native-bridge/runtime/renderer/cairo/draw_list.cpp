/*
 * Records drawing calls as a list of commands, replays them in full or for a range of rows, and
 * compares two lists to find where their pixels can differ. A command holds its kind, an index
 * into the vector for that kind of data and, for clips and draws, a box in device pixels worked
 * out from the matrix tracked while recording. The partial replays, changes and regionRows rely on
 * those boxes alone, narrowing them by the clips in force at each save level. For a partial
 * redraw, changes gives the changed boxes, regionRows widens their rows to hold whole draws, and
 * replayRegion draws them.
 */
#include "renderer/cairo/draw_list.hpp"

#include "renderer/cairo/cairo_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace rive {

namespace {
// Device pixels around a box: anti-aliased edges, a curve's flattening and
// rounding all stay well inside it.
constexpr float kBoxMargin = 2.0f;

// How far, in widths, a stroke's outline can reach beyond its path: half the
// width, times the miter limit at miter joins or the half diagonal of square
// caps.
float strokeReach(const RenderPaint& paint) {
    float factor = 1.0f;
    if (paint.join() == StrokeJoin::miter) {
        factor = std::max(factor, static_cast<float>(kStrokeMiterLimit));
    }
    if (paint.cap() == StrokeCap::square) {
        // The half diagonal is about 1.414 half widths; 1.5 rounds it up.
        factor = std::max(factor, 1.5f);
    }
    // This is in the path's own units, as deviceBox adds it before applying the matrix. A width of
    // 10 with square caps and no miter joins gives 0.5 * 10 * 1.5 = 7.5. The absolute value keeps
    // a negative width from shrinking the box.
    return 0.5f * std::fabs(paint.thickness()) * factor;
}

// Paths and paints may change after the call (a path rebuilt for the next
// shape), so the list keeps its own copies. A path's copy keeps its geometry
// id, by which the renderer finds the coverage it kept from the last frame.
rcp<RenderPath> snapshot(const RenderPath& path) { return path.copy(); }

// Copies field by field and shares the shader by reference. A property added to RenderPaint has to
// be copied here and compared in samePaint, or the replay loses it and a change to it goes
// unnoticed.
rcp<RenderPaint> snapshot(const RenderPaint& paint) {
    auto copy = make_rcp<RenderPaint>();
    copy->style(paint.style());
    copy->color(paint.color());
    copy->thickness(paint.thickness());
    copy->join(paint.join());
    copy->cap(paint.cap());
    copy->blendMode(paint.blendMode());
    copy->shader(ref_rcp(paint.shader()));
    copy->feather(paint.feather());
    return copy;
}
} // namespace

// Intersecting with this box leaves the other box as it is, and it meets every box that is not
// empty, so a draw whose extent is unknown is not skipped for its own box.
DrawList::Box DrawList::Box::unbounded() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {-inf, -inf, inf, inf};
}

// An intersection of boxes apart is empty (right below left or bottom above
// top) and meets nothing.
bool DrawList::Box::meets(const Box& other) const {
    // The first four tests are needed because an inverted box can pass the overlap tests: left 8
    // and right 5 against 0 to 20 gives 8 < 20 and 0 < 5. The comparisons are strict, so rows 0 to
    // 10 and rows 10 to 20 do not meet.
    return left < right && top < bottom && other.left < other.right && other.top < other.bottom &&
           left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

// The result may be inverted and is left so. Further intersections only raise left and top and
// lower right and bottom, so a box once empty stays empty.
DrawList::Box DrawList::Box::intersect(const Box& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

// Maps a box in local units to the device box around it. The outset goes on before the matrix, so
// a scaled stroke's reach is scaled with it; kBoxMargin goes on after, being in device pixels.
DrawList::Box DrawList::deviceBox(float left, float top, float right, float bottom, float outset) const {
    left -= outset;
    top -= outset;
    right += outset;
    bottom += outset;
    const Affine& m = m_matrices.back();
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool first = true;
    // All four corners are mapped, since under rotation or skew any of them can be the outermost.
    // A quarter turn (0, 1, -1, 0, 0, 0) takes the box 0,0 to 10,20 to -20,0 to 0,10, and the
    // margin makes that -22,-2 to 2,12.
    for (const double x : {static_cast<double>(left), static_cast<double>(right)}) {
        for (const double y : {static_cast<double>(top), static_cast<double>(bottom)}) {
            const double dx = m[0] * x + m[2] * y + m[4];
            const double dy = m[1] * x + m[3] * y + m[5];
            x0 = first ? dx : std::min(x0, dx);
            y0 = first ? dy : std::min(y0, dy);
            x1 = first ? dx : std::max(x1, dx);
            y1 = first ? dy : std::max(y1, dy);
            first = false;
        }
    }
    // One infinite or NaN side makes the sum non-finite. The 1e30 limit lies well within float
    // range, so the casts below cannot overflow.
    if (!std::isfinite(x0 + y0 + x1 + y1) || std::fabs(x0) > 1e30 || std::fabs(y0) > 1e30 || std::fabs(x1) > 1e30 ||
        std::fabs(y1) > 1e30) {
        return Box::unbounded();
    }
    return {static_cast<float>(x0) - kBoxMargin, static_cast<float>(y0) - kBoxMargin,
            static_cast<float>(x1) + kBoxMargin, static_cast<float>(y1) + kBoxMargin};
}

// Curves lie inside the hull of their points, so the points' box holds a
// path; a mesh's triangles lie inside its vertices' box.
DrawList::Box DrawList::pointsBox(const Vec2D* points, size_t count, float outset) const {
    if (count == 0) {
        return {0.0f, 0.0f, 0.0f, 0.0f}; // covers nothing
    }
    float left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (size_t i = 0; i < count; ++i) {
        const Vec2D p = points[i];
        // Checked point by point because std::min and std::max can silently pass over a NaN. A sum
        // that overflows also ends here, which costs only a box larger than needed.
        if (!std::isfinite(p.x + p.y)) {
            return Box::unbounded();
        }
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return deviceBox(left, top, right, bottom, outset);
}

void DrawList::save() {
    m_commands.push_back({Kind::save});
    // The new level starts as a copy, so transforms made inside it leave the outer matrix alone
    // for restore to return to.
    m_matrices.push_back(m_matrices.back());
}

void DrawList::restore() {
    m_commands.push_back({Kind::restore});
    // As the renderers, a restore without a save is ignored.
    if (m_matrices.size() > 1) {
        // One matrix always stays on the stack, as deviceBox and transform read the last one
        // without checking.
        m_matrices.pop_back();
    }
}

void DrawList::transform(const Mat2D& matrix) {
    m_commands.push_back({Kind::transform, static_cast<uint32_t>(m_transforms.size())});
    m_transforms.push_back(matrix);
    const Affine& c = m_matrices.back();
    Affine n{};
    for (int i = 0; i < 6; ++i) {
        n[i] = matrix[i];
    }
    // The new matrix applies before the current one: under a scale of 2, a translation by 5 moves
    // device x by c[0] * n[4] = 10. The whole right side is worked out before the assignment, so c
    // may refer to the matrix being replaced.
    m_matrices.back() = {c[0] * n[0] + c[2] * n[1],        c[1] * n[0] + c[3] * n[1],
                         c[0] * n[2] + c[2] * n[3],        c[1] * n[2] + c[3] * n[3],
                         c[0] * n[4] + c[2] * n[5] + c[4], c[1] * n[4] + c[3] * n[5] + c[5]};
}

void DrawList::modulateOpacity(float opacity) {
    m_commands.push_back({Kind::opacity, static_cast<uint32_t>(m_opacities.size())});
    m_opacities.push_back(opacity);
}

void DrawList::clipPath(RenderPath* path) {
    // A missing path leaves the clip as it is: nothing to skip by.
    // A clip applied again with the same geometry (drawables under many
    // clips, in an order that leaves and enters them) shares one copy: a
    // copy per application grows with applications times path size.
    if (path == nullptr) {
        // The null still takes an entry in m_clips, which keeps the index valid, and the replay
        // hands the null on to the target.
        m_commands.push_back({Kind::clip, static_cast<uint32_t>(m_clips.size()), Box::unbounded()});
        m_clips.push_back(nullptr);
        return;
    }
    auto kept = m_clipOfGeometry.find(path->geometryId());
    // The map is keyed by geometry id alone, so the fill rule has to be checked here. When it
    // differs a new copy is made and the map entry moves to it; earlier commands keep their own
    // index and so their own copy.
    if (kept == m_clipOfGeometry.end() || m_clips[kept->second.index]->fillRule() != path->fillRule()) {
        const Box box = pointsBox(path->rawPath().points().data(), path->rawPath().points().size(), 0.0f);
        // The index is the size of m_clips before the copy is added, so this has to come before
        // the push_back below. The other recording methods depend on the same order.
        kept = m_clipOfGeometry.insert_or_assign(path->geometryId(), KeptClip{static_cast<uint32_t>(m_clips.size()), box}).first;
        m_clips.push_back(snapshot(*path));
    }
    m_commands.push_back({Kind::clip, kept->second.index, kept->second.box});
}

void DrawList::drawPath(RenderPath* path, RenderPaint* paint) {
    if (path == nullptr || paint == nullptr) {
        return;
    }
    const float outset = paint->style() == RenderPaintStyle::stroke ? strokeReach(*paint) : 0.0f;
    // A stroke width that is not finite gives no usable reach, so the box becomes unbounded and
    // the draw is kept for any rows its clips leave visible.
    m_commands.push_back({Kind::path, static_cast<uint32_t>(m_paths.size()),
                          std::isfinite(outset) ? pointsBox(path->rawPath().points().data(), path->rawPath().points().size(), outset) : Box::unbounded()});
    m_paths.push_back({snapshot(*path), snapshot(*paint)});
}

void DrawList::drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) {
    if (image == nullptr) {
        return;
    }
    // An image covers 0,0 to its width and height in local units, so the current matrix alone
    // places it.
    m_commands.push_back({Kind::image, static_cast<uint32_t>(m_images.size()),
                          deviceBox(0.0f, 0.0f, static_cast<float>(image->width()),
                                    static_cast<float>(image->height()), 0.0f)});
    m_images.push_back({ref_rcp(image), sampler, blendMode, opacity, {}, {}, {}});
}

void DrawList::drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                             const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                             BlendMode blendMode, float opacity) {
    // A mesh lacking any of its parts is dropped without a command. Otherwise the arrays are
    // copied, so the caller may reuse them as soon as this returns.
    if (image == nullptr || positions == nullptr || uvs == nullptr || indices == nullptr) {
        return;
    }
    m_commands.push_back({Kind::mesh, static_cast<uint32_t>(m_images.size()), pointsBox(positions, vertexCount, 0.0f)});
    // Images and meshes share m_images; a plain image leaves the three vectors empty, which lets
    // changes compare both kinds with the same code.
    m_images.push_back({ref_rcp(image), sampler, blendMode, opacity, std::vector<Vec2D>(positions, positions + vertexCount),
                        std::vector<Vec2D>(uvs, uvs + vertexCount),
                        std::vector<uint16_t>(indices, indices + indexCount)});
}

// Sends each command on in the order recorded, skipping nothing. The boxes play no part here.
void DrawList::replay(Renderer& target) const {
    for (const Command& command : m_commands) {
        switch (command.kind) {
            case Kind::save: target.save(); break;
            case Kind::restore: target.restore(); break;
            case Kind::transform: target.transform(m_transforms[command.index]); break;
            case Kind::opacity: target.modulateOpacity(m_opacities[command.index]); break;
            case Kind::clip: target.clipPath(m_clips[command.index].get()); break;
            case Kind::path:
            case Kind::image:
            case Kind::mesh: replayDraw(target, command); break;
        }
    }
}

// Issues a single draw for the three replays, which handle state commands themselves; such a kind
// passed here does nothing.
void DrawList::replayDraw(Renderer& target, const Command& command) const {
    switch (command.kind) {
        case Kind::path: {
            const PathDraw& draw = m_paths[command.index];
            target.drawPath(draw.path.get(), draw.paint.get());
            break;
        }
        case Kind::image: {
            const ImageDraw& draw = m_images[command.index];
            target.drawImage(draw.image.get(), draw.sampler, draw.blendMode, draw.opacity);
            break;
        }
        case Kind::mesh: {
            const ImageDraw& draw = m_images[command.index];
            target.drawImageMesh(draw.image.get(), draw.sampler, draw.positions.data(), draw.uvs.data(),
                                 draw.positions.size(), draw.indices.data(), draw.indices.size(), draw.blendMode,
                                 draw.opacity);
            break;
        }
        default: break;
    }
}

// Replays only what can touch rows top to bottom. Saves, restores, transforms and opacities all go
// through, so the draws that remain see the state they were recorded under; the target is expected
// to be clipped to the rows already, as draws are not cut to them here.
void DrawList::replayRows(Renderer& target, float top, float bottom) const {
    // What can still change pixels, by save level: the rows narrowed by the
    // boxes of the clips in force.
    std::vector<Box> visible{{-std::numeric_limits<float>::infinity(), top,
                              std::numeric_limits<float>::infinity(), bottom}};
    for (const Command& command : m_commands) {
        switch (command.kind) {
            case Kind::save:
                visible.push_back(visible.back());
                target.save();
                break;
            case Kind::restore:
                if (visible.size() > 1) {
                    // Popped under the same condition as the matrices while recording, so an
                    // unmatched restore keeps the row limits.
                    visible.pop_back();
                }
                target.restore();
                break;
            case Kind::transform: target.transform(m_transforms[command.index]); break;
            case Kind::opacity: target.modulateOpacity(m_opacities[command.index]); break;
            case Kind::clip:
                // Once nothing is visible, nothing drawn at this level or
                // below reaches the target, so the clip need not be built.
                if (visible.back().meets(command.box)) {
                    target.clipPath(m_clips[command.index].get());
                }
                // Narrowed even when the clip was not passed on: the box is then empty and stays
                // so until the matching restore, which is what keeps draws under the missing clip
                // from being replayed.
                visible.back() = visible.back().intersect(command.box);
                break;
            case Kind::path:
            case Kind::image:
            case Kind::mesh:
                // With rows 64 to 128, a draw whose box starts at 130 is left out, and one from
                // 120 to 140 is replayed in full.
                if (visible.back().meets(command.box)) {
                    replayDraw(target, command);
                }
                break;
        }
    }
}

namespace {

// Comparing bits lets a NaN equal itself, so an unchanged value never reads as a change. 0.0 and
// -0.0 count as different, which at worst costs a redraw.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

bool sameMatrix(const Mat2D& a, const Mat2D& b) {
    for (int i = 0; i < 6; ++i) {
        if (!sameBits(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// Compares contents when the objects differ, so a gradient rebuilt with the same values is no
// change.
bool sameShader(const RenderShader* a, const RenderShader* b) {
    if (a == b) {
        return true;
    }
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return a->kind() == b->kind() && sameBits(a->start().x, b->start().x) && sameBits(a->start().y, b->start().y) &&
           sameBits(a->end().x, b->end().x) && sameBits(a->end().y, b->end().y) && a->colors() == b->colors() &&
           a->stops().size() == b->stops().size() &&
           std::memcmp(a->stops().data(), b->stops().data(), a->stops().size() * sizeof(float)) == 0;
}

// Has to cover every property that snapshot copies: one left out here would let a changed paint
// keep its old pixels.
bool samePaint(const RenderPaint& a, const RenderPaint& b) {
    return a.style() == b.style() && a.color() == b.color() && sameBits(a.thickness(), b.thickness()) &&
           a.join() == b.join() && a.cap() == b.cap() && a.blendMode() == b.blendMode() &&
           sameBits(a.feather(), b.feather()) && sameShader(a.shader(), b.shader());
}

// Compares raw bytes, so T must be a plain type without padding. The empty test keeps memcmp from
// being given the null pointer an empty vector may return.
template <typename T> bool sameValues(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Same geometry id: the same geometry, and the same coverage key.
bool sameId(const RenderPath* a, const RenderPath* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->geometryId() == b->geometryId() && a->fillRule() == b->fillRule();
}

// The same outline, though perhaps rebuilt (a new id) since.
bool sameShape(const RenderPath* a, const RenderPath* b) {
    if (sameId(a, b)) {
        return true;
    }
    if (a == nullptr || b == nullptr || a->fillRule() != b->fillRule()) {
        return false;
    }
    // Reached only when the ids differ, so the points are walked just for paths that were rebuilt.
    return sameValues(a->rawPath().verbs(), b->rawPath().verbs()) &&
           sameValues(a->rawPath().points(), b->rawPath().points());
}

bool sameSampler(ImageSampler a, ImageSampler b) {
    return a.wrapX == b.wrapX && a.wrapY == b.wrapY && a.filter == b.filter;
}

// The clip boxes in force, by save level, as replayRows keeps them.
struct Visibility {
    // The first entry is the base level and is never popped. Callers narrow the last entry
    // directly, and replayRegion puts its row limits in the base.
    std::vector<DrawList::Box> boxes{DrawList::Box::unbounded()};
    void save() { boxes.push_back(boxes.back()); }
    void restore() {
        if (boxes.size() > 1) {
            boxes.pop_back();
        }
    }
};

} // namespace

// Walks both lists in step and collects the boxes where pixels can differ, and by command whether
// its coverage key may be new. False means the lists do not line up and the frame has to be drawn
// whole; the outputs may then be partly filled and are not to be used. changed is only added to,
// so it should come in empty, while renewed is reset.
bool DrawList::changes(const DrawList& before, const DrawList& after, const std::vector<bool>& renewedBefore,
                       std::vector<Box>& changed, std::vector<bool>& renewed) {
    // Commands are paired by position, so one draw added or removed makes the lists incomparable
    // rather than shifting the pairs.
    if (before.m_commands.size() != after.m_commands.size() || renewedBefore.size() != before.m_commands.size()) {
        return false;
    }
    renewed.assign(after.m_commands.size(), false);
    Visibility was;
    Visibility is;
    // By save level: whether the matrix, opacity or clip outline in force
    // changed (pixels may differ), and whether a clip was rebuilt (coverage
    // keyed by it is made anew).
    std::vector<bool> moved{false};
    std::vector<bool> rekeyed{false};
    for (size_t i = 0; i < after.m_commands.size(); ++i) {
        const Command& a = before.m_commands[i];
        const Command& b = after.m_commands[i];
        if (a.kind != b.kind) {
            return false;
        }
        bool differs = false;
        bool newKey = false;
        switch (b.kind) {
            case Kind::save:
                was.save();
                is.save();
                moved.push_back(moved.back());
                rekeyed.push_back(rekeyed.back());
                continue;
            case Kind::restore:
                was.restore();
                is.restore();
                if (moved.size() > 1) {
                    // A change made inside a save level ends with it: after save, a changed
                    // transform, draw A, restore and draw B, only A counts as changed on that
                    // account.
                    moved.pop_back();
                    rekeyed.pop_back();
                }
                continue;
            case Kind::transform:
                if (!sameMatrix(before.m_transforms[a.index], after.m_transforms[b.index])) {
                    // Holds for the rest of this level, since later transforms build on the
                    // changed matrix. Draws are then redrawn even if a later transform happens to
                    // cancel the change.
                    moved.back() = true;
                }
                continue;
            case Kind::opacity:
                if (!sameBits(before.m_opacities[a.index], after.m_opacities[b.index])) {
                    moved.back() = true;
                }
                continue;
            case Kind::clip: {
                const RenderPath* p = before.m_clips[a.index].get();
                const RenderPath* q = after.m_clips[b.index].get();
                if (!sameShape(p, q)) {
                    moved.back() = true;
                } else if (!sameId(p, q)) {
                    // The same outline under a new id leaves the pixels alone but gives the draws
                    // under it new coverage keys, hence the separate flag.
                    rekeyed.back() = true;
                }
                // Old and new clip boxes are tracked apart, because a clip that changed can hide a
                // draw in one frame and show it in the other.
                was.boxes.back() = was.boxes.back().intersect(a.box);
                is.boxes.back() = is.boxes.back().intersect(b.box);
                continue;
            }
            case Kind::path: {
                const PathDraw& p = before.m_paths[a.index];
                const PathDraw& q = after.m_paths[b.index];
                differs = !sameShape(p.path.get(), q.path.get()) || !samePaint(*p.paint, *q.paint);
                newKey = !sameId(p.path.get(), q.path.get());
                break;
            }
            case Kind::image:
            case Kind::mesh: {
                const ImageDraw& p = before.m_images[a.index];
                const ImageDraw& q = after.m_images[b.index];
                // Images are compared by identity: a new image object counts as a change even if
                // its pixels are equal.
                differs = p.image != q.image || !sameSampler(p.sampler, q.sampler) || p.blendMode != q.blendMode ||
                          !sameBits(p.opacity, q.opacity) || !sameValues(p.positions, q.positions) ||
                          !sameValues(p.uvs, q.uvs) || !sameValues(p.indices, q.indices);
                break;
            }
        }
        differs = differs || moved.back();
        // The flags go back in as renewedBefore for the next comparison, so they are set for a
        // draw even when it needs no redraw now.
        renewed[i] = differs || newKey || rekeyed.back();
        // A path's coverage is kept from the second frame in a row it is
        // drawn with the same key and painted through from then on, which
        // rounds a level apart from drawing it: the frame that starts or
        // stops painting through kept coverage draws it again.
        const bool keyKept = renewedBefore[i] != renewed[i] && b.kind == Kind::path;
        // For a path rebuilt alike in frame 5 and untouched after, renewed is true in frame 5 and
        // false in 6 and 7. Frame 6 redraws it, as the flag changed; frame 7 does not.
        if (differs || keyKept) {
            // Both places are needed, the old to be cleared and the new to be drawn: a shape moved
            // from rows 10 to 20 down to rows 40 to 50 yields two boxes. A box its clips leave
            // empty showed nothing and is dropped.
            for (const Box& box : {a.box.intersect(was.boxes.back()), b.box.intersect(is.boxes.back())}) {
                if (box.left < box.right && box.top < box.bottom) {
                    changed.push_back(box);
                }
            }
        }
    }
    return true;
}

// Replays the draws that reach the rows and reports the other paths to skipped, so that the caller
// can count them as drawn in this frame.
void DrawList::replayRegion(Renderer& target, float top, float bottom,
                            const std::function<void(RenderPath*, RenderPaint*)>& skipped) const {
    Visibility visible;
    visible.boxes.back() = {-std::numeric_limits<float>::infinity(), top, std::numeric_limits<float>::infinity(),
                            bottom};
    for (const Command& command : m_commands) {
        switch (command.kind) {
            case Kind::save:
                visible.save();
                target.save();
                break;
            case Kind::restore:
                visible.restore();
                target.restore();
                break;
            case Kind::transform: target.transform(m_transforms[command.index]); break;
            case Kind::opacity: target.modulateOpacity(m_opacities[command.index]); break;
            case Kind::clip:
                // Passed on even when nothing is left visible, unlike in replayRows: skipped is
                // still called for paths under this clip, and a coverage key includes the clips in
                // force.
                target.clipPath(m_clips[command.index].get());
                visible.boxes.back() = visible.boxes.back().intersect(command.box);
                break;
            case Kind::path:
            case Kind::image:
            case Kind::mesh:
                if (visible.boxes.back().meets(command.box)) {
                    replayDraw(target, command);
                } else if (command.kind == Kind::path && skipped) {
                    // Only paths are reported, since images and meshes have no coverage key. An
                    // empty skipped function is allowed and simply leaves them out.
                    const PathDraw& draw = m_paths[command.index];
                    skipped(draw.path.get(), draw.paint.get());
                }
                break;
        }
    }
}

// Widens the rows until every draw that meets them lies inside them whole. Asked for 10 to 20 with
// draws at 15 to 40 and 35 to 60, the first pass reaches 40, the second 60, and the third finds
// nothing more and returns 10 to 60.
DrawList::Box DrawList::regionRows(float top, float bottom) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Each pass may take in draws that reach further still; a few passes
    // settle any real picture, else the region is every row.
    for (int pass = 0; pass < 8; ++pass) {
        float reachTop = top;
        float reachBottom = bottom;
        // Fixed for the whole pass; growth gathers in reachTop and reachBottom and is tested
        // against in the next one.
        const Box rows{-inf, top, inf, bottom};
        Visibility visible;
        for (const Command& command : m_commands) {
            switch (command.kind) {
                case Kind::save: visible.save(); break;
                case Kind::restore: visible.restore(); break;
                case Kind::clip: visible.boxes.back() = visible.boxes.back().intersect(command.box); break;
                case Kind::path:
                case Kind::image:
                case Kind::mesh: {
                    // Cut by the clips first, so a tall draw seen through a small clip widens the
                    // rows only as far as the clip shows it.
                    const Box box = command.box.intersect(visible.boxes.back());
                    if (rows.meets(box)) {
                        reachTop = std::min(reachTop, box.top);
                        reachBottom = std::max(reachBottom, box.bottom);
                    }
                    break;
                }
                // Transforms and opacities can be passed over because the boxes are already in
                // device pixels.
                default: break;
            }
        }
        if (!(reachTop < top) && !(reachBottom > bottom)) {
            return {-inf, top, inf, bottom};
        }
        top = reachTop;
        bottom = reachBottom;
    }
    // Eight passes without settling means a long chain of overlapping draws. The infinite sides
    // are for the caller to clamp to the frame's height.
    return Box::unbounded();
}

// Empties the vectors together with the commands, as the indices start from zero again.
// m_clipOfGeometry has to go too, or a clip in the next recording would be given an index into the
// emptied m_clips.
void DrawList::clear() {
    m_commands.clear();
    m_transforms.clear();
    m_opacities.clear();
    m_clips.clear();
    m_clipOfGeometry.clear();
    m_paths.clear();
    m_images.clear();
    // The stack goes back to a single identity matrix, which also discards levels left open by a
    // save without a restore.
    m_matrices.assign(1, Affine{1.0, 0.0, 0.0, 1.0, 0.0, 0.0});
}

} // namespace rive
