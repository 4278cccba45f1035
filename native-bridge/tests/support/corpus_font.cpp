/*
 * Pulls a font out of a corpus file by importing it with a factory that makes no real render
 * objects, then walking its assets.
 */
#include "support/corpus_font.hpp"

#include "support/corpus.hpp"

#include "rive/assets/font_asset.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"

namespace kelvara::test {

std::vector<uint8_t> corpusFontBytes(const std::string& relative, size_t index) {
    const std::filesystem::path dir = corpusRivDir();
    if (dir.empty()) {
        return {};
    }
    const auto bytes = readFileBytes(dir / relative);
    rive::NoOpFactory factory;
    auto file = rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory);
    if (file == nullptr) {
        return {};
    }
    for (rive::FileAsset* asset : file->assets()) {
        // The short circuit lowers index for fonts alone, so index 1 passes over the first font
        // and picks the second.
        if (asset != nullptr && asset->is<rive::FontAsset>() && index-- == 0) {
            auto contents = asset->contents();
            return std::vector<uint8_t>(contents.begin(), contents.end());
        }
    }
    return {};
}

} // namespace kelvara::test
