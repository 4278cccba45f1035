/*
 * Keeps the text objects of a scene laid out, painted and drawn, including the text shown by a
 * text input. buildTexts gathers the objects along with the ids whose changes matter to them. On a
 * pass, markStaleTexts turns noted changes into two flags, one for a new layout and one for paints
 * alone, and updateTexts consumes them to rebuild glyph outlines and refresh paints. drawText then
 * draws from what was prepared. updateTexts reads world transforms, opacities and change marks, so
 * these must be current before it runs.
 */
#include "artboard/artboard_scene.hpp"

#include "rive/artboard.hpp"
#include "rive/generated/shapes/paint/dash_path_base.hpp"
#include "rive/generated/shapes/paint/feather_base.hpp"
#include "rive/generated/shapes/paint/linear_gradient_base.hpp"
#include "rive/generated/shapes/paint/shape_paint_base.hpp"
#include "rive/generated/shapes/paint/solid_color_base.hpp"
#include "rive/generated/shapes/paint/stroke_base.hpp"
#include "rive/generated/shapes/paint/trim_path_base.hpp"
#include "rive/generated/text/text_input_base.hpp"
#include "rive/generated/text/text_input_text_base.hpp"
#include "rive/generated/text/text_style_background_base.hpp"
#include "rive/text/text.hpp"
#include "text/text_frame.hpp"
#include "text/text_input_frame.hpp"
#include "text/text_background.hpp"
#include "text/text_modifiers.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

// Appends the paints that are direct children of owner, in child order, which is also the order
// drawText paints them in. out is not cleared, so a list that is still empty tells updateTexts to
// try another owner.
void ArtboardScene::collectTextPaints(const ContainerComponent& owner, std::vector<PaintData>& out) {
    for (Component* child : owner.children()) {
        if (!child->is<ShapePaint>()) {
            continue;
        }
        PaintData paint = readPaint(child->as<ShapePaint>());
        // Has to be worked out before the feather pointer is dropped on the next line. drawText
        // skips a paint with this set; a stroke never gets it.
        paint.innerFeather = !paint.isStroke && paint.feather != nullptr && paint.feather->inner();
        paint.feather = nullptr; // text draws no feather offset
        out.push_back(std::move(paint));
    }
}

// One text object: its laid-out frame (kept until its content changes) and,
// per style, the glyph outlines in the text's local space with the paints
// of that style.
struct ArtboardScene::TextData {
    // Entries run parallel to the styles of the frame's content, and a placed glyph's style number
    // indexes them.
    struct Style {
        std::vector<PaintData> paints;
        rcp<RenderPath> path; // every visible glyph of the style
        // Glyphs a modifier faded, by opacity (drawn instead of path).
        std::vector<std::pair<float, rcp<RenderPath>>> faded;
        // The style's backgrounds: paints drawn behind the text, over the
        // boxes of the style's glyphs on each line.
        std::vector<PaintData> backgroundPaints;
        rcp<RenderPath> backgroundPath;
        // The first background child of the style, or null when it has none, in which case
        // backgroundPath is left empty.
        const TextStyleBackground* background = nullptr;
    };
    // Just one of text and input is set, and updateTexts picks the way to lay out by checking
    // which one is null.
    Text* text = nullptr;
    // Or the text drawable of a text input, showing the input's stored text.
    TextInput* input = nullptr;
    Drawable* drawable = nullptr; // text or the input's text drawable
    uint32_t id = 0;
    TextFrame frame;
    std::vector<Style> styles;
    std::vector<uint32_t> inputs;      // ids whose change re-lays the text out
    std::vector<uint32_t> paintInputs; // fills, strokes and what they hold
    rcp<RenderPath> clipPath;
    Vec2D layoutBox{-1.0f, -1.0f}; // the layout's box the frame was laid out in; negative: none
    // Both flags start true so that the first update lays out and paints whatever the change marks
    // say. They are set by adding to their old value and cleared only in updateTexts, so a request
    // survives passes that skip the text.
    bool stale = true;
    bool repaint = true;
};

// Deleting needs the complete TextData type, which is defined only here, so the owning pointers
// use this out-of-line deleter.
void ArtboardScene::TextDataDeleter::operator()(TextData* data) const { delete data; }

