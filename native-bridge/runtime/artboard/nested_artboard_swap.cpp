#include "rive/nested_artboard.hpp"

#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/viewmodel/data_context.hpp"

namespace rive {

void NestedArtboard::artboardIdChanged() {
    Artboard* host = artboard();
    // Only a host that already nests (an instance's copy) swaps: import and
    // copying set the id before anything is nested.
    if (host == nullptr || !host->isInstance() || m_hostChain.empty()) {
        return;
    }
    const Artboard* hostSource = static_cast<ArtboardInstance*>(host)->source();
    const File* file = hostSource != nullptr ? hostSource->file() : nullptr;
    Artboard* target = file != nullptr && artboardId() < file->artboardCount() ? file->artboard(artboardId()) : nullptr;
    sourceArtboard(target);
    // An artboard that hosts this one (directly or further up) is not
    // nested again: that would recurse without end.
    nest(target != nullptr ? target->instanceWithin(m_hostChain) : nullptr);
    if (ArtboardInstance* hosted = artboardInstance()) {
        if (auto context = hostedDataContext(host->sharedDataContext(), file)) {
            hosted->bindDataContext(std::move(context));
        }
    }
}

} // namespace rive
