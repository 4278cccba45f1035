#pragma once

#include "constraints/constraint_solver.hpp"
#include "layout/artboard_layout.hpp"
#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/renderer.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace rive {

class Artboard;
class ArtboardComponentList;
class ClippingShape;
class ContourMeasure;
class ListFollowPathConstraint;
class ScrollBarConstraint;
class Component;
class ContainerComponent;
class Core;
class Drawable;
class Feather;
class Image;
class ImageAsset;
class Path;
class Shape;
class ShapePaint;
class ScrollConstraint;
class Skin;
class Vertex;

// The world box of the rectangle (left, top)-(right, bottom) under world.
AABB worldBox(const Mat2D& world, float left, float top, float right, float bottom);
// Whether two boxes share some area.
inline bool boxesMeet(const AABB& a, const AABB& b) {
    return a.minX < b.maxX && a.maxX > b.minX && a.minY < b.maxY && a.maxY > b.minY;
}

// What an artboard computes from its components and draws: world transforms
// and render opacities (indexed by object id), path outlines, paints, clips
// and the drawing order. Built once after linking; the update pass keeps it
// current from the components' dirt.
class ArtboardScene : public ConstraintHost {
public:
    explicit ArtboardScene(Artboard& artboard);

    // Brings what the components changed up to date; true when anything was
    // recomputed. newPass: the artboard's own update pass, which may hold back
    // components past its last round and runs those it held back before;
    // the catch-up before a draw or query keeps what a pass held back.
    bool update(bool newPass = false);
    // Id of an object of the artboard, or -1 (as unsigned).
    uint32_t idOf(const Core* object) const {
        auto found = m_ids.find(object);
        return found == m_ids.end() ? static_cast<uint32_t>(-1) : found->second;
    }
    // Moves layouts that animate their changes on by elapsed seconds.
    void advanceLayout(float elapsedSeconds);
    // Work the next update has beyond the components' dirt: a first pass,
    // or layouts that moved.
    bool hasPendingWork() const { return m_forceAll || m_layoutMoved; }
    // Runs the physics of scrolls in motion; true while any moves
    // (artboard_scene_scroll.cpp).
    bool advanceScrolls(float elapsedSeconds);
    void draw(Renderer& renderer);

    const Mat2D& world(uint32_t id) const { return m_world[id]; }
    float renderOpacity(uint32_t id) const { return m_opacity[id]; }
    bool hasWorld(uint32_t id) const { return id < m_isTransform.size() && m_isTransform[id]; }
    // Drawables back to front (rebuilt when the draw order changes).
    size_t drawCount() const { return m_drawOrder.size(); }
    const Core* drawableAt(size_t index) const;
    // A vertex's position as drawn: skinned ones in artboard space.
    Vec2D vertexPosition(const Vertex& vertex) const;

    // ConstraintHost
    Mat2D& world(uint32_t id) override { return m_world[id]; }
    Mat2D parentWorld(uint32_t id) const override;
    Mat2D localMatrix(uint32_t id) const override;
    Component* component(uint32_t id) const override;
    uint32_t transformId(const Component* component) const override;
    bool collapsed(uint32_t id) const override { return m_collapsed[id]; }
    bool worldOutline(uint32_t id, RawPath& out) const override;

    // What hit tests read of an object: its world outline and the box of the
    // outline's points. Made on first use and kept until an update pass
    // changes anything: a pointer scan tests each shape hundreds of times.
    struct HitOutline {
        bool exists = false; // false for objects without an outline
        RawPath path;
        bool hasPoints = false;
        Vec2D min;
        Vec2D max;
    };
    const HitOutline& hitOutline(uint32_t id);
    // Whether component and its ancestors up to the artboard let a hit at
    // point through (none hidden, the point inside every clipping layout's
    // box). Answers are kept per object for the last point until the next
    // update pass: hit tests over nested targets would otherwise walk the
    // same ancestors again for each target (artboard_hit_test.cpp).
    bool admitsFrom(const Component* component, Vec2D point);

