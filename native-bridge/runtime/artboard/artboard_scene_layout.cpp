// The artboard's side of layout: placing laid-out objects, the boxes that
// layout components paint and clip with, and their place in drawing order.
#include "artboard/artboard_scene.hpp"

#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/assets/image_asset.hpp"
#include "rive/file.hpp"
#include "rive/generated/shapes/image_base.hpp"
#include "rive/generated/foreground_layout_drawable_base.hpp"
#include "rive/generated/layout/layout_component_style_base.hpp"
#include "rive/generated/layout/layout_participant_base.hpp"
#include "rive/generated/layout_component_base.hpp"
#include "rive/generated/nested_artboard_layout_base.hpp"
#include "rive/generated/nested_artboard_leaf_base.hpp"
#include "rive/nested_artboard.hpp"
#include "shapes/path_outline.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rive {

namespace {
const File* fileOf(const Artboard& artboard) {
    const File* file = artboard.file();
    if (file == nullptr && artboard.isInstance()) {
        const Artboard* source = static_cast<const ArtboardInstance&>(artboard).source();
        file = source != nullptr ? source->file() : nullptr;
    }
    return file;
}

// The box of a layout component, corners rounded as its style says.
void boxOutline(const Artboard& artboard, const Core& layout, Vec2D size, RawPath& out) {
    float tl = 0.0f, tr = 0.0f, br = 0.0f, bl = 0.0f;
    const Core* styleObject = artboard.resolve(layout.as<LayoutComponent>()->styleId());
    if (styleObject != nullptr && styleObject->is<LayoutComponentStyle>()) {
        const auto* style = styleObject->as<LayoutComponentStyle>();
        tl = style->cornerRadiusTL();
        const bool linked = style->linkCornerRadius();
        tr = linked ? tl : style->cornerRadiusTR();
        br = linked ? tl : style->cornerRadiusBR();
        bl = linked ? tl : style->cornerRadiusBL();
    }
    auto corner = [](float x, float y, float radius) {
        OutlineVertex v;
        v.position = v.in = v.out = Vec2D(x, y);
        v.radius = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
        return v;
    };
    const std::vector<OutlineVertex> vertices{corner(0.0f, 0.0f, tl), corner(size.x, 0.0f, tr),
                                              corner(size.x, size.y, br), corner(0.0f, size.y, bl)};
    buildOutline(vertices, true, out);
}

// The x and y scales of a picture of w by h fitted into slot by a fit
// value (fill, contain, cover, fit width, fit height, none, scale down).
Vec2D fitScale(uint32_t fit, Vec2D slot, float w, float h) {
    const float contain = std::min(slot.x / w, slot.y / h);
    const float cover = std::max(slot.x / w, slot.y / h);
    switch (fit) {
        case 0: case 7: return Vec2D(slot.x / w, slot.y / h);
        case 1: return Vec2D(contain, contain);
        case 2: return Vec2D(cover, cover);
        case 3: return Vec2D(slot.x / w, slot.x / w);
        case 4: return Vec2D(slot.y / h, slot.y / h);
        case 6: return Vec2D(std::min(contain, 1.0f), std::min(contain, 1.0f));
        default: return Vec2D(1.0f, 1.0f);
    }
}

} // namespace

void ArtboardScene::buildLayout() {
    bool any = false;
    for (size_t id = 1; id < m_objects.size() && !any; ++id) {
        const Core* object = m_objects[id];
        any = object != nullptr && (object->is<LayoutComponent>() || object->is<NestedArtboardLayout>());
    }
    if (!any) {
        return;
    }
    m_layout = std::make_unique<ArtboardLayout>(m_artboard);
    for (uint32_t id : m_layout->objects()) {
        const Core* object = m_objects[id];
        if (id != 0 && object->is<LayoutComponent>() && object->as<LayoutComponent>()->clip()) {
            m_layoutClipPaths[id] = rcp<RenderPath>(new RenderPath());
        }
    }
}

