// Whether a pointer position hits a shape or a layout box, as the reference
// player decides it: a bounds pre-check, every ancestor's clip and hidden
// flag, then a non-zero coverage test over the 4 x 4 unit box around the
// point (within the bounds, a point up to 2 units off the fill still hits).
#include "rive/artboard.hpp"

#include "artboard/artboard_scene.hpp"
#include "rive/generated/drawable_base.hpp"
#include "rive/generated/layout_component_base.hpp"
#include "rive/generated/shapes/shape_base.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace rive {

namespace {
constexpr uint32_t kHiddenFlag = 1;
constexpr int kCells = 4;
constexpr int kMaxCubicPieces = 256;

float roundHalfUp(float v) { return std::floor(v + 0.5f); }

bool insideBox(const ArtboardScene::HitOutline& outline, Vec2D p) {
    return outline.hasPoints && p.x >= outline.min.x && p.x <= outline.max.x && p.y >= outline.min.y &&
           p.y <= outline.max.y;
}

// Winding deltas of a path's edges in the 4 x 4 cells at (left, top): an
// edge adds its direction to the cell where it crosses each row's centre
// (edges left of the box to the first cell, right of it to none).
class CoverageGrid {
public:
    CoverageGrid(float left, float top) : m_left(left), m_top(top) {}

    void edge(Vec2D a, Vec2D b) {
        if (a.y == b.y) {
            return;
        }
        const int direction = a.y < b.y ? 1 : -1;
        if (direction < 0) {
            std::swap(a, b);
        }
        // Clamped while still floats: far-off edges of huge paths would not
        // fit an int.
        const int firstRow = static_cast<int>(clampCells(roundHalfUp(a.y) - m_top));
        const int endRow = static_cast<int>(clampCells(roundHalfUp(b.y) - m_top));
        for (int row = firstRow; row < endRow; ++row) {
            const float y = m_top + static_cast<float>(row) + 0.5f;
            const float t = std::min(1.0f, std::max(0.0f, (y - a.y) / (b.y - a.y)));
            const float x = a.x + (b.x - a.x) * t;
            const float column = std::floor(x - m_left + 0.5f);
            if (column < static_cast<float>(kCells)) {
                m_cells[static_cast<size_t>(row * kCells + static_cast<int>(clampCells(column)))] += direction;
            }
        }
    }

    void cubic(const Vec2D* pts) {
        const float top = std::min({pts[0].y, pts[1].y, pts[2].y, pts[3].y});
        const float bottom = std::max({pts[0].y, pts[1].y, pts[2].y, pts[3].y});
        if (bottom < m_top || top > m_top + kCells) {
            return; // wholly above or below the box: it crosses no row
        }
        const float ddx = std::max(std::fabs(pts[0].x - 2.0f * pts[1].x + pts[2].x),
                                   std::fabs(pts[1].x - 2.0f * pts[2].x + pts[3].x));
        const float ddy = std::max(std::fabs(pts[0].y - 2.0f * pts[1].y + pts[2].y),
                                   std::fabs(pts[1].y - 2.0f * pts[2].y + pts[3].y));
        const float d = std::sqrt(ddx * ddx + ddy * ddy);
        const float wanted = std::ceil(std::sqrt(3.0f * d));
        const int pieces = std::isfinite(wanted) ? std::min(kMaxCubicPieces, std::max(1, static_cast<int>(wanted)))
                                                 : kMaxCubicPieces;
        Vec2D last = pts[0];
        for (int i = 1; i <= pieces; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(pieces);
            const float u = 1.0f - t;
            const float a = u * u * u, b = 3.0f * u * u * t, c = 3.0f * u * t * t, e = t * t * t;
            const Vec2D next{a * pts[0].x + b * pts[1].x + c * pts[2].x + e * pts[3].x,
                             a * pts[0].y + b * pts[1].y + c * pts[2].y + e * pts[3].y};
            edge(last, next);
            last = next;
        }
    }

    void path(const RawPath& path) {
        Vec2D start, last;
        bool open = false;
        path.forEach([&](PathVerb verb, const Vec2D* pts) {
            switch (verb) {
                case PathVerb::move:
                    if (open) {
                        edge(last, start);
                    }
                    start = last = pts[0];
                    open = true;
                    break;
                case PathVerb::line:
                    edge(pts[0], pts[1]);
                    last = pts[1];
                    break;
                case PathVerb::cubic:
                    cubic(pts);
                    last = pts[3];
                    break;
                case PathVerb::close:
                    edge(last, start);
                    last = start;
                    open = false;
                    break;
            }
        });
        if (open) {
            edge(last, start);
        }
    }

    static float clampCells(float v) { return std::isnan(v) ? 0.0f : std::min(static_cast<float>(kCells), std::max(0.0f, v)); }