    // The laid-out size of a layout component (the artboard included);
    // false for anything layout does not place.
    bool layoutSize(uint32_t id, Vec2D& out) const override;
    // The size binds read as a node's computed width and height: a layout
    // component's box, an image's picture as drawn, 0 for other nodes.
    bool computedSize(uint32_t id, Vec2D& out) const;

private:
    struct TendonRef {
        uint32_t boneId;
        Mat2D inverseBind;
    };
    struct SkinData {
        Skin* skin = nullptr;
        Mat2D bind;
        std::vector<TendonRef> tendons;
        std::vector<Mat2D> table; // entry 0: identity
    };
    struct PathData {
        Path* path = nullptr;
        uint32_t id = 0;
        int skin = -1; // index into m_skins
        RawPath outline;  // path space (artboard space when skinned)
        Mat2D transform;  // path transform used for the outline
    };
    struct PaintData {
        ShapePaint* paint = nullptr;
        Component* mutator = nullptr;
        std::vector<Component*> effects;
        rcp<RenderPaint> renderPaint;
        rcp<RenderPath> effectPath;
        bool isStroke = false;
        bool usesWorldPath = false;
        // Feathers draw sharp: their offset moves the paint, and an inner
        // feather (inner shadow) on a fill paints the band its offset
        // uncovers inside the path. Text leaves inner feathers out.
        bool innerFeather = false;
        Feather* feather = nullptr;
        rcp<RenderPath> innerFeatherPath;
    };
    struct ShapeData {
        Drawable* shape = nullptr; // a shape, or a layout component's box
        bool layoutBox = false;
        uint32_t id = 0;
        std::vector<PathData> paths;
        std::vector<PaintData> paints;
        rcp<RenderPath> localPath;
        rcp<RenderPath> localClockwisePath;
        rcp<RenderPath> worldPath;
        bool hasGeometry = false;
        // The shape's world cannot be inverted (a zero scale): everything is
        // drawn from the world path, which skinned paths can still fill.
        bool worldOnly = false;
        // Objects whose change makes this shape stale: its subtree (paths,
        // vertices, paints, colours, effects) and the bones of its skins.
        std::vector<uint32_t> inputs;
        uint32_t nSlicedNode = static_cast<uint32_t>(-1); // the N-sliced node that deforms it
    };
    struct ClipData {
        ClippingShape* clip = nullptr;
        std::vector<size_t> sources; // indices into m_shapes
        rcp<RenderPath> path;
        bool empty = true;
    };
    struct MeshData {
        int skin = -1;
        std::vector<uint32_t> vertexIds;
        std::vector<Vec2D> uvs;
        std::vector<Vec2D> positions;
        std::vector<uint16_t> indices;
    };
    struct ImageData {
        Image* image = nullptr;
        uint32_t id = 0;
        ImageAsset* asset = nullptr;
        int mesh = -1; // index into m_meshes
        uint32_t nSlicer = static_cast<uint32_t>(-1); // the N-slicer that cuts it
    };
    struct TextData; // artboard_scene_text.cpp
    enum class DrawKind : uint8_t { shape, image, nested, text, list, other };
    struct DrawItem {
        Drawable* drawable = nullptr;
        uint32_t id = 0;
        DrawKind kind = DrawKind::other;
        size_t index = 0; // into m_shapes or m_images
        int clipChain = -1; // the innermost of its clips (into m_clipNodes), or -1
    };
    // One clip in the chains drawables are drawn through: a clipping shape
    // or the box of a clipping layout above them. Drawables under the same
    // ancestors share their chain's nodes, so that nested clips cost one
    // node each, not one per drawable and ancestor.
    struct ClipNode {
        bool layoutBox = false;
        uint32_t clip = 0; // into m_clips, or the clipping layout's id
        int parent = -1;   // the next clip out (a lower index), or -1
    };