void ArtboardScene::advanceLayout(float elapsedSeconds) {
    if (m_layout != nullptr && m_layout->advance(elapsedSeconds)) {
        m_layoutMoved = true;
    }
}

void ArtboardScene::updateLayout() {
    const bool moved = m_layoutMoved;
    m_layoutMoved = false;
    if (m_layout != nullptr && (m_layout->update() || moved)) {
        for (uint32_t id : m_layout->objects()) {
            m_changed[id] = 1;
        }
        for (const ShapeData& shape : m_shapes) {
            if (shape.layoutBox) {
                m_changed[shape.id] = 1;
            }
        }
        sizeNestedLayouts();
    }
}

bool ArtboardScene::layoutSize(uint32_t id, Vec2D& out) const {
    if (m_layout == nullptr) {
        return false;
    }
    const LayoutBox* box = m_layout->box(id);
    if (box == nullptr) {
        return false;
    }
    out = Vec2D(box->width, box->height);
    return true;
}

bool ArtboardScene::layoutLocal(uint32_t id, Mat2D& out) const {
    if (m_layout == nullptr) {
        return false;
    }
    if (!placedLocal(id, out)) {
        return false;
    }
    if (m_layout->placedByRoot(id)) {
        // The artboard lays out from its top-left corner; its content's
        // coordinates start at its origin.
        const Vec2D corner = rootCorner();
        out[4] += corner.x;
        out[5] += corner.y;
    }
    return true;
}

Vec2D ArtboardScene::rootCorner() const {
    return Vec2D(-m_artboard.width() * m_artboard.originX(), -m_artboard.height() * m_artboard.originY());
}

bool ArtboardScene::placedLocal(uint32_t id, Mat2D& out) const {
    if (m_objects[id]->is<Image>()) {
        return fittedImageLocal(id, out);
    }
    if (m_objects[id]->is<NestedArtboardLeaf>()) {
        return fittedLeafLocal(id, out);
    }
    if (!m_layout->placedByParent(id)) {
        return false;
    }
    const LayoutBox* box = m_layout->box(id);
    const Core* object = m_objects[id];
    if (box == nullptr) {
        return false;
    }
    if (dynamic_cast<const LayoutMeasurable*>(object) != nullptr && object->is<TransformComponent>()) {
        // Content-measured participants sit at their slot's corner.
        const auto* placed = object->as<TransformComponent>();
        out = Mat2D::compose(box->left, box->top, placed->rotation(), placed->scaleX(), placed->scaleY());
        return true;
    }
    if (!object->is<LayoutComponent>() && !object->is<NestedArtboardLayout>()) {
        return false;
    }
    const auto* component = object->as<TransformComponent>();
    const File* file = fileOf(m_artboard);
    // Newer files add the component's own offset, rotation and scale to its slot.
    if (object->is<LayoutComponent>() && file != nullptr && file->fileMinorVersion() >= 3) {
        const auto* node = object->as<Node>();
        out = Mat2D::compose(box->left + node->x(), box->top + node->y(), component->rotation(), component->scaleX(),
                             component->scaleY());
    } else if (object->is<LayoutComponent>()) {
        out = Mat2D::compose(box->left, box->top, 0.0f, 1.0f, 1.0f);
    } else {
        out = Mat2D::compose(box->left, box->top, component->rotation(), component->scaleX(), component->scaleY());
        // The box's corner is the nested artboard's; its content starts at
        // the artboard's origin inside it.
        const ArtboardInstance* instance = object->as<NestedArtboardLayout>()->artboardInstance();
        if (instance != nullptr) {
            out = out * Mat2D::fromTranslate(box->width * instance->originX(), box->height * instance->originY());
        }
    }
    return true;
}

