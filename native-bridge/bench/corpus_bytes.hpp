#pragma once

// Reading a corpus file for a benchmark; an absent corpus skips the
// benchmark instead of failing it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kelvara::bench {

inline std::optional<std::vector<uint8_t>> readCorpusRiv(benchmark::State& state, const std::string& relative) {
    std::ifstream in(std::filesystem::path(KELVARA_SHARED_DIR) / "corpus" / "riv" / relative, std::ios::binary);
    if (!in) {
        state.SkipWithError("corpus file not found");
        return std::nullopt;
    }
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

} // namespace kelvara::bench