// Requires the input to be the direct parent, because buildTexts casts that parent to TextInput
// without checking again.
bool ArtboardScene::isTextInputText(const Core* object) {
    return object->is<TextInputText>() && object->as<Component>()->parent() != nullptr &&
           object->as<Component>()->parent()->is<TextInput>();
}

// Linear search by object id. An unknown id also gives 0, the index of the first text, so pass
// only ids that buildTexts has taken in.
size_t ArtboardScene::textIndexOf(uint32_t id) const {
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (m_texts[i]->id == id) {
            return i;
        }
    }
    return 0;
}

// Starts at id 1 because id 0 is the artboard itself, and skips empty object slots. The tree under
// each text is walked once here, so later passes only compare the collected ids with the change
// marks.
void ArtboardScene::buildTexts() {
    for (uint32_t id = 1; id < m_objects.size(); ++id) {
        Core* object = m_objects[id];
        if (object == nullptr || !(object->is<Text>() || isTextInputText(object))) {
            continue;
        }
        std::unique_ptr<TextData, TextDataDeleter> data(new TextData());
        Component* root = object->as<Component>();
        if (object->is<Text>()) {
            data->text = object->as<Text>();
        } else {
            data->input = object->as<Component>()->parent()->as<TextInput>();
            // Walking from the input instead of its drawable also reaches the components that sit
            // beside the drawable.
            root = data->input;
        }
        data->drawable = object->as<Drawable>();
        data->id = id;
        data->clipPath = rcp<RenderPath>(new RenderPath());
        // A depth-first walk with its own stack. The bool says whether the component is a paint or
        // lies inside one, and it is passed down: a gradient stop below a gradient below a fill
        // still ends up in paintInputs.
        std::vector<std::pair<Component*, bool>> pending{{root, false}};
        if (data->input != nullptr) {
            // The walk leaves out its root, so the input has to be listed by hand.
            data->inputs.push_back(idOf(data->input)); // its stored text
        }
        while (!pending.empty()) {
            auto [c, inPaint] = pending.back();
            pending.pop_back();
            inPaint = inPaint || c->is<ShapePaint>();
            // The text's own id stays out of both lists because markStaleTexts looks at its dirt
            // kinds, whereas any mark on a listed id counts as a change.
            if (c != root && c != data->drawable) {
                // A paint's colour, stroke or effect change only repaints: an
                // effect is applied again to the kept glyph outlines.
                (inPaint ? data->paintInputs : data->inputs).push_back(idOf(c));
            }
            if (c->is<ContainerComponent>()) {
                for (Component* child : c->as<ContainerComponent>()->children()) {
                    pending.emplace_back(child, inPaint);
                }
            }
        }
        m_texts.push_back(std::move(data));
    }
}

void ArtboardScene::markStaleTexts() {
    for (auto& data : m_texts) {
        // Moving or fading the text keeps its layout; any other edit of it
        // or of its styles, runs and modifiers lays it out again.
        const uint8_t own = m_changed[data->id];
        const uint8_t layoutDirt = static_cast<uint8_t>(~(kDirtChanged | ComponentDirt::Transform | ComponentDirt::Opacity));
        // A mark with kDirtChanged carries dirt kinds, so a text that only moved masks down to 0
        // and keeps its layout. A mark without that bit, such as the plain 1 of a forced pass,
        // says nothing about the cause and counts as an edit.
        bool stale = data->stale || ((own & kDirtChanged) != 0 ? (own & layoutDirt) != 0 : own != 0);
        for (size_t k = 0; !stale && k < data->inputs.size(); ++k) {
            stale = m_changed[data->inputs[k]] != 0;
        }
        data->stale = stale;
        bool repaint = data->repaint;
        for (size_t k = 0; !repaint && k < data->paintInputs.size(); ++k) {
            repaint = m_changed[data->paintInputs[k]] != 0;
        }
        data->repaint = repaint;
    }
}

// Picks the stale, uncollapsed texts that a layout places. It only reads the stale flag, so
// updateTexts still lays the same texts out afterwards.
std::vector<uint32_t> ArtboardScene::laidOutTextsToShape() const {
    std::vector<uint32_t> ids;
    for (const auto& data : m_texts) {
        if (data->stale && !m_collapsed[data->id] && m_layout != nullptr && m_layout->placedByParent(data->id)) {
            ids.push_back(data->id);
        }
    }
    return ids;
}

