#pragma once

#include "rive/gl/gl_functions.hpp"
#include "rive/renderer.hpp"

#include <array>

namespace rive::gl {

// What colours a fragment before blending.
enum class PaintKind : uint8_t { solid, linearGradient, radialGradient, image };
// How its colour meets the frame: fixed-function source-over, the GL's
// advanced blend equations, or the blend computed in the shader from a copy
// of the frame.
enum class BlendPath : uint8_t { srcOver, advanced, frameCopy };

struct Program {
    GLuint id = 0;
    GLint viewSize = -1;
    GLint color = -1;
    GLint paintMatrix = -1;
    GLint opacity = -1;
    GLint blendMode = -1;
    GLint coverage = -1;
    GLint fillRule = -1;
    GLint offsets = -1;
    GLint windingShift = -1;
    GLint rampRow = -1;
};

// Flags of a program's coverage uniform: the paint is multiplied by the
// draw's coverage (read from its winding numbers), by the clip's, or both.
constexpr int kCoverageMask = 1;
constexpr int kCoverageClip = 2;

// The renderer's shader programs, compiled on first use.
class Programs {
public:
    // Samples a pixel of the winding texture has (before the first get()).
    explicit Programs(int samples) : m_samples(samples) {}
    ~Programs();
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;
    // Null when the variant does not compile on this GL.
    const Program* get(PaintKind paint, BlendPath blend);
    // The program that adds up triangles' winding numbers at four sub-pixel
    // offsets, one colour channel each, drawn with one instance per offset.
    const Program* winding();

private:
    // One program per paint kind and blend path, then the winding program.
    static constexpr size_t kVariants = 4 * 3;
    static constexpr size_t kWindingIndex = kVariants;
    std::array<Program, kVariants + 1> m_programs{};
    std::array<bool, kVariants + 1> m_tried{};
    int m_samples;
};

} // namespace rive::gl