bool ArtboardScene::imageFit(uint32_t id, ImageFit& out) const {
    const auto* image = m_objects[id]->as<Image>();
    const Component* parent = image->parent();
    if (parent == nullptr || parent == &m_artboard || !parent->is<LayoutComponent>() ||
        !layoutSize(idOf(parent), out.slot)) {
        return false;
    }
    const ImageAsset* asset = nullptr;
    for (const ImageData& data : m_images) {
        if (data.id == id) {
            asset = imageAsset(data);
            out.meshed = data.mesh >= 0;
        }
    }
    if (asset == nullptr) {
        return false;
    }
    const RenderImage* picture = asset->renderImage();
    out.width = picture != nullptr ? static_cast<float>(picture->width()) : asset->width();
    out.height = picture != nullptr ? static_cast<float>(picture->height()) : asset->height();
    if (!(out.width > 0.0f) || !(out.height > 0.0f)) {
        return false;
    }
    out.scale = fitScale(image->fit(), out.slot, out.width, out.height);
    return true;
}

bool ArtboardScene::computedSize(uint32_t id, Vec2D& out) const {
    if (id >= m_objects.size() || m_objects[id] == nullptr) {
        return false;
    }
    const Core* object = m_objects[id];
    if (object->is<LayoutComponent>()) {
        if (!layoutSize(id, out)) {
            out = Vec2D(object->as<LayoutComponent>()->width(), object->as<LayoutComponent>()->height());
        }
        return true;
    }
    if (object->is<Image>()) {
        // The picture's size as drawn: fitted in its layout box, else its own.
        ImageFit fit;
        if (imageFit(id, fit)) {
            out = Vec2D(fit.width * fit.scale.x, fit.height * fit.scale.y);
            return true;
        }
        for (const ImageData& data : m_images) {
            const ImageAsset* asset = data.id == id ? imageAsset(data) : nullptr;
            if (asset != nullptr) {
                const RenderImage* picture = asset->renderImage();
                out = picture != nullptr ? Vec2D(static_cast<float>(picture->width()),
                                                 static_cast<float>(picture->height()))
                                         : Vec2D(asset->width(), asset->height());
                return true;
            }
        }
    }
    out = Vec2D(0.0f, 0.0f);
    return true;
}

bool ArtboardScene::fittedImageLocal(uint32_t id, Mat2D& out) const {
    // An image in a layout component is fitted and aligned in the layout's box.
    const auto* image = m_objects[id]->as<Image>();
    ImageFit fit;
    if (!imageFit(id, fit)) {
        return false;
    }
    const Vec2D slot = fit.slot;
    const bool meshed = fit.meshed;
    const float w = fit.width, h = fit.height;
    const float fx = fit.scale.x, fy = fit.scale.y;
    const float left = meshed ? -w / 2.0f : -w * image->originX();
    const float top = meshed ? -h / 2.0f : -h * image->originY();
    const float ax = (image->alignmentX() + 1.0f) / 2.0f;
    const float ay = (image->alignmentY() + 1.0f) / 2.0f;
    const float dx = -left * fx + (slot.x - w * fx) * ax;
    const float dy = -top * fy + (slot.y - h * fy) * ay;
    const File* file = fileOf(m_artboard);
    // Older files let the fit replace the image's own scale.
    const bool ownScale = file != nullptr && file->fileMinorVersion() >= 2;
    // In older files the image's own position is taken from where its
    // origin sits in the slot.
    const float ox = ownScale ? 0.0f : meshed ? 0.5f : image->originX();
    const float oy = ownScale ? 0.0f : meshed ? 0.5f : image->originY();
    out = Mat2D::compose(image->x() - ox * slot.x + dx, image->y() - oy * slot.y + dy, image->rotation(),
                         ownScale ? image->scaleX() * fx : fx, ownScale ? image->scaleY() * fy : fy);
    return std::isfinite(out[0]) && std::isfinite(out[3]) && std::isfinite(out[4]) && std::isfinite(out[5]);
}

