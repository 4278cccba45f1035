/*
 * Unpacks the four low bytes of packed weight words. The three readers skip the same zero-weight
 * slots, so the weight and bone slot lists of one word pair stay parallel.
 */
#include "rive_preview/probes/weight/rev_weight_probe_records.hpp"

namespace quorlin::rive_preview::weight_probe {

namespace {

std::uint64_t slotByte(std::uint64_t word, int slot) {
    return (word >> (8 * slot)) & 0xFFu;
}

} // namespace

std::vector<std::uint64_t> packedWeightValues(std::uint64_t values) {
    std::vector<std::uint64_t> weights;
    for (int slot = 0; slot < 4; ++slot) {
        if (slotByte(values, slot) != 0) {
            weights.push_back(slotByte(values, slot));
        }
    }
    return weights;
}

// With values 0x00400080 and indices 0x00030702 this gives {2, 3}; index 7 is dropped because its
// weight byte is 0.
std::vector<std::uint64_t> packedBoneSlotIndices(std::uint64_t values, std::uint64_t indices) {
    std::vector<std::uint64_t> slots;
    for (int slot = 0; slot < 4; ++slot) {
        if (slotByte(values, slot) != 0) {
            slots.push_back(slotByte(indices, slot));
        }
    }
    return slots;
}

// Only raises maxSlot, so a caller can carry one maximum across many words.
std::uint64_t countPackedWeightInfluenceSlots(std::uint64_t values, std::uint64_t indices,
                                              std::uint64_t& maxSlot) {
    std::uint64_t count = 0;
    for (int slot = 0; slot < 4; ++slot) {
        if (slotByte(values, slot) != 0) {
            ++count;
            if (slotByte(indices, slot) > maxSlot) {
                maxSlot = slotByte(indices, slot);
            }
        }
    }
    return count;
}

} // namespace quorlin::rive_preview::weight_probe
