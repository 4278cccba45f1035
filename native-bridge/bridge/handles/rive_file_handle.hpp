#pragma once

#include "handles/inspector_asset_loader.hpp"
#include "handles/render_asset_loader.hpp"
#include "rive/animation/linear_animation_instance.hpp"
#include "rive/animation/state_machine_instance.hpp"
#include "rive/artboard_instance.hpp"
#include "rive/file.hpp"
#include "rive/refcnt.hpp"
#include "rive/viewmodel/viewmodel_runtime.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvara::bridge {

// What a platform end of the frame road keeps per handle (the CoreGraphics
// bitmap); ends that draw into the context's own target leave it null.
struct FrameSurface;

// One imported .riv file and its playback state. Members are released in
// reverse order, so instances die before the file they came from and the
// loaders after it.
struct RiveFileHandle {
    rive::rcp<InspectorAssetLoader> inspectorLoader;
    rive::rcp<RenderAssetLoader> renderLoader;
    rive::rcp<rive::File> file;
    std::unique_ptr<rive::ArtboardInstance> artboard;
    // Instances replaced by switchArtboard; kept until the handle dies, since
    // reports may still point into them.
    std::vector<std::unique_ptr<rive::ArtboardInstance>> retiredArtboards;
    std::unique_ptr<rive::LinearAnimationInstance> animation;
    std::unique_ptr<rive::StateMachineInstance> stateMachine;
    rive::rcp<rive::ViewModelInstanceRuntime> viewModel;
    int artboardIndex = -1;
    int stateMachineIndex = -1;
    std::string lastViewModelApplyError;
    std::shared_ptr<FrameSurface> frameSurface;
    std::int64_t lastFrameTime = 0;
    std::int64_t pointerEpoch = 0;
    bool hasLastFrameTime = false;
    bool hasPointerEpoch = false;
    float speed = 1.0f;
    bool paused = false;
};

// Drops the playback state (state machine, animation, bound view model,
// clocks); the artboard instance and its index stay. Null is ignored.
void releaseActiveRuntime(RiveFileHandle* handle);

// Makes the file's artboard at index the active instance, retiring the one it
// replaces. True when that artboard is active afterwards; false (nothing
// changed) for a null handle, an index out of range or a failed instance.
bool switchArtboard(RiveFileHandle* handle, int index);

} // namespace kelvara::bridge