void ArtboardScene::updateTexts() {
    for (auto& holder : m_texts) {
        TextData& data = *holder;
        // Leaving before the flags are touched keeps a held-back text's pending layout and repaint
        // for a later pass.
        if (m_heldBack[data.id] != 0) {
            continue;
        }
        // A text placed by a layout fills its box: a new box lays it out again.
        Vec2D laidOut(-1.0f, -1.0f);
        // With no layout placing the text, laidOut keeps its negative marker. A text that has just
        // left a layout therefore differs from its stored box too and is laid out again.
        const bool placed = m_layout != nullptr && m_layout->placedByParent(data.id) && layoutSize(data.id, laidOut);
        if (laidOut != data.layoutBox) {
            data.layoutBox = laidOut;
            data.stale = true;
        }
        // By now the marks include those added by updateTransforms. A moved or faded text keeps
        // its glyph outlines but still needs its paints refreshed, since opacity is worked into
        // their colours.
        const bool moved = m_changed[data.id] != 0;
        if (!data.stale && !moved && !data.repaint) {
            continue;
        }
        data.repaint = false;
        if (data.stale) {
            data.stale = false;
            if (data.input != nullptr) {
                layoutTextInputFrame(*data.input, data.frame);
            } else {
                readTextContent(*data.text, data.frame.content);
                layoutTextFrame(*data.text, data.frame, placed ? &data.layoutBox : nullptr);
            }
            const TextFrame& frame = data.frame;
            const size_t styleCount = frame.content.styles.size();
            // Paints are collected only when the number of styles differs; otherwise the entries
            // keep their render paints and paths, which are refilled below.
            if (data.styles.size() != styleCount) {
                data.styles.assign(styleCount, TextData::Style());
                for (size_t s = 0; s < styleCount; ++s) {
                    auto* style = frame.content.styleObjects[s]->as<ContainerComponent>();
                    // An input's text drawable holds the paints of its text.
                    if (data.input != nullptr) {
                        collectTextPaints(*data.drawable, data.styles[s].paints);
                    }
                    // For an input this is the fallback: paints on the drawable win, and the
                    // style's own are used only when the drawable has none.
                    if (data.styles[s].paints.empty()) {
                        collectTextPaints(*style, data.styles[s].paints);
                    }
                    for (Component* child : style->children()) {
                        if (child->is<TextStyleBackground>() && data.styles[s].background == nullptr) {
                            data.styles[s].background = child->as<TextStyleBackground>();
                            collectTextPaints(*child->as<ContainerComponent>(), data.styles[s].backgroundPaints);
                        }
                    }
                    data.styles[s].backgroundPath = rcp<RenderPath>(new RenderPath());
                    data.styles[s].path = rcp<RenderPath>(new RenderPath());
                }
            }
            // Glyph outlines per style, through the modifiers' transforms.
            std::vector<GlyphModification> mods = data.text != nullptr
                                                      ? modifyGlyphs(*data.text, frame)
                                                      : std::vector<GlyphModification>(frame.layout.glyphs.size());
            std::vector<RawPath> paths(styleCount);
            std::vector<std::vector<std::pair<float, RawPath>>> faded(styleCount);
            // One past the last glyph of the last visible line: a line starting at glyph 12 with 5
            // glyphs gives 17. Testing for zero lines first avoids indexing before the start of
            // lines.
            const size_t glyphEnd = frame.visibleLines == 0
                                        ? 0
                                        : frame.layout.lines[frame.visibleLines - 1].firstGlyph +
                                              frame.layout.lines[frame.visibleLines - 1].glyphCount;
            for (size_t g = 0; g < glyphEnd; ++g) {
                const PlacedGlyph& glyph = frame.layout.glyphs[g];
                // A style number out of range would index past paths, and a fully faded glyph adds
                // nothing to draw.
                if (glyph.style >= styleCount || mods[g].opacity <= 0.0f) {
                    continue;
                }
                // The modifier's transform acts first, in layout space, and the result is then
                // taken to the text's local space.
                const Mat2D transform = frame.toLocal * mods[g].transform;
                if (mods[g].opacity >= 1.0f) {
                    appendGlyphPath(frame.layout, glyph, transform, paths[glyph.style]);
                    continue;
                }
                auto& buckets = faded[glyph.style];
                // Snapping to steps of 1/255 lets glyphs of nearly equal opacity share one path:
                // 0.5 and 0.501 both become 128/255. It also makes the exact comparison below
                // reliable.
                const float opacity = std::round(mods[g].opacity * 255.0f) / 255.0f;
                auto at = std::find_if(buckets.begin(), buckets.end(), [&](const auto& b) { return b.first == opacity; });
                if (at == buckets.end()) {
                    buckets.emplace_back(opacity, RawPath());
                    at = buckets.end() - 1;
                }
                appendGlyphPath(frame.layout, glyph, transform, at->second);
            }
            for (size_t s = 0; s < styleCount; ++s) {
                if (data.styles[s].background != nullptr) {
                    data.styles[s].backgroundPath->setRawPath(textBackgroundPath(
                        frame, static_cast<uint32_t>(s), data.styles[s].background->cornerRadius()));
                }
                data.styles[s].path->setRawPath(std::move(paths[s]));
                // The set of opacities can differ after each layout, so the faded paths are
                // replaced as a whole.
                data.styles[s].faded.clear();
                for (auto& [opacity, path] : faded[s]) {
                    data.styles[s].faded.emplace_back(opacity, rcp<RenderPath>(new RenderPath(std::move(path), FillRule::nonZero)));
                }
            }
            // The clip outline is in local space because drawText applies the world transform
            // before clipping.
            RawPath box;
            box.moveTo({frame.box.left(), frame.box.top()});
            box.lineTo({frame.box.right(), frame.box.top()});
            box.lineTo({frame.box.right(), frame.box.bottom()});
            box.lineTo({frame.box.left(), frame.box.bottom()});
            box.close();
            data.clipPath->setRawPath(std::move(box));
        }
        const float opacity = m_opacity[data.id];
        const BlendMode inherited = blendModeOf(data.drawable->blendModeValue());
        for (TextData::Style& style : data.styles) {
            for (PaintData& paint : style.paints) {
                // Glyph outlines exist only in local space, so the paints must not ask for a world
                // path; none is passed below.
                paint.usesWorldPath = false;
                updatePaint(paint, opacity, m_world[data.id], inherited, &style.path->rawPath(), &style.path->rawPath(),
                            nullptr);
            }
            for (PaintData& paint : style.backgroundPaints) {
                paint.usesWorldPath = false;
                updatePaint(paint, opacity, m_world[data.id], inherited, &style.backgroundPath->rawPath(),
                            &style.backgroundPath->rawPath(), nullptr);
            }
        }
    }
}

