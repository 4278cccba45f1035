#pragma once

#include <ostream>

namespace quorlin::rive_preview {

// How a JSON document spells a floating-point value that is not finite
// (NaN or an infinity), which JSON has no number for.
enum class NonFiniteNumber { null, zero };

// From now on out writes every non-finite double (and float widened to it)
// as null or 0; finite values keep the stream's own formatting.
void spellNonFiniteNumbers(std::ostream& out, NonFiniteNumber spelling);

} // namespace quorlin::rive_preview
