#pragma once

#include "rive/factory.hpp"
#include "rive/gpu/render_target.hpp"

#include <cstdint>
#include <functional>
#include <memory>

namespace rive {
class CpuFrame;
class Renderer;
}

namespace rive::gpu {

enum class LoadAction : uint8_t { clear, preserveRenderTarget, dontCare };

// Whether CPU frames use threads of their own (CpuFrame::Threads).
enum class CpuFrameThreads : uint8_t { singleThread, banded };

// Backend of a render context: owns whatever the backend needs to bring a
// finished frame to its render target, and the images it decodes.
class RenderContextImpl {
public:
    virtual ~RenderContextImpl() = default;

    virtual rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) = 0;
    // Brings the frame's pixels to the target; backends without a target
    // (headless ones) drop the frame.
    virtual void present(CpuFrame& frame, RenderTarget* target) {
        (void)frame;
        (void)target;
    }

    // Backends that draw frames themselves (on the GPU) answer true and
    // implement the three calls below; the others get a CPU frame to present.
    virtual bool drawsFrames() const { return false; }
    // Starts a frame; false when the backend cannot draw one.
    virtual bool beginDrawnFrame(int width, int height, LoadAction loadAction, uint32_t clearColor) {
        (void)width;
        (void)height;
        (void)loadAction;
        (void)clearColor;
        return false;
    }
    // A renderer for the begun frame; it must not outlive the frame.
    virtual std::unique_ptr<Renderer> makeFrameRenderer();
    // Ends the frame and brings it to the target.
    virtual bool flushDrawnFrame(RenderTarget* target) {
        (void)target;
        return false;
    }
};

// One render context over a backend. Frames are drawn either by the backend
// itself (the GL renderer) or on the CPU (Cairo) and handed to the backend,
// which brings them to the render target (for GL, the target's texture). The context is also the factory that files rendered
// with it are imported with, so their images belong to it.
class RenderContext : public Factory {
public:
    struct FrameDescriptor {
        int renderTargetWidth = 0;
        int renderTargetHeight = 0;
        LoadAction loadAction = LoadAction::clear;
        uint32_t clearColor = 0; // unpremultiplied ARGB
    };

    struct FlushResources {
        RenderTarget* renderTarget = nullptr;
        void* externalCommandBuffer = nullptr;
        uint64_t currentFrameNumber = 0;
        uint64_t safeFrameNumber = 0;
        // The caller's own work that needs no GL, run once on the calling
        // thread by every flush: with a CPU frame drawn in bands, while the
        // other threads draw, so it costs the frame no time.
        std::function<void()> whileDrawing;
    };

    explicit RenderContext(std::unique_ptr<RenderContextImpl> impl);
    ~RenderContext() override;

    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    rcp<RenderImage> decodeImage(Span<const uint8_t> encodedBytes) override;

    // Starts a frame of the descriptor's size; drawing goes to it until flush.
    void beginFrame(const FrameDescriptor& descriptor);
    // Hands the frame to the backend for the target; false without a frame
    // or when drawing it failed.
    bool flush(const FlushResources& resources);

    // The CPU frame being drawn, or null outside beginFrame/flush and when
    // the backend draws frames itself.
    CpuFrame* frame() const { return m_frameActive ? m_frame.get() : nullptr; }
    // The CPU frame the last flush finished, until the next beginFrame; null
    // when that flush failed or the backend draws frames itself.
    CpuFrame* finishedFrame() const { return m_frameFinished ? m_frame.get() : nullptr; }
    // A renderer for the frame being drawn; null outside beginFrame/flush.
    std::unique_ptr<Renderer> makeFrameRenderer();
    const FrameDescriptor& frameDescriptor() const { return m_descriptor; }

    RenderContextImpl* impl() const { return m_impl.get(); }

    // How CPU frames made from now on are drawn; by default on the calling
    // thread only.
    void cpuFrameThreads(CpuFrameThreads threads) { m_frameThreads = threads; }
    // Whether CPU frames are drawn whole every time (CpuFrame::alwaysRedraw).
    void cpuFrameAlwaysRedraw(bool value);

    template <typename T> T* static_impl_cast() const { return static_cast<T*>(m_impl.get()); }

private:
    std::unique_ptr<RenderContextImpl> m_impl;
    std::unique_ptr<CpuFrame> m_frame;
    CpuFrameThreads m_frameThreads = CpuFrameThreads::singleThread;
    bool m_alwaysRedraw = false;
    FrameDescriptor m_descriptor;
    bool m_frameActive = false;
    bool m_frameFinished = false;
    bool m_drawnFrameActive = false;
};

} // namespace rive::gpu
