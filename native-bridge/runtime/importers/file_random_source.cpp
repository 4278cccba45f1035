#include "rive/file.hpp"

#include <cmath>

namespace rive {

std::optional<float> File::sourcedRandom() const {
    if (!m_randomSource) {
        return std::nullopt;
    }
    const float draw = m_randomSource();
    // A draw of 1 would pick past the last weighted choice.
    constexpr float kBelowOne = 0x1.fffffep-1f;
    return std::isfinite(draw) ? std::fmin(std::fmax(draw, 0.0f), kBelowOne) : 0.0f;
}

} // namespace rive
