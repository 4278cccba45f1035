/*
 * Writes each renderer call as a line of text in m_log, in call order, instead of drawing it.
 * Numbers go through format, which gives short %g text, and fill rules through ruleName. Saves and
 * restores are logged as they come, without checking that they pair up.
 */
#include "rive/renderer/recording_renderer.hpp"

#include <cstdio>

namespace rive {

namespace {
// All six values go to snprintf as doubles, so fmt may hold up to six %g and unused values are
// ignored. Counts must be cast to double to match. Text beyond 159 characters is cut.
std::string format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0,
                   double f = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), fmt, a, b, c, d, e, f);
    return buffer;
}

const char* ruleName(FillRule rule) {
    return rule == FillRule::evenOdd ? "evenOdd" : rule == FillRule::clockwise ? "clockwise" : "nonZero";
}
} // namespace

void RecordingRenderer::save() { m_log.emplace_back("save"); }
void RecordingRenderer::restore() { m_log.emplace_back("restore"); }

void RecordingRenderer::transform(const Mat2D& m) {
    m_log.push_back(format("transform %g %g %g %g %g %g", m[0], m[1], m[2], m[3], m[4], m[5]));
}

// A null path still leaves a line, so the log keeps one entry per call.
void RecordingRenderer::clipPath(RenderPath* path) {
    if (path == nullptr) {
        m_log.emplace_back("clipPath null");
        return;
    }
    m_log.push_back(format("clipPath %g verbs ", static_cast<double>(path->rawPath().verbs().size())) +
                    ruleName(path->fillRule()));
}

// Builds one line from verb count, fill rule, style and paint, such as "drawPath 5 verbs nonZero
// fill #FF0000FF". The thickness appears only for strokes.
void RecordingRenderer::drawPath(RenderPath* path, RenderPaint* paint) {
    if (path == nullptr || paint == nullptr) {
        m_log.emplace_back("drawPath null");
        return;
    }
    std::string line = format("drawPath %g verbs ", static_cast<double>(path->rawPath().verbs().size())) +
                       ruleName(path->fillRule()) +
                       (paint->style() == RenderPaintStyle::fill ? " fill" : format(" stroke %g", paint->thickness()));
    // A shader takes the colour's place in the line: only its kind is logged, and the paint's
    // colour is not.
    if (paint->shader() != nullptr) {
        line += paint->shader()->kind() == RenderShader::Kind::linear ? " linear" : " radial";
    } else {
        char colour[16];
        std::snprintf(colour, sizeof(colour), " #%08X", paint->color());
        line += colour;
    }
    // Source-over is left unsaid; other modes appear as their enum number.
    if (paint->blendMode() != BlendMode::srcOver) {
        line += format(" blend %g", static_cast<double>(paint->blendMode()));
    }
    m_log.push_back(line);
}

// A null image is logged as 0x0. The sampler and blend mode are not recorded, so calls differing
// only in those give the same line.
void RecordingRenderer::drawImage(const RenderImage* image, ImageSampler, BlendMode, float opacity) {
    m_log.push_back(format("drawImage %gx%g opacity %g", image ? image->width() : 0, image ? image->height() : 0,
                           opacity));
}

void RecordingRenderer::drawImageMesh(const RenderImage*, ImageSampler, const Vec2D*, const Vec2D*,
                                      size_t vertexCount, const uint16_t*, size_t indexCount, BlendMode,
                                      float opacity) {
    m_log.push_back(format("drawImageMesh %g vertices %g indices opacity %g", static_cast<double>(vertexCount),
                           static_cast<double>(indexCount), opacity));
}

// Logs the factor passed in, not a running product.
void RecordingRenderer::modulateOpacity(float opacity) { m_log.push_back(format("modulateOpacity %g", opacity)); }

} // namespace rive
