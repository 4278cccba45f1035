#pragma once

#include "renderer/gl/gl_programs.hpp"
#include "renderer/gl/path_tessellation.hpp"
#include "rive/gl/gl_functions.hpp"
#include "rive/gpu/render_context.hpp"
#include "rive/gpu/texture_render_target_gl.hpp"

#include <array>
#include <memory>
#include <vector>

namespace rive::gl {

class GLImage;

// One path of a clip: its fill triangles in device space.
struct ClipElement {
    Triangles triangles;
};
using ClipStack = std::vector<std::shared_ptr<const ClipElement>>;

// How a cover or image draw is coloured.
struct PaintSource {
    PaintKind kind = PaintKind::solid;
    std::array<float, 4> color{}; // premultiplied, opacity applied
    Mat2D paintMatrix;            // device -> gradient space
    std::array<uint8_t, 256 * 4> ramp{};
    float opacity = 1.0f;
    const GLImage* image = nullptr;
    ImageSampler sampler;
    BlendMode blendMode = BlendMode::srcOver;
};

// How triangles count into the stencil buffer before their cover.
enum class Coverage : uint8_t { nonZero, evenOdd, anyTriangle };

// The frame the GL renderer draws into: a multisampled colour and stencil
// framebuffer of the frame's size, resolved into the target's texture at the
// end. Stencil bit 7 holds the clip, bits 0-6 a path's winding count.
class GLFrame {
public:
    explicit GLFrame(bool allowAdvancedBlend);
    ~GLFrame();
    GLFrame(const GLFrame&) = delete;
    GLFrame& operator=(const GLFrame&) = delete;

    // Starts a frame; false when GL cannot make its framebuffer.
    bool begin(int width, int height, gpu::LoadAction load, uint32_t clearColor);
    // Resolves the frame into the target's texture and leaves GL as found.
    void finish(gpu::TextureRenderTargetGL* target);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Fills the triangles' coverage with the paint, inside the clip.
    void drawCovered(const Triangles& triangles, Coverage coverage, const PaintSource& paint, const ClipStack& clip);
    // Textured triangles (x, y, u, v per vertex) drawn directly.
    void drawTextured(const std::vector<float>& vertices, const std::vector<uint16_t>& indices,
                      const DeviceBounds& bounds, const PaintSource& paint, const ClipStack& clip);

    bool advancedBlend() const { return m_advancedBlend; }
    // False when the GL cannot compile the renderer's basic program.
    bool usable();

private:
    void applyClip(const ClipStack& clip);
    void stencil(const Triangles& triangles, Coverage coverage);
    void upload(const float* vertices, size_t floatCount);
    void drawQuad(const DeviceBounds& bounds);
    // Sets up blending for the mode and returns how the program must blend.
    BlendPath prepareBlend(BlendMode mode, const DeviceBounds& bounds);
    bool useProgram(const PaintSource& paint, BlendPath blend);
    DeviceBounds viewport() const;
    void releaseTargets();

    Programs m_programs;
    bool m_advancedBlend = false;
    bool m_advancedCoherent = false;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    GLuint m_framebuffer = 0;
    GLuint m_colorBuffer = 0;
    GLuint m_stencilBuffer = 0;
    GLuint m_copyFramebuffer = 0;
    GLuint m_copyTexture = 0;
    GLuint m_rampTexture = 0;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    ClipStack m_appliedClip;
    DeviceBounds m_clipBounds = DeviceBounds::none();
    std::vector<float> m_scratch;
};

} // namespace rive::gl
