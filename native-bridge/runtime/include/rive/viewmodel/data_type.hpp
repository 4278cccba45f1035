#pragma once

#include <cstdint>

namespace rive {

// Kind of value a view-model property holds.
enum class DataType : uint32_t {
    none = 0,
    string = 1,
    number = 2,
    boolean = 3,
    color = 4,
    list = 5,
    enumType = 6,
    trigger = 7,
    viewModel = 8,
    integer = 9,
    symbolListIndex = 10,
    assetImage = 11,
    artboard = 12,
    assetFont = 13,
    assetBlob = 14,
};

} // namespace rive
