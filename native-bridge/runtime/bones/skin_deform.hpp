#pragma once

#include "rive/math/mat2d.hpp"

#include <cstdint>
#include <vector>

namespace rive {

class Component;
class Weight;

// The blend of a skin's bone table entries (entry 0: identity, k: the k-th
// tendon's bone world times its inverse bind) that packed weight values
// and indices name: four bytes each, lowest first, weight/255 per slot.
Mat2D blendedMatrix(const std::vector<Mat2D>& table, uint32_t values, uint32_t indices);

// The Weight child of a vertex, or null.
const Weight* weightOf(const Component& vertex);

} // namespace rive
