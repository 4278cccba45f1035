#pragma once

#include "rive_preview/core/diagnostics.hpp"

#include <string>
#include <vector>

namespace kelvara::test {

// The codes of the diagnostics, in the order they were reported.
inline std::vector<std::string> codesOf(const quorlin::rive_preview::Diagnostics& diagnostics) {
    std::vector<std::string> codes;
    for (const auto& entry : diagnostics.entries()) {
        codes.push_back(entry.code);
    }
    return codes;
}

} // namespace kelvara::test
