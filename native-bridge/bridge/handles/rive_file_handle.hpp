#pragma once

#include "handles/inspector_asset_loader.hpp"
#include "handles/render_asset_loader.hpp"
#include "render/render_path.hpp"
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

#ifdef KELVARA_CG_RENDER_PATH
#include <CoreGraphics/CoreGraphics.h>

struct RiveContext;
#endif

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
    bool manualStateMachineAdvance = false;
    std::string lastViewModelApplyError;
#ifdef KELVARA_CG_RENDER_PATH
    // The CoreGraphics bitmap frames are drawn into, over pixels.
    std::vector<std::uint32_t> pixels;
    CGContextRef bitmap = nullptr;
    int bitmapWidth = 0;
    int bitmapHeight = 0;
#endif
    std::int64_t lastFrameTime = 0;
    std::int64_t pointerEpoch = 0;
    bool hasLastFrameTime = false;
    bool hasPointerEpoch = false;
    float speed = 1.0f;
    bool paused = false;

#ifdef KELVARA_CG_RENDER_PATH
    RiveFileHandle() = default;
    RiveFileHandle(const RiveFileHandle&) = delete;
    RiveFileHandle& operator=(const RiveFileHandle&) = delete;
    // Releases the bitmap before its pixels and the rest.
    ~RiveFileHandle();

    // Makes sure the bitmap exists at width x height; it stays null when
    // CoreGraphics cannot make it.
    void ensureContext(RiveContext* context, int width, int height);
#endif
};

// Drops the playback state (state machine, animation, bound view model,
// clocks); the artboard instance and its index stay. Null is ignored.
void releaseActiveRuntime(RiveFileHandle* handle);

// Makes the file's artboard at index the active instance, retiring the one it
// replaces. True when that artboard is active afterwards; false (nothing
// changed) for a null handle, an index out of range or a failed instance.
bool switchArtboard(RiveFileHandle* handle, int index);