// The transform and clip are left set on the renderer at return, so the caller has to save and
// restore around this call.
void ArtboardScene::drawText(Renderer& renderer, TextData& data) {
    if (m_opacity[data.id] == 0.0f) {
        return;
    }
    renderer.transform(m_world[data.id]);
    if (data.frame.clip) {
        renderer.clipPath(data.clipPath.get());
    }
    // Without a mutator a paint has no colour or gradient to draw with, and a stroke of zero or
    // negative thickness would show nothing.
    auto skipped = [](const PaintData& paint) {
        return paint.mutator == nullptr || paint.innerFeather || !paint.paint->isVisible() ||
               (paint.isStroke && paint.paint->as<Stroke>()->thickness() <= 0.0f);
    };
    // Backgrounds sit behind every glyph of the text.
    for (TextData::Style& style : data.styles) {
        for (PaintData& paint : style.backgroundPaints) {
            if (!skipped(paint)) {
                renderer.drawPath(paint.effectPath != nullptr ? paint.effectPath.get() : style.backgroundPath.get(),
                                  paint.renderPaint.get());
            }
        }
    }
    for (TextData::Style& style : data.styles) {
        for (PaintData& paint : style.paints) {
            if (skipped(paint)) {
                continue;
            }
            if (paint.effectPath != nullptr) {
                renderer.drawPath(paint.effectPath.get(), paint.renderPaint.get());
                continue;
            }
            renderer.drawPath(style.path.get(), paint.renderPaint.get());
            for (auto& [opacity, path] : style.faded) {
                // Saving and restoring around each group keeps opacities from multiplying: after a
                // 0.5 group, a 0.25 group would otherwise be drawn at 0.125.
                renderer.save();
                renderer.modulateOpacity(opacity);
                renderer.drawPath(path.get(), paint.renderPaint.get());
                renderer.restore();
            }
        }
    }
}

} // namespace rive
