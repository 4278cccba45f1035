#pragma once

#include <string>

namespace quorlin::rive_preview {

// The text as valid modified UTF-8, the encoding the JVM reads strings in:
// U+0000 as C0 80, characters above U+FFFF as two three-byte surrogate
// encodings, and U+FFFD for every byte that is not part of a well-formed
// character (stray continuation bytes, overlong forms, lone surrogates,
// bytes F5 to FF). Text that is already valid comes back unchanged.
std::string toModifiedUtf8(const std::string& text);

} // namespace quorlin::rive_preview
