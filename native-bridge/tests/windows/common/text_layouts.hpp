#pragma once

// The corpus fonts laid out over a few sample texts, as text, so that the
// Windows build's text stack can be held against the Linux one: glyphs,
// clusters, lines, positions and outline bounds of each case.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvara::test {

bool isFontFile(const std::vector<std::uint8_t>& bytes);

// "none" when the bytes do not decode as a font.
std::string describeTextLayouts(const std::vector<std::uint8_t>& fontBytes);

// Whether two descriptions agree: the same words, numbers within tolerance.
bool sameLayouts(const std::string& a, const std::string& b, double tolerance, std::string& firstDifference);

} // namespace kelvara::test
