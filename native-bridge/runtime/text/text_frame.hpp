#pragma once

#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "text/text_layout.hpp"

#include <vector>

namespace rive {

class Component;
class File;
class Text;

enum class TextSizing : uint8_t { autoWidth = 0, autoHeight = 1, fixed = 2 };
enum class TextOverflow : uint8_t { visible = 0, hidden = 1, clipped = 2, ellipsis = 3, fit = 4 };

// The styles and runs a text object sets, read from its children.
struct TextContent {
    std::vector<TextStyleRecord> styles;
    std::vector<Component*> styleObjects; // the TextStyle of each style index
    std::vector<TextRunRecord> runs;
    std::vector<Component*> runObjects; // the TextValueRun of each run index
};

// A text object laid out in its box: the glyphs that show, and where the
// box sits in the text's own space.
struct TextFrame {
    TextContent content;
    TextLayout layout;
    AABB box;          // the text's box in its local space
    Mat2D toLocal;     // layout space -> local space (origin, alignment, fit)
    size_t visibleLines = 0;
    bool clip = false; // draw inside box only
};

// The file whose assets a text's styles name (an instance's source file).
const File* fileOf(const Text& text);

void readTextContent(const Text& text, TextContent& out);
// Lays the text out; content must have been read from it.
void layoutTextFrame(const Text& text, TextFrame& frame);

} // namespace rive
