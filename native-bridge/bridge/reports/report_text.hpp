#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Text helpers shared by the JSON reports, which are written by hand.

// Appends text as one JSON string literal. Tab, line feed, carriage return,
// quote and backslash get their short escapes, other bytes below 0x20 a \u00xx
// escape; every other byte (0x7F and 0x80 and above too) passes unchanged.
// The stream's own formatting state is neither used nor changed.
void jsonString(std::ostringstream& out, const std::string& text);

// The whole file at path (the path's bytes used as they are); empty when the
// file cannot be read or is empty, so callers treat empty as unreadable.
std::vector<std::uint8_t> readAllBytes(const std::string& path);
