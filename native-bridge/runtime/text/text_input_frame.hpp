#pragma once

#include "text/text_frame.hpp"

namespace rive {

class TextInput;

// A text input's stored text in its first style, laid out from its origin
// on lines of their own width: the field's size is an editor setting the
// file does not carry.
void layoutTextInputFrame(const TextInput& input, TextFrame& frame);

} // namespace rive