    void build();
    void collectShapeInputs();
    void buildTransformOrder();
    // The paths of each shape (by id), in file order: those whose nearest
    // shape above is that one.
    std::map<uint32_t, std::vector<uint32_t>> pathsByShape() const;
    void buildShapes();
    void buildSkins();
    void buildImages();
    // The image's asset, following Image.assetId (a data bind may swap it).
    const ImageAsset* imageAsset(const ImageData& image) const;
    void buildClips();
    // The artboard's objects depth first from their roots: where each one
    // stands (-1 as unsigned when no root reaches it) and how many its
    // subtree holds, itself included; a subtree is one run of positions.
    struct Preorder {
        std::vector<uint32_t> position;
        std::vector<uint32_t> size;
        bool empty() const { return position.empty(); }
    };
    Preorder preorder() const;
    void buildDrawOrder();
    void buildBackground();
    void buildTexts();
    void markStaleTexts();
    // Texts a layout places that this pass shapes.
    std::vector<uint32_t> laidOutTextsToShape() const;
    // Update rounds (artboard_scene_rounds.cpp).
    void buildUpdateOrder();
    void holdBackPastLastRound();
    void releaseHeldBack();
    void updateTexts();
    void drawText(Renderer& renderer, TextData& text);
    static void collectTextPaints(const ContainerComponent& owner, std::vector<PaintData>& out);
    // A paint with its colour source, path effects and (last) feather read
    // from its children, and a fresh render paint.
    static PaintData readPaint(ShapePaint* paint);
    // A blend mode as stored in a file: values the renderer does not know
    // draw as source-over.
    static BlendMode blendModeOf(uint32_t value);
    size_t textIndexOf(uint32_t id) const;
    static bool isTextInputText(const Core* object);

    void updateTransforms();
    void updateSkins();
    void updateShape(ShapeData& shape);
    void updatePaint(PaintData& paint, float opacity, const Mat2D& shapeWorld, BlendMode inherited,
                     const RawPath* localPath, const RawPath* localClockwise, const RawPath* worldPath);
    void updateClip(ClipData& clip);
    void updateMeshes();

    bool paintsAnything(const ShapeData& shape) const;
    void drawShape(Renderer& renderer, ShapeData& shape);
    void drawImage(Renderer& renderer, ImageData& image);
    void drawNested(Renderer& renderer, const DrawItem& item);

    // Component lists (artboard_scene_lists.cpp): a list whose items were
    // rebuilt lays out again; items are placed from their layout boxes.
    bool syncComponentLists();
    void placeListItems();
    void drawList(Renderer& renderer, const DrawItem& item);
    void placeOnPath(ArtboardComponentList& list, size_t index, const ListFollowPathConstraint& follow,
                     const ContourMeasure& path);
    int skinOf(const Component& owner) const;

    // Scrolling (artboard_scene_scroll.cpp): each scroll takes its viewport,
    // content and child starts from the layout before transforms run; an
    // infinite scroll's list items move onto the repeat in view.
    void measureScrolls();
    // Gives the thumb of each bar that sizes itself the length its scroll
    // asks for; true when a thumb must be laid out again.
    bool sizeScrollThumbs();
    void placeOnRepeat(ArtboardComponentList& list, size_t index);
    // Copies of the items on every further repeat that meets the viewport,
    // where the content is shorter than the viewport and one item.
    void placeRepeatCopies(ArtboardComponentList& list);

    // Layout (artboard_scene_layout.cpp).
    void buildLayout();
    void updateLayout();
    bool layoutLocal(uint32_t id, Mat2D& out) const;
    // layoutLocal before the artboard's origin is taken into account.
    bool placedLocal(uint32_t id, Mat2D& out) const;
    // The artboard's top-left corner in its content's coordinates.
    Vec2D rootCorner() const;
    void layoutOutline(const ShapeData& shape, RawPath& out) const;
    bool legacyLayoutSize(const ShapeData& shape, Vec2D& out) const;
    // An image in a layout component: its layout box, its picture's size
    // and the scale its fit gives.
    struct ImageFit {
        Vec2D slot;
        float width = 0.0f;
        float height = 0.0f;
        Vec2D scale;
        bool meshed = false;
    };
    bool imageFit(uint32_t id, ImageFit& out) const;
    bool fittedImageLocal(uint32_t id, Mat2D& out) const;
    bool fittedLeafLocal(uint32_t id, Mat2D& out) const;
    void sizeNestedLayouts();
    void updateLayoutClips();
    void placeLayoutsUnderChildren(std::vector<uint32_t>& fileOrder) const;
    bool layoutWorldBox(uint32_t id, RawPath& out) const;
    // N-slicing (artboard_scene_n_slice.cpp).
    void findNSlicedNode(ShapeData& shape);
    void nSlicePath(const ShapeData& shape, PathData& path) const;
    // Draws an image cut by its N-slicer at the size its own scale gives;
    // false when it is not sliced.
    bool drawSlicedImage(Renderer& renderer, const ImageData& image, const RenderImage& picture,
                         ImageSampler sampler, BlendMode blend, float opacity) const;

