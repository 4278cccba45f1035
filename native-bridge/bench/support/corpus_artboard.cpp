/*
 * Turns a corpus-relative name into a path, then into bytes, then into an imported file with its
 * default artboard, each step building on the one before. The step that fails records the skip
 * reason on the benchmark state, and its callers just pass the empty optional on. A caller that
 * gets nothing must therefore return without running its loop.
 */
#include "corpus_artboard.hpp"

#include "support/corpus.hpp"

#include <utility>

namespace kelvara::bench {

std::optional<std::filesystem::path> corpusRivPath(benchmark::State& state, const std::string& relative) {
    const std::filesystem::path dir = test::corpusRivDir();
    // With the error code overload a failed file query reads as false instead of throwing.
    std::error_code error;
    if (dir.empty() || !std::filesystem::is_regular_file(dir / relative, error)) {
        state.SkipWithError("corpus file not found");
        return std::nullopt;
    }
    return dir / relative;
}

std::optional<std::vector<uint8_t>> readCorpusRiv(benchmark::State& state, const std::string& relative) {
    const auto path = corpusRivPath(state, relative);
    if (!path) {
        return std::nullopt;
    }
    return test::readFileBytes(*path);
}

std::optional<CorpusArtboard> loadCorpusArtboard(benchmark::State& state, const std::string& relative,
                                                 rive::Factory& factory) {
    auto bytes = readCorpusRiv(state, relative);
    if (!bytes) {
        return std::nullopt;
    }
    CorpusArtboard loaded;
    // Moved in before the import, so the span points at the buffer that `loaded` keeps; returning
    // `loaded` moves that buffer without relocating it.
    loaded.bytes = std::move(*bytes);
    loaded.file = rive::File::import(rive::Span<const uint8_t>(loaded.bytes.data(), loaded.bytes.size()), &factory);
    if (loaded.file == nullptr) {
        state.SkipWithError("import failed");
        return std::nullopt;
    }
    loaded.artboard = loaded.file->artboardDefault();
    if (loaded.artboard == nullptr) {
        state.SkipWithError("no artboard");
        return std::nullopt;
    }
    return loaded;
}

} // namespace kelvara::bench
