#pragma once

#include "rive/layout_measurable.hpp"
#include "text/text_frame.hpp"

#include <string>
#include <vector>

namespace rive {

class Text;

// Measures a text for layout, shaping again only when its content or the
// constraints change: layout passes run every frame something moves, and
// most of them ask the same questions of unchanged text.
class TextMeasureCache : public LayoutMeasurable {
public:
    // hostHugsWidth: whether the layout holding the text hugs its width.
    // Such a layout offers no width to fill, so text of auto width keeps its
    // natural width there instead of wrapping in (and taking) what the
    // layouts above offer.
    TextMeasureCache(Text& text, bool hostHugsWidth) : m_text(text), m_hostHugsWidth(hostHugsWidth) {}
    Vec2D measureLayout(float width, LayoutMeasureMode widthMode, float height, LayoutMeasureMode heightMode) override;

private:
    struct Answer {
        float width, height;
        LayoutMeasureMode widthMode, heightMode;
        Vec2D size;
    };
    // What the measure depends on, besides the constraints.
    struct Key {
        decltype(TextContent::styles) styles;
        std::vector<std::string> runs;
        std::vector<uint32_t> runStyles;
        uint32_t wrap = 0;
        uint32_t sizing = 0;
        float ownWidth = 0.0f;
        float ownHeight = 0.0f;
        float paragraphSpacing = 0.0f;
    };
    static constexpr size_t kMaxAnswers = 8;

    Text& m_text;
    bool m_hostHugsWidth;
    Key m_key;
    bool m_keyed = false;
    std::vector<Answer> m_answers;
};

} // namespace rive
