#pragma once

#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

#include <cstdint>
#include <vector>

namespace kelvara::test {

inline rive::rcp<rive::File> importBytes(const std::vector<uint8_t>& bytes,
                                         rive::ImportResult* result = nullptr,
                                         rive::rcp<rive::FileAssetLoader> loader = nullptr) {
    static rive::NoOpFactory factory;
    return rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory, result,
                              std::move(loader));
}

} // namespace kelvara::test
