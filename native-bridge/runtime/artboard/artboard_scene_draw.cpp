/*
 * Draws one artboard scene into a renderer: the background paints first, then each drawable of
 * m_drawOrder from first to last. The draw pass keeps a stack of saved clip states and hands each
 * item to the method for its kind, inside a save and restore of its own, so those methods may
 * transform the renderer freely. World transforms, opacities, collapse flags and shape paths are
 * read as they stand, so they must be brought up to date before drawing. The clip buffers are
 * members refilled by each draw.
 */
#include "artboard/artboard_scene.hpp"
#include "artboard/inner_feather_path.hpp"

#include "rive/artboard.hpp"
#include "rive/assets/image_asset.hpp"
#include "rive/generated/shapes/clipping_shape_base.hpp"
#include "rive/generated/shapes/image_base.hpp"
#include "rive/generated/shapes/paint/feather_base.hpp"
#include "rive/generated/shapes/paint/fill_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/shapes/paint/stroke_base.hpp"
#include "rive/generated/shapes/shape_base.hpp"
#include "rive/nested_artboard.hpp"

namespace rive {

namespace {
// Values other than 1 and 2, unknown ones included, fall back to nonZero.
FillRule fillRuleOf(uint32_t value) {
    return value == 1 ? FillRule::evenOdd : value == 2 ? FillRule::clockwise : FillRule::nonZero;
}

// A stroke also needs a thickness above zero; fills pass on visibility alone.
bool paintVisible(const ShapePaint& paint, bool isStroke) {
    if (!paint.isVisible()) {
        return false;
    }
    return !isStroke || paint.as<Stroke>()->thickness() > 0.0f;
}

// The asset's sampler (0 bilinear / clamp based), overridden by the image's
// own non-zero values, which count from 1.
ImageSampler samplerOf(const Image& image, const ImageAsset& asset) {
    // An image wrap of 3 becomes 2 and gives mirror, while 1 becomes 0 and forces clamp even if
    // the asset repeats. An image value of 0 leaves the asset's choice in force.
    auto filter = [](uint32_t value) { return value == 1 ? ImageFilter::nearest : ImageFilter::bilinear; };
    auto wrap = [](uint32_t value) {
        return value == 1 ? ImageWrap::repeat : value == 2 ? ImageWrap::mirror : ImageWrap::clamp;
    };
    ImageSampler sampler;
    sampler.filter = image.samplerFilter() != 0 ? filter(image.samplerFilter() - 1) : filter(asset.samplerFilter());
    sampler.wrapX = image.samplerWrapX() != 0 ? wrap(image.samplerWrapX() - 1) : wrap(asset.samplerWrapX());
    sampler.wrapY = image.samplerWrapY() != 0 ? wrap(image.samplerWrapY() - 1) : wrap(asset.samplerWrapY());
    return sampler;
}
} // namespace

void ArtboardScene::draw(Renderer& renderer) {
    // Returns before the first save, so there is nothing to restore.
    if (m_opacity[0] == 0.0f) {
        return;
    }
    const Artboard& ab = m_artboard;
    const float w = ab.width();
    const float h = ab.height();
    renderer.save();
    // With the frame origin on, the rectangle's top-left lands at 0,0: for a width of 200 and
    // originX of 0.5, this moves by 100 and left below is -100. The translation comes before
    // rotation and scale so that both pivot on the artboard's origin.
    if (ab.frameOrigin()) {
        renderer.translate(w * ab.originX(), h * ab.originY());
    }
    if (ab.rotation() != 0.0f || ab.scaleX() != 1.0f || ab.scaleY() != 1.0f) {
        renderer.transform(Mat2D::compose(0.0f, 0.0f, ab.rotation(), ab.scaleX(), ab.scaleY()));
    }
    // The artboard rectangle in content space, clockwise from its top-left.
    const float left = -w * ab.originX();
    const float top = -h * ab.originY();
    RawPath rect;
    rect.moveTo({left, top});
    rect.lineTo({left + w, top});
    rect.lineTo({left + w, top + h});
    rect.lineTo({left, top + h});
    rect.close();
    m_backgroundPath->setRawPath(std::move(rect));
    m_backgroundPath->fillRule(FillRule::nonZero);
    if (ab.clip()) {
        renderer.clipPath(m_backgroundPath.get());
    }
    for (PaintData& paint : m_background) {
        if (paint.mutator == nullptr || !paintVisible(*paint.paint, paint.isStroke)) {
            continue;
        }
        // The top byte of the colour is its alpha. A fully transparent colour paints nothing, but
        // it says nothing about a paint that has a shader, so those still draw.
        if (paint.renderPaint->shader() == nullptr && (paint.renderPaint->color() >> 24) == 0) {
            continue;
        }
        RenderPath* path = paint.effectPath != nullptr ? paint.effectPath.get() : m_backgroundPath.get();
        renderer.drawPath(path, paint.renderPaint.get());
    }
    // Per clip node, whether it or a clip further out is a visible empty
    // clip that hides everything under it (parents come first).
    m_clipHidden.resize(m_clipNodes.size());
    for (size_t n = 0; n < m_clipNodes.size(); ++n) {
        const ClipNode& node = m_clipNodes[n];
        // An invisible clip never counts as empty, and a layout box hides content only through a
        // parent that is hidden.
        const bool empty = !node.layoutBox && m_clips[node.clip].clip->isVisible() && m_clips[node.clip].empty;
        m_clipHidden[n] = empty || (node.parent >= 0 && m_clipHidden[static_cast<size_t>(node.parent)] != 0);
    }
    // The renderer keeps the clips of the last drawable, one saved state
    // each: the next one pops those not in its chain and pushes only its
    // own, so drawables nested under many clips do not apply each again.
    m_clipApplied.assign(m_clipNodes.size(), -1);
    m_clipStack.clear();
    // m_clipApplied holds each node's position in m_clipStack, or -1 when it is not in force. The
    // mark, the stack entry and the renderer's saved state must go together, or later restores
    // would undo the wrong clip.
    auto popClip = [&]() {
        m_clipApplied[static_cast<size_t>(m_clipStack.back())] = -1;
        m_clipStack.pop_back();
        renderer.restore();
    };
    for (const DrawItem& item : m_drawOrder) {
        if ((item.drawable->drawableFlags() & 1u) != 0 || m_collapsed[item.id]) {
            continue;
        }
        if (item.clipChain >= 0 && m_clipHidden[static_cast<size_t>(item.clipChain)] != 0) {
            continue;
        }
        // A shape with nothing to paint leaves the clips of the last
        // drawable in force: entering its own chain and leaving it again
        // costs the depth of both, for each such shape.
        if (item.kind == DrawKind::shape && !paintsAnything(m_shapes[item.index])) {
            continue;
        }
        m_clipPending.clear();
        // Walks outward from the item's innermost clip to the first one already applied, so the
        // pending list runs from inner to outer.
        int shared = item.clipChain;
        while (shared >= 0 && m_clipApplied[static_cast<size_t>(shared)] < 0) {
            m_clipPending.push_back(shared);
            shared = m_clipNodes[static_cast<size_t>(shared)].parent;
        }
        // With A, B, C applied at positions 0, 1, 2 and a next chain of A, D, the shared node is A
        // and keep is 1: C and B are popped, then D is pushed at position 1. Without a shared
        // node, keep is 0 and the whole stack goes.
        const size_t keep = shared >= 0 ? static_cast<size_t>(m_clipApplied[static_cast<size_t>(shared)]) + 1 : 0;
        while (m_clipStack.size() > keep) {
            popClip();
        }
        // Reversed so that outer clips go on first, which lets a later drawable drop the inner
        // ones and keep the outer.
        for (auto it = m_clipPending.rbegin(); it != m_clipPending.rend(); ++it) {
            const ClipNode& node = m_clipNodes[static_cast<size_t>(*it)];
            // Saved even when the clip turns out to be invisible, since popClip restores once for
            // each stack entry.
            renderer.save();
            if (node.layoutBox) {
                renderer.clipPath(m_layoutClipPaths[node.clip].get());
            } else if (m_clips[node.clip].clip->isVisible()) {
                renderer.clipPath(m_clips[node.clip].path.get());
            }
            m_clipApplied[static_cast<size_t>(*it)] = static_cast<int>(m_clipStack.size());
            m_clipStack.push_back(*it);
        }
        renderer.save();
        switch (item.kind) {
            case DrawKind::shape: drawShape(renderer, m_shapes[item.index]); break;
            case DrawKind::image: drawImage(renderer, m_images[item.index]); break;
            case DrawKind::nested: drawNested(renderer, item); break;
            case DrawKind::text: drawText(renderer, *m_texts[item.index]); break;
            case DrawKind::list: drawList(renderer, item); break;
            case DrawKind::other: break;
        }
        renderer.restore();
    }
    // The remaining clip states must be popped before the last restore, which pairs with the save
    // at the start of the draw.
    while (!m_clipStack.empty()) {
        popClip();
    }
    renderer.restore();
}

// Repeats the opacity and paint tests of drawShape. Keep the two in step: a shape rejected here
// never reaches drawShape.
bool ArtboardScene::paintsAnything(const ShapeData& shape) const {
    if (m_opacity[shape.id] == 0.0f) {
        return false;
    }
    for (const PaintData& paint : shape.paints) {
        if (paint.mutator != nullptr && paintVisible(*paint.paint, paint.isStroke)) {
            return true;
        }
    }
    return false;
}

void ArtboardScene::drawShape(Renderer& renderer, ShapeData& shape) {
    if (m_opacity[shape.id] == 0.0f) {
        return;
    }
    for (PaintData& paint : shape.paints) {
        if (paint.mutator == nullptr || !paintVisible(*paint.paint, paint.isStroke)) {
            continue;
        }
        // World paths are drawn without the shape's transform, local ones with it. An effect path
        // replaces either, but the transform still follows usesWorldPath, so it must be in the
        // same space as the path it replaces.
        RenderPath* path;
        if (paint.usesWorldPath) {
            path = shape.worldPath.get();
        } else if (!paint.isStroke && paint.paint->as<Fill>()->fillRule() == 2) {
            path = shape.localClockwisePath.get();
        } else {
            path = shape.localPath.get();
        }
        if (paint.effectPath != nullptr) {
            path = paint.effectPath.get();
        }
        const FillRule rule = paint.isStroke ? FillRule::nonZero : fillRuleOf(paint.paint->as<Fill>()->fillRule());
        const Feather* feather = paint.feather;
        const Vec2D offset = feather != nullptr ? Vec2D(feather->offsetX(), feather->offsetY()) : Vec2D();
        // An inner feather is left out because its offset goes into the generated path instead of
        // moving the renderer.
        const bool moved = feather != nullptr && !paint.innerFeather && (offset.x != 0.0f || offset.y != 0.0f);
        renderer.save();
        // Space 0 applies the offset before the world transform, space 1 after it. For a local
        // path under a scale of 2, an offset of 10 moves the paint by 10 in space 0 and by 20 in
        // space 1.
        if (moved && feather->spaceValue() == 0) {
            renderer.translate(offset.x, offset.y);
        }
        if (!paint.usesWorldPath) {
            renderer.transform(m_world[shape.id]);
        }
        if (paint.innerFeather) {
            Vec2D localOffset = offset;
            Mat2D inverse;
            // The inner path is built in the shape's local space, so a space 0 offset is mapped
            // back through the inverse: 10 under a scale of 2 becomes 5. A transform without an
            // inverse, such as a zero scale, skips this paint, after restoring the state saved for
            // it.
            if (feather->spaceValue() == 0 && !paint.usesWorldPath) {
                if (!m_world[shape.id].invert(&inverse)) {
                    renderer.restore();
                    continue;
                }
                localOffset = inverse.mapVector(offset);
            }
            // Set before clipping because paints of one shape share these paths and may differ in
            // rule. The clip keeps the feather inside the shape's outline.
            path->fillRule(rule);
            renderer.clipPath(path);
            paint.innerFeatherPath->setRawPath(innerFeatherPath(path->rawPath(), feather->strength(), localOffset));
            path = paint.innerFeatherPath.get();
        }
        if (moved && feather->spaceValue() == 1) {
            renderer.translate(offset.x, offset.y);
        }
        path->fillRule(rule);
        renderer.drawPath(path, paint.renderPaint.get());
        renderer.restore();
    }
}

void ArtboardScene::drawImage(Renderer& renderer, ImageData& image) {
    const float opacity = m_opacity[image.id];
    const ImageAsset* asset = imageAsset(image);
    if (opacity == 0.0f || asset == nullptr || asset->renderImage() == nullptr) {
        return;
    }
    const RenderImage* picture = asset->renderImage();
    const auto blend = static_cast<BlendMode>(image.image->blendModeValue());
    const ImageSampler sampler = samplerOf(*image.image, *asset);
    if (image.mesh >= 0) {
        MeshData& mesh = m_meshes[image.mesh];
        // A skinned mesh is drawn without the image's world transform, so its positions must
        // already include their placement.
        if (mesh.skin < 0) {
            renderer.transform(m_world[image.id]);
        }
        renderer.drawImageMesh(picture, sampler, mesh.positions.data(), mesh.uvs.data(), mesh.positions.size(),
                               mesh.indices.data(), mesh.indices.size(), blend, opacity);
        return;
    }
    // Called before any transform is applied here; a false result falls through to the plain
    // drawing below.
    if (drawSlicedImage(renderer, image, *picture, sampler, blend, opacity)) {
        return;
    }
    renderer.transform(m_world[image.id]);
    renderer.translate(-picture->width() * image.image->originX(), -picture->height() * image.image->originY());
    renderer.drawImage(picture, sampler, blend, opacity);
}

// The index is a position in drawing order, not an object id, and it must be in range.
const Core* ArtboardScene::drawableAt(size_t index) const { return m_drawOrder[index].drawable; }

void ArtboardScene::drawNested(Renderer& renderer, const DrawItem& item) {
    auto* nested = item.drawable->as<NestedArtboard>();
    ArtboardInstance* instance = nested->artboardInstance();
    if (instance == nullptr) {
        return;
    }
    // The host's opacity is already in the instance's own (hostOpacity).
    renderer.transform(m_world[item.id]);
    // Turned off so that the instance's origin, not its top-left corner, lands on the host's
    // transform: at a width of 200 and originX of 0.5, it spans from -100 to 100 around the host.
    instance->frameOrigin(false);
    instance->draw(&renderer);
}

} // namespace rive