bool ArtboardScene::fittedLeafLocal(uint32_t id, Mat2D& out) const {
    // A nested artboard leaf in a layout component draws its artboard fitted
    // and aligned in the layout's box.
    const auto* leaf = m_objects[id]->as<NestedArtboardLeaf>();
    const Component* parent = leaf->parent();
    Vec2D slot;
    ArtboardInstance* instance = leaf->artboardInstance();
    if (instance == nullptr || parent == nullptr || parent == &m_artboard || !parent->is<LayoutComponent>() ||
        !layoutSize(idOf(parent), slot)) {
        return false;
    }
    const float w = instance->width();
    const float h = instance->height();
    if (!(w > 0.0f) || !(h > 0.0f)) {
        return false;
    }
    const Vec2D scale = fitScale(leaf->fit(), slot, w, h);
    const float fx = scale.x, fy = scale.y;
    // Drawn without its frame origin, the artboard spans from -origin * size.
    const float left = -w * instance->originX();
    const float top = -h * instance->originY();
    const float ax = (leaf->alignmentX() + 1.0f) / 2.0f;
    const float ay = (leaf->alignmentY() + 1.0f) / 2.0f;
    const float dx = -left * fx + (slot.x - w * fx) * ax;
    const float dy = -top * fy + (slot.y - h * fy) * ay;
    out = Mat2D::compose(leaf->x() + dx, leaf->y() + dy, leaf->rotation(), leaf->scaleX() * fx, leaf->scaleY() * fy);
    return std::isfinite(out[0]) && std::isfinite(out[3]) && std::isfinite(out[4]) && std::isfinite(out[5]);
}

void ArtboardScene::layoutOutline(const ShapeData& shape, RawPath& out) const {
    // A foreground drawable paints its layout's box.
    const Component* owner = shape.shape->is<ForegroundLayoutDrawable>() ? shape.shape->parent() : shape.shape;
    Vec2D size;
    if (!layoutSize(idOf(owner), size)) {
        const auto* layout = owner->as<LayoutComponent>();
        size = Vec2D(layout->width(), layout->height());
    }
    boxOutline(m_artboard, *owner, size, out);
}

bool ArtboardScene::legacyLayoutSize(const ShapeData& shape, Vec2D& out) const {
    // The paths of a shape placed straight in a layout component (not
    // itself a layout item) take that layout's laid-out size.
    if (m_layout == nullptr || shape.layoutBox) {
        return false;
    }
    const Component* parent = shape.shape->parent();
    if (parent == nullptr || !parent->is<LayoutComponent>() || parent == &m_artboard) {
        return false;
    }
    for (const Component* child : shape.shape->as<ContainerComponent>()->children()) {
        if (child->is<LayoutParticipant>()) {
            return false;
        }
    }
    return layoutSize(idOf(parent), out);
}

void ArtboardScene::sizeNestedLayouts() {
    // Nested artboard layouts lay their artboard out at the size they get.
    for (uint32_t id : m_layout->objects()) {
        const Core* object = m_objects[id];
        if (!object->is<NestedArtboardLayout>() || !m_layout->placedByParent(id)) {
            continue;
        }
        const LayoutBox* box = m_layout->box(id);
        m_objects[id]->as<NestedArtboardLayout>()->layoutSize(box->width, box->height);
    }
}

bool ArtboardScene::layoutWorldBox(uint32_t id, RawPath& out) const {
    // Pointer targets: the laid-out box [0, width] x [0, height], unrounded.
    Vec2D size;
    if (!layoutSize(id, size)) {
        const auto* layout = m_objects[id]->as<LayoutComponent>();
        size = Vec2D(layout->width(), layout->height());
    }
    const Mat2D& world = m_world[id];
    out.moveTo(world * Vec2D(0.0f, 0.0f));
    out.lineTo(world * Vec2D(size.x, 0.0f));
    out.lineTo(world * Vec2D(size.x, size.y));
    out.lineTo(world * Vec2D(0.0f, size.y));
    out.close();
    return true;
}

