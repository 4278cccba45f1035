#pragma once

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/no_op_factory.hpp"
#include "rive/viewmodel/viewmodel_instance.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvara::test {

inline rive::rcp<rive::File> importBytes(const std::vector<uint8_t>& bytes,
                                         rive::ImportResult* result = nullptr,
                                         rive::rcp<rive::FileAssetLoader> loader = nullptr) {
    static rive::NoOpFactory factory;
    return rive::File::import(rive::Span<const uint8_t>(bytes.data(), bytes.size()), &factory, result,
                              std::move(loader));
}

// A file's first artboard as a host: an instance bound to the default
// view-model instance and advanced once (so its lists have their items).
struct BoundHost {
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> host;
    rive::rcp<rive::ViewModelInstance> viewModel;
};

inline BoundHost bindFirstArtboard(const std::vector<uint8_t>& bytes) {
    BoundHost bound;
    bound.file = importBytes(bytes);
    if (bound.file == nullptr) {
        return bound;
    }
    bound.host = bound.file->artboardAt(0);
    bound.viewModel = bound.file->createDefaultViewModelInstance(bound.file->artboard(size_t(0)));
    bound.host->bindViewModelInstance(bound.viewModel);
    bound.host->advance(0.0f);
    return bound;
}

} // namespace kelvara::test
