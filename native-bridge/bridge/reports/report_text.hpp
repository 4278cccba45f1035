#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Text helpers shared by the JSON reports, which are written by hand.

namespace kelvara::bridge {

// Appends text as one JSON string literal, escaped by the preview
// foundation's escapeJson (short escapes, \u00xx for other control bytes,
// modified UTF-8 with U+FFFD for invalid bytes). The stream's own formatting
// state is neither used nor changed.
void jsonString(std::ostringstream& out, const std::string& text);

// The whole file at path (the path's bytes used as they are); empty when the
// file cannot be read or is empty, so callers treat empty as unreadable.
std::vector<std::uint8_t> readAllBytes(const std::string& path);

} // namespace kelvara::bridge