void ArtboardScene::updateLayoutClips() {
    for (auto& [id, path] : m_layoutClipPaths) {
        Vec2D size;
        layoutSize(id, size);
        RawPath local;
        boxOutline(m_artboard, *m_objects[id], size, local);
        RawPath world;
        world.addPath(local, m_world[id]);
        path->setRawPath(std::move(world));
        path->fillRule(FillRule::nonZero);
    }
}

void ArtboardScene::placeLayoutsUnderChildren(std::vector<uint32_t>& fileOrder) const {
    if (m_layout == nullptr) {
        return;
    }
    // A layout's box is drawn underneath its content: it moves to just after
    // its last drawable descendant (the list is drawn back to front from its
    // end), inner layouts before outer ones. Subtrees are runs of the
    // preorder, so the last descendants of all layouts come from one pass
    // from the leaves up, however deep the layouts nest.
    constexpr size_t kNone = static_cast<size_t>(-1);
    const Preorder order = preorder();
    std::vector<uint32_t> byPosition(m_objects.size(), static_cast<uint32_t>(-1));
    for (uint32_t id = 0; id < m_objects.size(); ++id) {
        if (order.position[id] != static_cast<uint32_t>(-1)) {
            byPosition[order.position[id]] = id;
        }
    }
    std::vector<size_t> listed(m_objects.size(), kNone); // index in fileOrder
    for (size_t i = 0; i < fileOrder.size(); ++i) {
        listed[fileOrder[i]] = i;
    }
    // Per object, the last listed index strictly below it and in its subtree.
    std::vector<size_t> lastBelow(m_objects.size(), kNone);
    auto later = [](size_t a, size_t b) { return a == kNone ? b : b == kNone ? a : std::max(a, b); };
    for (size_t at = m_objects.size(); at-- > 0;) {
        const uint32_t id = byPosition[at];
        if (id == static_cast<uint32_t>(-1)) {
            continue;
        }
        const Component* parent = m_objects[id]->as<Component>()->parent();
        const uint32_t parentId = parent != nullptr ? idOf(parent) : static_cast<uint32_t>(-1);
        if (parentId < m_objects.size()) {
            lastBelow[parentId] = later(lastBelow[parentId], later(lastBelow[id], listed[id]));
        }
    }
    // Levels from the root, parents first.
    std::vector<int> depth(m_objects.size(), 1);
    for (size_t at = 0; at < m_objects.size(); ++at) {
        const uint32_t id = byPosition[at];
        if (id == static_cast<uint32_t>(-1)) {
            continue;
        }
        const Component* parent = m_objects[id]->as<Component>()->parent();
        const uint32_t parentId = parent != nullptr ? idOf(parent) : static_cast<uint32_t>(-1);
        if (parentId < m_objects.size()) {
            depth[id] = depth[parentId] + 1;
        }
    }
    struct Keyed {
        size_t key;
        int depth;
        size_t index;
        uint32_t id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(fileOrder.size());
    for (size_t i = 0; i < fileOrder.size(); ++i) {
        const uint32_t id = fileOrder[i];
        const size_t last = id != 0 && m_objects[id]->is<LayoutComponent>() ? lastBelow[id] : kNone;
        const bool underContent = last != kNone && last > i;
        size_t key = underContent ? last : i;
        // Foreground drawables go in front of everything in their layout.
        const Component* parent = m_objects[id]->as<Component>()->parent();
        if (m_objects[id]->is<ForegroundLayoutDrawable>() && parent != nullptr && parent->is<LayoutComponent>()) {
            const uint32_t parentId = idOf(parent);
            if (parentId < listed.size() && listed[parentId] != kNone && listed[parentId] < i) {
                key = listed[parentId];
            }
        }
        // Ahead of the layouts that share its key: what is not moved under
        // content, then the layouts, inner ones first.
        keyed.push_back({key, underContent ? -depth[id] : std::numeric_limits<int>::min(), i, id});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        return a.depth < b.depth;
    });
    for (size_t i = 0; i < keyed.size(); ++i) {
        fileOrder[i] = keyed[i].id;
    }
}

} // namespace rive
