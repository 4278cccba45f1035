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
    Mat2D uvMatrix; // device -> image uv, for images drawn through coverage
    ImageSampler sampler;
    BlendMode blendMode = BlendMode::srcOver;
};

// How triangles count into a point's winding: signed by their turn, toggling, or
// any triangle at all (strokes).
enum class Coverage : uint8_t { nonZero, evenOdd, anyTriangle };

// Whole device pixels, GL's way: from (x0, y0) up to, not including, (x1, y1).
struct PixelRect {
    GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The frame the GL renderer draws into, with coverage as a CPU rasteriser
// has it: each draw first adds up its triangles' winding numbers in a
// multisampled texture, at four sub-pixel offsets at once (one channel each),
// and then blends its paint times the share of those points its fill rule
// counts inside (times the clip's coverage, made the same way) into a
// single-sampled colour buffer. So partial coverage adds up from draw to
// draw as it does on the CPU, where per-sample colour would cover the same
// samples each time.
//
// Switching between the winding texture and the frame makes a software GL
// finish all work drawn so far, so draws are held back: the windings of a
// run of draws are packed side by side in the winding texture, and their
// paints then follow in order.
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
    // A draw whose winding is made and whose paint waits for flush().
    struct PendingDraw {
        PaintSource paint;
        PixelRect rect;
        GLint shiftX = 0, shiftY = 0; // from the frame's pixels to the winding's
        Coverage rule = Coverage::nonZero;
        bool clipped = false;
        int rampRow = 0;
    };

    void applyClip(const ClipStack& clip);
    // Adds up the triangles' winding numbers over rect, shifted by the
    // given pixels, in the winding texture; false when GL cannot.
    bool renderWinding(const Triangles& triangles, const PixelRect& rect, Coverage coverage, GLint shiftX,
                       GLint shiftY);
    // Finds room for rect in the winding texture beside the held draws';
    // false when there is none until they are painted.
    bool placeWinding(const PixelRect& rect, GLint& shiftX, GLint& shiftY);
    // Paints the held draws, in order, and frees the winding texture.
    void flush();
    void paint(const PendingDraw& draw);
    void upload(const float* vertices, size_t floatCount);
    // The rect as two triangles; images take their uv from the paint's matrix.
    void drawQuad(const PixelRect& rect, const Mat2D* uvMatrix = nullptr);
    PixelRect pixelRect(const DeviceBounds& bounds) const;
    // Sets up blending for the mode and returns how the program must blend.
    BlendPath prepareBlend(BlendMode mode, const PixelRect& rect);
    // Coverage flags: which coverages multiply the paint; the rule reads the
    // winding numbers, shifted as given.
    bool useProgram(const PaintSource& paint, BlendPath blend, int coverage, Coverage rule = Coverage::nonZero,
                    GLint shiftX = 0, GLint shiftY = 0, int rampRow = 0);
    DeviceBounds viewport() const;
    void releaseTargets();

    // Samples a pixel of the winding texture has.
    int m_samples = 0;
    Programs m_programs;
    bool m_advancedBlend = false;
    bool m_advancedCoherent = false;
    int m_width = 0;
    int m_height = 0;
    GLuint m_framebuffer = 0;
    GLuint m_colorBuffer = 0;
    // Multisampled winding numbers of the current draw, four offsets a sample.
    GLuint m_windingFramebuffer = 0;
    GLuint m_windingTexture = 0;
    // Coverage of the clip.
    GLuint m_clipFramebuffer = 0;
    GLuint m_clipTexture = 0;
    GLuint m_copyFramebuffer = 0;
    GLuint m_copyTexture = 0;
    GLuint m_rampTexture = 0;
    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    ClipStack m_appliedClip;
    // The clip texture holds the clip's coverage inside these bounds.
    DeviceBounds m_clipBounds = DeviceBounds::none();
    std::vector<float> m_scratch;
    std::vector<PendingDraw> m_pending;
    std::vector<uint8_t> m_scratchRamps;
    int m_rampRows = 0;
    // Shelves of the winding texture in use: the current one starts at
    // m_shelfY, is m_shelfHeight tall and filled up to m_shelfX.
    GLint m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
};

} // namespace rive::gl