    bool anyCovered() const {
        return std::any_of(m_cells.begin(), m_cells.end(), [](int winding) { return winding != 0; });
    }

private:
    float m_left;
    float m_top;
    std::array<int, kCells * kCells> m_cells{};
};
} // namespace

const ArtboardScene::HitOutline& ArtboardScene::hitOutline(uint32_t id) {
    if (id >= m_objects.size() || m_objects[id] == nullptr) {
        static const HitOutline none;
        return none;
    }
    auto [at, made] = m_hitOutlines.try_emplace(id);
    HitOutline& outline = at->second;
    if (!made) {
        return outline;
    }
    outline.exists = worldOutline(id, outline.path);
    // The box of every point, control points included.
    outline.path.forEach([&](PathVerb verb, const Vec2D* pts) {
        const int count = verb == PathVerb::move || verb == PathVerb::line ? 1 : verb == PathVerb::cubic ? 3 : 0;
        const Vec2D* first = verb == PathVerb::move ? pts : pts + 1;
        for (int i = 0; i < count; ++i) {
            if (!outline.hasPoints) {
                outline.min = outline.max = first[i];
                outline.hasPoints = true;
            }
            outline.min.x = std::min(outline.min.x, first[i].x);
            outline.max.x = std::max(outline.max.x, first[i].x);
            outline.min.y = std::min(outline.min.y, first[i].y);
            outline.max.y = std::max(outline.max.y, first[i].y);
        }
    });
    return outline;
}

bool ArtboardScene::admitsFrom(const Component* component, Vec2D p) {
    if (p != m_admitPoint) {
        forgetAdmits();
        m_admitPoint = p;
    }
    if (m_admitStamp.size() != m_objects.size()) {
        m_admitStamp.assign(m_objects.size(), 0);
        m_admitAnswer.assign(m_objects.size(), 0);
    }
    // Up to the first object already answered for this point (or the
    // artboard), then each answer down the chain from the one above it:
    // every object is decided once per point, without recursion.
    m_admitChain.clear();
    bool admitted = true;
    for (const Component* at = component; at != nullptr; at = at->parent()) {
        const uint32_t id = idOf(at);
        if (id < m_admitStamp.size() && m_admitStamp[id] == m_admitEpoch) {
            admitted = m_admitAnswer[id] != 0;
            break;
        }
        m_admitChain.push_back(at);
        if (at == &m_artboard) {
            break;
        }
    }
    for (auto it = m_admitChain.rbegin(); it != m_admitChain.rend(); ++it) {
        const Component* at = *it;
        // A hidden drawable hides what is under it; a clipping layout (or
        // artboard) keeps hits inside its box.
        if (admitted && at->is<DrawableBase>() && at != &m_artboard &&
            (at->as<DrawableBase>()->drawableFlags() & kHiddenFlag) != 0) {
            admitted = false;
        }
        if (admitted && at->is<LayoutComponentBase>() && at->as<LayoutComponentBase>()->clip()) {
            if (at == &m_artboard) {
                const float w = m_artboard.width();
                const float h = m_artboard.height();
                const float left = -m_artboard.originX() * w;
                const float top = -m_artboard.originY() * h;
                admitted = !(p.x < left || p.y < top || p.x > left + w || p.y > top + h);
            } else {
                const HitOutline& box = hitOutline(idOf(at));
                admitted = !box.exists || insideBox(box, p);
            }
        }
        const uint32_t id = idOf(at);
        if (id < m_admitStamp.size()) {
            m_admitStamp[id] = m_admitEpoch;
            m_admitAnswer[id] = admitted ? 1 : 0;
        }
    }
    return admitted;
}

bool Artboard::ancestorsAdmit(const Core* component, float x, float y) {
    if (component == nullptr || !component->is<Component>()) {
        return false;
    }
    ArtboardScene* s = scene();
    s->update();
    const Component* parent = component->as<Component>()->parent();
    return parent == nullptr || component == this || s->admitsFrom(parent, Vec2D(x, y));
}

bool Artboard::hitTest(const Core* component, float x, float y) {
    // The scene's id table: hit tests come by the thousand in a pointer
    // diagnosis, and a search of the object list per test adds up.
    ArtboardScene* s = scene();
    const uint32_t id = s->idOf(component);
    if (!s->hasWorld(id) || s->collapsed(id)) {
        return false;
    }
    s->update();
    const Vec2D p(x, y);
    const ArtboardScene::HitOutline& outline = s->hitOutline(id);
    if (!outline.exists || !insideBox(outline, p)) {
        return false;
    }
    if (!ancestorsAdmit(component, x, y)) {
        return false;
    }
    if (!component->is<ShapeBase>()) {
        return true; // layout boxes: the box itself is the test
    }
    CoverageGrid grid(roundHalfUp(x - 2.0f), roundHalfUp(y - 2.0f));
    // Looked up again: the ancestors' test may have run an update pass.
    grid.path(s->hitOutline(id).path);
    return grid.anyCovered();
}

} // namespace rive
