/*
 * Finds the weight record a vertex carries and blends up to four bone matrices from its packed
 * bytes.
 */
#include "bones/skin_deform.hpp"

#include "rive/container_component.hpp"
#include "rive/generated/bones/weight_base.hpp"

namespace rive {

Mat2D blendedMatrix(const std::vector<Mat2D>& table, uint32_t values, uint32_t indices) {
    float m[6] = {0, 0, 0, 0, 0, 0};
    for (int slot = 0; slot < 4; ++slot) {
        uint32_t w = (values >> (8 * slot)) & 0xFF;
        uint32_t index = (indices >> (8 * slot)) & 0xFF;
        if (w == 0) {
            continue;
        }
        // An index past the table falls back to entry 0, which is why a nonzero weight needs a
        // table that isn't empty.
        const Mat2D& t = index < table.size() ? table[index] : table[0];
        // The sum isn't normalised: bytes 128 and 127 make a full blend, four zero bytes a zero
        // matrix.
        float weight = static_cast<float>(w) / 255.0f;
        for (int i = 0; i < 6; ++i) {
            m[i] += t[i] * weight;
        }
    }
    return Mat2D(m[0], m[1], m[2], m[3], m[4], m[5]);
}

const Weight* weightOf(const Component& vertex) {
    if (!vertex.is<ContainerComponent>()) {
        return nullptr;
    }
    for (const Component* child : vertex.as<ContainerComponent>()->children()) {
        if (child->is<Weight>()) {
            return child->as<Weight>();
        }
    }
    return nullptr;
}

} // namespace rive
