#pragma once

#include <cstdint>
#include <vector>

namespace rive {

// The Unicode analyses layout needs of a paragraph (given as codepoints),
// from each platform's text library.

// Resolved bidi embedding level of every codepoint; the paragraph's direction
// comes from its first strong character (left to right without one).
void bidiLevels(const std::vector<uint32_t>& paragraph, std::vector<uint8_t>& levels);

// For every codepoint, whether a line may (or must) break after it.
void lineBreakOpportunities(const std::vector<uint32_t>& paragraph, std::vector<uint8_t>& breakAfter);

bool isNonSpacingMark(uint32_t codepoint);

} // namespace rive
