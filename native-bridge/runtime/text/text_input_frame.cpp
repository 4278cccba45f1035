/*
 * Lays out an input's stored text as a single run in its first style and gives the frame a box of
 * the laid-out size at the origin, with an identity transform.
 */
#include "text/text_input_frame.hpp"

#include "rive/generated/text/text_input_base.hpp"

namespace rive {

void layoutTextInputFrame(const TextInput& input, TextFrame& frame) {
    frame.content = TextContent();
    readTextStyles(input, frame.content);
    // Without a style or without text no run is added, and the layout comes out with no lines.
    if (!frame.content.styles.empty() && !input.text().empty()) {
        TextRunRecord run;
        run.text = input.text();
        run.style = 0;
        frame.content.runs.push_back(std::move(run));
    }
    frame.layout = layoutText(frame.content.styles, frame.content.runs, ParagraphFormat());
    frame.visibleLines = frame.layout.lines.size();
    frame.clip = false;
    frame.box = AABB(0.0f, 0.0f, frame.layout.width, frame.layout.height);
    frame.toLocal = Mat2D();
}

} // namespace rive
