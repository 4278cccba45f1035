/*
 * Turns a text object into a frame that can be drawn, in two steps. readTextContent collects
 * styles and runs from the object's children, then layoutTextFrame shapes them and applies sizing,
 * overflow, alignment and origin. The second step relies on the content the first one left in the
 * frame. Text::measure reads the content afresh and shares the shaping, but it takes its limits
 * from the caller and leaves the object's sizing and overflow aside.
 */
#include "text/text_frame.hpp"

#include "rive/artboard.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/assets/font_asset.hpp"
#include "rive/file.hpp"
#include "rive/generated/text/text_style_axis_base.hpp"
#include "rive/generated/text/text_style_base.hpp"
#include "rive/generated/text/text_style_feature_base.hpp"
#include "rive/generated/text/text_value_run_base.hpp"
#include "rive/text/text.hpp"

#include <algorithm>
#include <cmath>

namespace rive {

namespace {
// Font sizes outside (0, kMaxFontSize] set nothing: their glyphs would be
// invisible or span absurd areas.
constexpr float kMaxFontSize = 1.0e5f;

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

TextSizing sizingOf(const Text& text) {
    // A stored value above the last enumerator falls back to a default instead of being cast to an
    // enum value that does not exist.
    return text.sizingValue() <= 2 ? static_cast<TextSizing>(text.sizingValue()) : TextSizing::autoWidth;
}

TextOverflow overflowOf(const Text& text) {
    return text.overflowValue() <= 4 ? static_cast<TextOverflow>(text.overflowValue()) : TextOverflow::visible;
}
} // namespace

const File* fileOf(const Text& text) {
    const Artboard* artboard = text.artboard();
    if (artboard == nullptr) {
        return nullptr;
    }
    // An instance without a file of its own uses that of the artboard it was made from. The result
    // can be null, and readTextContent then leaves the styles without fonts.
    if (artboard->file() == nullptr && artboard->isInstance()) {
        const Artboard* source = static_cast<const ArtboardInstance*>(artboard)->source();
        return source != nullptr ? source->file() : nullptr;
    }
    return artboard->file();
}

// Makes two passes over the children, because a run is stored with the index of its style and may
// come before that style in the list. Earlier content of out is discarded.
void readTextContent(const Text& text, TextContent& out) {
    out = TextContent();
    const File* file = fileOf(text);
    for (Component* child : text.children()) {
        if (!child->is<TextStyle>()) {
            continue;
        }
        const auto* style = child->as<TextStyle>();
        TextStyleRecord record;
        // The asset id is an index into the file's assets. One that is out of range, or that names
        // something other than a font, leaves the font null.
        if (file != nullptr && style->fontAssetId() < file->assets().size()) {
            FileAsset* asset = file->assets()[style->fontAssetId()];
            if (asset != nullptr && asset->is<FontAsset>()) {
                record.font = asset->as<FontAsset>()->sharedFont();
            }
        }
        record.size = style->fontSize();
        // Written as a negated range so that NaN fails it too. The record is still added, which
        // keeps the style indices in step with styleObjects.
        if (!(record.size > 0.0f && record.size <= kMaxFontSize)) {
            record.font = nullptr;
            record.size = 0.0f;
        }
        // A negative line height means the font's own; lineExtent applies the value from 0
        // upwards.
        record.lineHeight = finiteOr(style->lineHeight(), -1.0f);
        record.letterSpacing = finiteOr(style->letterSpacing(), 0.0f);
        for (Component* setting : style->children()) {
            if (setting->is<TextStyleAxis>()) {
                record.axes.emplace_back(setting->as<TextStyleAxis>()->tag(), setting->as<TextStyleAxis>()->axisValue());
            } else if (setting->is<TextStyleFeature>()) {
                record.features.emplace_back(setting->as<TextStyleFeature>()->tag(),
                                           setting->as<TextStyleFeature>()->featureValue());
            }
        }
        out.styles.push_back(std::move(record));
        out.styleObjects.push_back(child);
    }
    const Artboard* artboard = text.artboard();
    for (Component* child : text.children()) {
        if (!child->is<TextValueRun>()) {
            continue;
        }
        const auto* run = child->as<TextValueRun>();
        Core* style = artboard != nullptr ? artboard->resolve(run->styleId()) : nullptr;
        auto at = std::find(out.styleObjects.begin(), out.styleObjects.end(), style);
        if (style == nullptr || at == out.styleObjects.end()) {
            continue; // a run without a style of this text sets nothing
        }
        TextRunRecord record;
        record.text = run->text();
        // styles and styleObjects are filled together, so a position in one is the index in the
        // other.
        record.style = static_cast<uint32_t>(at - out.styleObjects.begin());
        out.runs.push_back(std::move(record));
        out.runObjects.push_back(child);
    }
}

// The order matters: lay out, choose the visible lines, shorten the last one, align, and then
// derive scale and offsets from the result.
void layoutTextFrame(const Text& text, TextFrame& frame) {
    const TextSizing sizing = sizingOf(text);
    const TextOverflow overflow = overflowOf(text);
    const float width = std::max(0.0f, finiteOr(text.width(), 0.0f));
    const float height = std::max(0.0f, finiteOr(text.height(), 0.0f));
    ParagraphFormat paragraph;
    paragraph.maxWidth = width;
    // Wrapping needs a set width, so text sized to its own width does not wrap whatever its wrap
    // value says.
    paragraph.wrap = sizing != TextSizing::autoWidth && text.wrapValue() == 0;
    paragraph.paragraphSpacing = finiteOr(text.paragraphSpacing(), 0.0f);
    frame.layout = layoutText(frame.content.styles, frame.content.runs, paragraph);
    TextLayout& layout = frame.layout;

    // With automatic width the box is as wide as the widest line, and with a height that is not
    // fixed it is as tall as the whole layout.
    const float boxWidth = sizing == TextSizing::autoWidth ? layout.width : width;
    const float boxHeight = sizing == TextSizing::fixed ? height : layout.height;
    frame.visibleLines = layout.lines.size();
    frame.clip = overflow == TextOverflow::clipped;
    if (sizing == TextSizing::fixed && (overflow == TextOverflow::hidden || overflow == TextOverflow::ellipsis)) {
        size_t fitting = 0;
        // The small allowance keeps rounding from hiding a line that just fits. With a height of
        // 50 and line bottoms at 20, 40 and 60, two lines stay visible.
        while (fitting < layout.lines.size() && layout.lines[fitting].bottom <= boxHeight + 0.01f) {
            ++fitting;
        }
        if (overflow == TextOverflow::ellipsis) {
            // Ellipsis keeps one line even when the box is too short for it, so there is a line to
            // carry the mark.
            fitting = std::max<size_t>(fitting, std::min<size_t>(1, layout.lines.size()));
        }
        frame.visibleLines = fitting;
    }
    if (overflow == TextOverflow::ellipsis && frame.visibleLines > 0 && sizing != TextSizing::autoWidth) {
        const size_t last = frame.visibleLines - 1;
        // The mark is needed when lines are hidden below, or when the last visible line is too
        // wide, as an unwrapped one can be.
        if (last + 1 < layout.lines.size() || layout.lines[last].width > boxWidth) {
            ellipsizeLine(layout, last, frame.content.styles, boxWidth);
        }
    }
    // Has to come after ellipsizeLine, which measures glyph positions from a line start of 0 and
    // changes the line's width.
    alignLines(layout, text.alignValue() <= 3 ? static_cast<TextAlignment>(text.alignValue()) : TextAlignment::left,
               boxWidth);

    const float contentHeight = frame.visibleLines > 0 ? layout.lines[frame.visibleLines - 1].bottom : 0.0f;
    float scale = 1.0f;
    // Fit shrinks and does not enlarge. Content of 200 by 60 in a box of 100 by 50 gives min(0.5,
    // 0.83), so 0.5. The checks for positive sizes keep zero out of the divisions.
    if (overflow == TextOverflow::fit && layout.width > 0.0f && contentHeight > 0.0f) {
        scale = std::min(1.0f, std::min(boxWidth / layout.width, boxHeight / contentHeight));
    }
    float offsetY = 0.0f;
    if (sizing == TextSizing::fixed) {
        // Room left under the scaled content. With 50 for the box and 30 for the content, bottom
        // alignment moves it by 20 and middle by 10. Taller content makes this negative and moves
        // it up past the top of the box.
        const float free = boxHeight - contentHeight * scale;
        switch (text.verticalAlignValue()) {
            case 1: offsetY = free; break;
            case 2: offsetY = free * 0.5f; break;
            default: break;
        }
    }
    // The origin is a fraction of the box: 0.5 on a width of 200 puts the left edge at -100.
    const float left = -finiteOr(text.originX(), 0.0f) * boxWidth;
    float top = -finiteOr(text.originY(), 0.0f) * boxHeight;
    // Here the vertical origin is taken from the first baseline instead of the top of the box, so
    // the box moves up along with the text.
    if (text.originValue() == 1 && !layout.lines.empty()) {
        top -= layout.lines.front().baseline;
    }
    frame.box = AABB(left, top, left + boxWidth, top + boxHeight);
    // Scales about the layout's top left corner and then moves it. The vertical alignment offset
    // is part of the transform but not of the box.
    frame.toLocal = Mat2D(scale, 0.0f, 0.0f, scale, left, top + offsetY);
}

Vec2D Text::measure(float maxWidth, MeasureMode widthMode, float maxHeight, MeasureMode heightMode) const {
    TextFrame frame;
    readTextContent(*this, frame.content);
    ParagraphFormat paragraph;
    // An undefined mode or an infinite limit measures the text unwrapped at its natural width.
    const bool bounded = widthMode != MeasureMode::undefined && std::isfinite(maxWidth);
    paragraph.maxWidth = bounded ? std::max(0.0f, maxWidth) : 0.0f;
    paragraph.wrap = bounded && wrapValue() == 0;
    paragraph.paragraphSpacing = finiteOr(paragraphSpacing(), 0.0f);
    const TextLayout layout = layoutText(frame.content.styles, frame.content.runs, paragraph);
    Vec2D size(layout.width, layout.height);
    if (widthMode == MeasureMode::exactly) {
        size.x = paragraph.maxWidth;
    } else if (bounded) {
        // At most: narrower text keeps its own width. The height below is treated the same way.
        size.x = std::min(size.x, paragraph.maxWidth);
    }
    if (heightMode == MeasureMode::exactly && std::isfinite(maxHeight)) {
        size.y = std::max(0.0f, maxHeight);
    } else if (heightMode == MeasureMode::atMost && std::isfinite(maxHeight)) {
        size.y = std::min(size.y, std::max(0.0f, maxHeight));
    }
    return size;
}

} // namespace rive
