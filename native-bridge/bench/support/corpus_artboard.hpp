#pragma once

// Corpus files for the benchmarks: each step that fails (no corpus, no file,
// no import, no artboard) skips the benchmark with why instead of failing it.
#include "rive/artboard_instance.hpp"
#include "rive/factory.hpp"
#include "rive/file.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvara::bench {

// A corpus file's bytes, the file imported from them and its default
// artboard; the bytes live as long as the file that was read from them.
struct CorpusArtboard {
    std::vector<uint8_t> bytes;
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
};

// The path of `relative` below the corpus folder, if that file is there.
std::optional<std::filesystem::path> corpusRivPath(benchmark::State& state, const std::string& relative);

std::optional<std::vector<uint8_t>> readCorpusRiv(benchmark::State& state, const std::string& relative);

// Reads `relative`, imports it with `factory` and makes its default artboard.
std::optional<CorpusArtboard> loadCorpusArtboard(benchmark::State& state, const std::string& relative,
                                                 rive::Factory& factory);

} // namespace kelvara::bench
