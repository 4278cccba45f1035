/*
 * Changes which artboard of a loaded file is active and clears the playback state tied to the
 * previous one. A switch builds the new instance first and only then releases and retires the old,
 * so a failure leaves playback untouched.
 */
#include "handles/rive_file_handle.hpp"

#include <utility>

namespace kelvara::bridge {

void releaseActiveRuntime(RiveFileHandle* handle) {
    if (handle == nullptr)
        return;
    // A bound data context is cleared before the instances drop.
    if (handle->stateMachine != nullptr)
        handle->stateMachine->clearDataContext();
    if (handle->artboard != nullptr)
        handle->artboard->clearDataContext();
    handle->stateMachine.reset();
    handle->animation.reset();
    handle->viewModel.reset();
    handle->stateMachineIndex = -1;
    handle->hasLastFrameTime = false;
    handle->hasPointerEpoch = false;
}

bool switchArtboard(RiveFileHandle* handle, int index) {
    if (handle == nullptr || index < 0 || handle->file == nullptr ||
        static_cast<size_t>(index) >= handle->file->artboardCount())
        return false;
    // Choosing the active artboard again returns before the release, so its running animation or
    // state machine is kept.
    if (handle->artboard != nullptr && index == handle->artboardIndex)
        return true;
    std::unique_ptr<rive::ArtboardInstance> instance = handle->file->artboardAt(static_cast<size_t>(index));
    if (instance == nullptr)
        return false;
    // Must run while the old artboard is still in the handle, because it clears that artboard's
    // data context.
    releaseActiveRuntime(handle);
    if (handle->artboard != nullptr)
        handle->retiredArtboards.push_back(std::move(handle->artboard));
    handle->artboard = std::move(instance);
    handle->artboardIndex = index;
    return true;
}

} // namespace kelvara::bridge