    Artboard& m_artboard;
    std::vector<Core*> m_objects;
    std::unordered_map<const Core*, uint32_t> m_ids;
    // The ids of the components, whose dirt each update pass looks at.
    std::vector<uint32_t> m_componentIds;
    std::vector<Mat2D> m_world;
    std::vector<float> m_opacity;
    std::vector<bool> m_isTransform;
    std::vector<bool> m_collapsed;
    // Per object, during one update pass: non-zero when it changed; a change
    // from its own properties also holds kDirtChanged and its dirt kinds.
    std::vector<uint8_t> m_changed;
    static constexpr uint8_t kDirtChanged = 0x80;
    // Parents before children, later siblings first: the order a pass
    // settles components in.
    std::vector<uint32_t> m_updateOrder;
    // Per object: left as it was by the last pass, which ran out of rounds.
    std::vector<uint8_t> m_heldBack;
    bool m_anyHeldBack = false;
    std::vector<uint32_t> m_chainScratch;
    RawPath m_outlineScratch[3]; // updateShape's local, clockwise and world outlines
    std::unordered_map<uint32_t, HitOutline> m_hitOutlines;
    // admitsFrom's answers: valid where m_admitStamp equals m_admitEpoch.
    std::vector<uint32_t> m_admitStamp;
    std::vector<uint8_t> m_admitAnswer;
    uint32_t m_admitEpoch = 1;
    Vec2D m_admitPoint;
    std::vector<const Component*> m_admitChain;
    // Forgets admitsFrom's answers.
    void forgetAdmits() {
        if (++m_admitEpoch == 0) {
            m_admitStamp.assign(m_admitStamp.size(), 0);
            m_admitEpoch = 1;
        }
    }
    std::vector<uint32_t> m_transformOrder;
    std::vector<uint32_t> m_parentId; // -1 when the parent is not a transform component
    std::vector<std::vector<Constraint*>> m_constraints; // by constrained object id
    std::vector<SkinData> m_skins;
    std::vector<ShapeData> m_shapes;
    std::vector<int> m_shapeOfObject; // object id -> index into m_shapes or -1
    std::vector<ClipData> m_clips;
    std::vector<MeshData> m_meshes;
    std::vector<ImageData> m_images;
    std::vector<DrawItem> m_drawOrder; // back to front
    std::vector<ClipNode> m_clipNodes;
    // draw's scratch: per clip node, hidden by an empty clip, and where it
    // stands in the renderer's stack of applied clips (or -1).
    std::vector<uint8_t> m_clipHidden;
    std::vector<int> m_clipApplied;
    std::vector<int> m_clipStack;
    std::vector<int> m_clipPending;
    std::vector<PaintData> m_background;
    rcp<RenderPath> m_backgroundPath;
    struct TextDataDeleter {
        void operator()(TextData* data) const;
    };
    std::vector<std::unique_ptr<TextData, TextDataDeleter>> m_texts;
    bool m_forceAll = true;
    std::unique_ptr<ArtboardLayout> m_layout;
    bool m_layoutMoved = false;
    std::unordered_map<uint32_t, rcp<RenderPath>> m_layoutClipPaths; // world space
    std::vector<uint32_t> m_listVersions; // per component list, its items' version last laid out
    std::vector<ScrollConstraint*> m_scrolls;
    std::vector<const ScrollBarConstraint*> m_scrollBars;
    bool m_scrollsFound = false;
};

} // namespace rive
