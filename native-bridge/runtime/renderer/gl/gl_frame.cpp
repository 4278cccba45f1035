/*
 * Draws one frame through OpenGL: begin() prepares the targets and shared state, the draw calls
 * add to the frame, and finish() paints what is still held and copies the result to the target. A
 * covered draw first sums its triangles' winding numbers into its own patch of the winding texture
 * and joins m_pending; flush() later paints the held draws in order, reading those patches.
 * Textured triangles skip the winding step and are drawn at once, after a flush. Clips become a
 * coverage texture that is remade when the clip stack changes. Helpers rely on the vertex array,
 * buffers and texture units that begin() binds, so drawing belongs between begin() and finish().
 */
#include "renderer/gl/gl_frame.hpp"

#include "renderer/gl/gl_image.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace rive::gl {

namespace {
// An upper limit: windingSamples() takes fewer where the GL offers fewer. With four samples and
// four offsets a pixel has 16 counted points, so coverage moves in steps of 1/16; with one sample
// it has only 4 points.
constexpr int kWantedSamples = 4;
// Sub-pixel offsets at which a shape's winding is counted, each with every
// sample of the pixel: with four samples in the usual rotated grid, these
// give sixteen sample rows and columns, as fine as a CPU rasteriser's
// coverage needs to be where slivers under a pixel wide meet the reference.
// One colour channel of the winding texture holds each offset's count.
constexpr float kJitter[4 * 2] = {-1.5f / 16.0f, 0.5f / 16.0f, -0.5f / 16.0f, -1.5f / 16.0f,
                                  0.5f / 16.0f,  1.5f / 16.0f, 1.5f / 16.0f,  -0.5f / 16.0f};
// Must match both the number of pairs in kJitter and the four channels of the RGBA winding
// texture, since each offset is drawn as one instance.
constexpr GLsizei kJitterCount = 4;
// Colour ramps of held gradient draws, one row each.
constexpr int kRampRows = 32;

// Walks the indexed extension list and compares whole names. A substring search would find
// "GL_KHR_blend_equation_advanced" inside its "_coherent" sibling and report the wrong one.
bool hasExtension(const char* name) {
    const GLFunctions& gl = glFunctions();
    GLint count = 0;
    gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const GLubyte* extension = gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i));
        if (extension != nullptr && std::strcmp(reinterpret_cast<const char*>(extension), name) == 0) {
            return true;
        }
    }
    return false;
}

// Clamped to between 1 and kWantedSamples: a limit of 8 gives 4, a limit of 2 gives 2, and a
// reported 0 still gives 1.
int windingSamples() {
    GLint maxSamples = 0;
    glFunctions().GetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxSamples);
    return std::clamp(maxSamples, 1, kWantedSamples);
}

// Maps a mode to the equation of the KHR advanced blend extension. prepareBlend() handles srcOver
// before it gets here, so GL_FUNC_ADD is only the fallback.
GLenum advancedEquation(BlendMode mode) {
    switch (mode) {
        case BlendMode::screen: return GL_SCREEN_KHR;
        case BlendMode::overlay: return GL_OVERLAY_KHR;
        case BlendMode::darken: return GL_DARKEN_KHR;
        case BlendMode::lighten: return GL_LIGHTEN_KHR;
        case BlendMode::colorDodge: return GL_COLORDODGE_KHR;
        case BlendMode::colorBurn: return GL_COLORBURN_KHR;
        case BlendMode::hardLight: return GL_HARDLIGHT_KHR;
        case BlendMode::softLight: return GL_SOFTLIGHT_KHR;
        case BlendMode::difference: return GL_DIFFERENCE_KHR;
        case BlendMode::exclusion: return GL_EXCLUSION_KHR;
        case BlendMode::multiply: return GL_MULTIPLY_KHR;
        case BlendMode::hue: return GL_HSL_HUE_KHR;
        case BlendMode::saturation: return GL_HSL_SATURATION_KHR;
        case BlendMode::color: return GL_HSL_COLOR_KHR;
        case BlendMode::luminosity: return GL_HSL_LUMINOSITY_KHR;
        case BlendMode::srcOver: break;
    }
    return GL_FUNC_ADD;
}

GLint wrapMode(ImageWrap wrap) {
    switch (wrap) {
        case ImageWrap::repeat: return GL_REPEAT;
        case ImageWrap::mirror: return GL_MIRRORED_REPEAT;
        case ImageWrap::clamp: break;
    }
    return GL_CLAMP_TO_EDGE;
}

// A single-channel texture of the size, and a framebuffer drawing into it.
void makeCoverageTexture(int width, int height, GLuint& framebuffer, GLuint& texture) {
    const GLFunctions& gl = glFunctions();
    gl.GenTextures(1, &texture);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.GenFramebuffers(1, &framebuffer);
    // The framebuffer stays bound on return, because begin() checks its completeness right after
    // the call.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

// Appends six vertices of four floats (x, y, u, v), the layout the constructor gives the vertex
// array. The matrix is affine, so computing uv at the corners and interpolating gives the same
// result as applying it per pixel. Without a matrix the uv is just a filler that keeps the stride.
void appendQuad(std::vector<float>& out, const PixelRect& r, const Mat2D* uvMatrix) {
    const float x0 = static_cast<float>(r.x0), y0 = static_cast<float>(r.y0);
    const float x1 = static_cast<float>(r.x1), y1 = static_cast<float>(r.y1);
    for (const Vec2D p : {Vec2D(x0, y0), Vec2D(x1, y0), Vec2D(x1, y1), Vec2D(x0, y0), Vec2D(x1, y1), Vec2D(x0, y1)}) {
        const Vec2D uv = uvMatrix != nullptr ? *uvMatrix * p : Vec2D();
        out.insert(out.end(), {p.x, p.y, uv.x, uv.y});
    }
}

} // namespace

// Needs a current GL context with its functions loaded. m_samples is declared before m_programs in
// the class and must stay so, since the programs are built with its value.
GLFrame::GLFrame(bool allowAdvancedBlend) : m_samples(windingSamples()), m_programs(m_samples) {
    const GLFunctions& gl = glFunctions();
    if (allowAdvancedBlend) {
        m_advancedCoherent = hasExtension("GL_KHR_blend_equation_advanced_coherent");
        // Without the coherent extension, overlapping draws need a barrier between them, so the
        // plain extension counts only when the barrier function was found too.
        m_advancedBlend = m_advancedCoherent ||
                          (hasExtension("GL_KHR_blend_equation_advanced") && gl.BlendBarrierKHR != nullptr);
    }

    gl.GenVertexArrays(1, &m_vertexArray);
    gl.GenBuffers(1, &m_vertexBuffer);
    gl.GenBuffers(1, &m_indexBuffer);
    gl.BindVertexArray(m_vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    gl.EnableVertexAttribArray(0);
    // Each vertex is 16 bytes: position at byte 0, uv at byte 8. The vertex array records
    // m_vertexBuffer here, so later uploads into that buffer need no new attribute setup.
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                           reinterpret_cast<const void*>(2 * sizeof(float)));
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);

    gl.GenTextures(1, &m_rampTexture);
    gl.BindTexture(GL_TEXTURE_2D, m_rampTexture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, kRampRows, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    // The CPU side of the ramp texture: 32 rows of 256 RGBA texels, 32768 bytes. Draws fill rows
    // here and flush() uploads the used ones in one call.
    m_scratchRamps.resize(static_cast<size_t>(kRampRows) * 256 * 4);
}

GLFrame::~GLFrame() {
    const GLFunctions& gl = glFunctions();
    // With no GL functions loaded there is nothing to call, so the names are left alone.
    if (gl.DeleteBuffers == nullptr) {
        return;
    }
    releaseTargets();
    gl.DeleteVertexArrays(1, &m_vertexArray);
    gl.DeleteBuffers(1, &m_vertexBuffer);
    gl.DeleteBuffers(1, &m_indexBuffer);
    gl.DeleteTextures(1, &m_rampTexture);
}

// Frees everything that depends on the frame size and zeroes the names, so a second call does
// nothing. The zeroed m_framebuffer makes the next begin() build new targets, and the zeroed
// m_copyFramebuffer makes prepareBlend() create a copy texture of the new size.
void GLFrame::releaseTargets() {
    const GLFunctions& gl = glFunctions();
    if (m_framebuffer != 0) {
        gl.DeleteFramebuffers(1, &m_framebuffer);
        gl.DeleteRenderbuffers(1, &m_colorBuffer);
    }
    for (auto [framebuffer, texture] : {std::pair<GLuint*, GLuint*>{&m_windingFramebuffer, &m_windingTexture},
                                        {&m_clipFramebuffer, &m_clipTexture},
                                        {&m_copyFramebuffer, &m_copyTexture}}) {
        if (*framebuffer != 0) {
            gl.DeleteFramebuffers(1, framebuffer);
            gl.DeleteTextures(1, texture);
        }
        *framebuffer = *texture = 0;
    }
    m_framebuffer = m_colorBuffer = 0;
    m_width = m_height = 0;
}

bool GLFrame::usable() { return m_programs.get(PaintKind::solid, BlendPath::srcOver) != nullptr; }

DeviceBounds GLFrame::viewport() const {
    return {0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height)};
}

// Whole pixels around the bounds, inside the frame.
PixelRect GLFrame::pixelRect(const DeviceBounds& b) const {
    // Rounds outwards so that partly covered edge pixels are kept: left 1.2 and right 3.1 give the
    // pixels from 1 up to 4. Callers intersect with viewport() first, which keeps the values
    // within range of the integer casts.
    if (b.empty()) {
        return {};
    }
    return {std::clamp(static_cast<GLint>(std::floor(b.left)), 0, m_width),
            std::clamp(static_cast<GLint>(std::floor(b.top)), 0, m_height),
            std::clamp(static_cast<GLint>(std::ceil(b.right)), 0, m_width),
            std::clamp(static_cast<GLint>(std::ceil(b.bottom)), 0, m_height)};
}

bool GLFrame::begin(int width, int height, gpu::LoadAction load, uint32_t clearColor) {
    const GLFunctions& gl = glFunctions();
    // The targets are reused from frame to frame while the size stays the same. A zero
    // m_framebuffer means that none exist yet or that the last attempt failed.
    if (width != m_width || height != m_height || m_framebuffer == 0) {
        releaseTargets();
        gl.GenRenderbuffers(1, &m_colorBuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, width, height);
        gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
        // Half floats count windings exactly far past what paths reach, and
        // blend by adding where integer formats cannot.
        gl.GenTextures(1, &m_windingTexture);
        gl.BindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_windingTexture);
        gl.TexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, m_samples, GL_RGBA16F, width, height, GL_TRUE);
        gl.BindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        gl.GenFramebuffers(1, &m_windingFramebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_windingFramebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, m_windingTexture, 0);
        // Each check looks at the framebuffer bound at that moment, so it has to follow its own
        // setup directly. All three are created before a failure is acted on, which lets
        // releaseTargets() clear them together.
        bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        makeCoverageTexture(width, height, m_clipFramebuffer, m_clipTexture);
        complete = complete && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.GenFramebuffers(1, &m_framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
        complete = complete && gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        m_width = width;
        m_height = height;
        if (!complete) {
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            releaseTargets();
            return false;
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.Viewport(0, 0, width, height);
    // Scissoring and the colour mask also limit clears, so both are reset before the clear below.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_STENCIL_TEST);
    gl.Enable(GL_MULTISAMPLE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (load != gpu::LoadAction::preserveRenderTarget) {
        // The colour is straight ARGB while the frame holds premultiplied colour, so the channels
        // are scaled by alpha: 0x80FF0000 clears to red 0.502 with alpha 0.502.
        const float a = ((clearColor >> 24) & 0xFF) / 255.0f;
        gl.ClearColor(((clearColor >> 16) & 0xFF) / 255.0f * a, ((clearColor >> 8) & 0xFF) / 255.0f * a,
                      (clearColor & 0xFF) / 255.0f * a, a);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    // Forgetting the applied clip makes the first clipped draw render its coverage again, which is
    // needed because the clip texture may have just been recreated.
    m_appliedClip.clear();
    m_clipBounds = DeviceBounds::none();
    m_pending.clear();
    m_rampRows = m_shelfX = m_shelfY = m_shelfHeight = 0;
    gl.BindVertexArray(m_vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The index buffer binding belongs to the vertex array, so that must be bound first.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // Units 3 and 4 keep the winding and clip textures for the whole frame. Unit 0 serves images,
    // unit 1 the gradient ramps and unit 2 the copy of the frame, and unit 0 is left active
    // between steps.
    gl.ActiveTexture(GL_TEXTURE3);
    gl.BindTexture(GL_TEXTURE_2D_MULTISAMPLE, m_windingTexture);
    gl.ActiveTexture(GL_TEXTURE4);
    gl.BindTexture(GL_TEXTURE_2D, m_clipTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    return true;
}

// Held draws are painted first, while the bindings they need are still in place. With no target
// the frame is not copied anywhere, but the bindings are still released.
void GLFrame::finish(gpu::TextureRenderTargetGL* target) {
    flush();
    const GLFunctions& gl = glFunctions();
    // A scissor would also cut the blit below.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.UseProgram(0);
    gl.ActiveTexture(GL_TEXTURE3);
    gl.BindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    // Unit 0 comes last so that it is the active one afterwards.
    for (GLenum unit : {GL_TEXTURE4, GL_TEXTURE2, GL_TEXTURE0}) {
        gl.ActiveTexture(unit);
        gl.BindTexture(GL_TEXTURE_2D, 0);
    }
    if (target != nullptr && target->targetTexture() != 0 && m_framebuffer != 0) {
        // Only the area both have is copied, unscaled: a 100x80 frame and a 90x90 target share
        // 90x80 pixels.
        const int w = std::min(m_width, target->width());
        const int h = std::min(m_height, target->height());
        target->bindTextureFramebuffer(GL_DRAW_FRAMEBUFFER);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLFrame::upload(const float* vertices, size_t floatCount) {
    // Writes to whatever is bound as GL_ARRAY_BUFFER, which is m_vertexBuffer during a frame. Each
    // call gives the buffer a new store, so draws already issued keep the data they were given.
    glFunctions().BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floatCount * sizeof(float)), vertices,
                             GL_STREAM_DRAW);
}

void GLFrame::drawQuad(const PixelRect& rect, const Mat2D* uvMatrix) {
    m_scratch.clear();
    appendQuad(m_scratch, rect, uvMatrix);
    upload(m_scratch.data(), m_scratch.size());
    glFunctions().DrawArrays(GL_TRIANGLES, 0, 6);
}

bool GLFrame::renderWinding(const Triangles& triangles, const PixelRect& rect, Coverage coverage, GLint shiftX,
                            GLint shiftY) {
    const Program* program = m_programs.winding();
    // On false nothing was drawn, and the callers drop the draw or treat the clip as empty.
    if (program == nullptr || rect.empty()) {
        return false;
    }
    const GLFunctions& gl = glFunctions();
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_windingFramebuffer);
    gl.Enable(GL_SCISSOR_TEST);
    // The scissor limits the clear to this draw's patch, so the windings of held draws survive,
    // and it stops triangles that reach beyond rect, as when a clip has cut it down, from adding
    // to a neighbour's patch.
    gl.Scissor(rect.x0 + shiftX, rect.y0 + shiftY, rect.x1 - rect.x0, rect.y1 - rect.y0);
    gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    m_scratch.clear();
    m_scratch.reserve(triangles.points.size() * 4);
    for (Vec2D p : triangles.points) {
        m_scratch.insert(m_scratch.end(), {p.x, p.y, 0.0f, 0.0f});
    }
    upload(m_scratch.data(), m_scratch.size());
    gl.UseProgram(program->id);
    gl.Uniform2f(program->viewSize, static_cast<float>(m_width), static_cast<float>(m_height));
    gl.Uniform2fv(program->offsets, kJitterCount, kJitter);
    gl.Uniform2f(program->windingShift, static_cast<float>(shiftX), static_cast<float>(shiftY));
    gl.Uniform1i(program->fillRule, static_cast<GLint>(coverage));
    // Every triangle adds its contribution to the sum, so overlaps accumulate and opposite turns
    // can cancel. The sum is read against the fill rule only when the draw is painted.
    gl.Enable(GL_BLEND);
    gl.BlendEquation(GL_FUNC_ADD);
    gl.BlendFunc(GL_ONE, GL_ONE);
    // One instance per sub-pixel offset, so a single call fills all four channels.
    gl.DrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.points.size()), kJitterCount);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return true;
}

// Packs patches left to right on a shelf as tall as its tallest patch, then opens a new shelf
// below. In a frame 100 wide with m_shelfX at 70 and a shelf 20 tall, a patch 40 wide goes to x 0,
// y 20. The texture has the size of the frame, so a rect from pixelRect() fits whenever the
// shelves are empty.
bool GLFrame::placeWinding(const PixelRect& rect, GLint& shiftX, GLint& shiftY) {
    const GLint w = rect.x1 - rect.x0;
    const GLint h = rect.y1 - rect.y0;
    if (m_shelfX + w > m_width) {
        m_shelfY += m_shelfHeight;
        m_shelfX = m_shelfHeight = 0;
    }
    if (m_shelfY + h > m_height) {
        return false;
    }
    // Added to a frame pixel, the shift gives its place in the winding texture: a rect starting at
    // x 50 put at shelf x 10 has shift -40, so pixel 55 is found at 15.
    shiftX = m_shelfX - rect.x0;
    shiftY = m_shelfY - rect.y0;
    m_shelfX += w;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return true;
}

void GLFrame::flush() {
    if (m_pending.empty()) {
        return;
    }
    const GLFunctions& gl = glFunctions();
    if (m_rampRows > 0) {
        // Gradient draws paint from the ramp texture on unit 1, bound here.
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, m_rampTexture);
        // Unpack settings are context state that other uploads may have changed, so they are set
        // for tightly packed rows.
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, m_rampRows, GL_RGBA, GL_UNSIGNED_BYTE, m_scratchRamps.data());
        gl.ActiveTexture(GL_TEXTURE0);
    }
    for (const PendingDraw& draw : m_pending) {
        paint(draw);
    }
    // Every held patch and ramp row has now been read, so their space can be handed out again.
    m_pending.clear();
    m_rampRows = m_shelfX = m_shelfY = m_shelfHeight = 0;
}

void GLFrame::paint(const PendingDraw& draw) {
    // Blending is prepared per draw, since a mode that reads the frame must see the draws painted
    // just before it. It also decides which program fits, so it comes before useProgram().
    const BlendPath blend = prepareBlend(draw.paint.blendMode, draw.rect);
    if (useProgram(draw.paint, blend, kCoverageMask | (draw.clipped ? kCoverageClip : 0), draw.rule, draw.shiftX,
                   draw.shiftY, draw.rampRow)) {
        drawQuad(draw.rect, draw.paint.kind == PaintKind::image ? &draw.paint.uvMatrix : nullptr);
    }
}

void GLFrame::applyClip(const ClipStack& clip) {
    // Compares pointers, not shapes: equal paths in separate elements count as a new clip.
    // m_appliedClip shares ownership of its elements, so an address cannot be reused by another
    // element while it is compared here.
    if (clip.size() == m_appliedClip.size() && std::equal(clip.begin(), clip.end(), m_appliedClip.begin())) {
        return;
    }
    // Held draws paint with the clip they were made under.
    flush();
    const GLFunctions& gl = glFunctions();
    m_appliedClip = clip;
    m_clipBounds = DeviceBounds::none();
    for (size_t i = 0; i < clip.size(); ++i) {
        const Triangles& triangles = clip[i]->triangles;
        const DeviceBounds own = triangles.bounds.intersect(viewport());
        // The bounds shrink with each element. Pixels outside them may hold stale coverage, so
        // every clipped draw must stay inside m_clipBounds.
        m_clipBounds = i == 0 ? own : own.intersect(m_clipBounds);
        const PixelRect rect = pixelRect(m_clipBounds);
        if (m_clipBounds.empty() || rect.empty() || triangles.points.empty()) {
            m_clipBounds = {}; // nothing is left inside
            return;
        }
        // The first clip's coverage replaces what the texture held; inner
        // clips multiply into the coverage so far.
        PaintSource white;
        white.color = {1.0f, 1.0f, 1.0f, 1.0f};
        if (!renderWinding(triangles, rect, Coverage::nonZero, 0, 0) ||
            !useProgram(white, BlendPath::srcOver, kCoverageMask)) {
            // Empty bounds make draws under this clip vanish instead of appearing unclipped, until
            // the clip changes or a new frame starts.
            m_clipBounds = {};
            return;
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_clipFramebuffer);
        if (i > 0) {
            gl.Enable(GL_BLEND);
            gl.BlendEquation(GL_FUNC_ADD);
            // Multiplies the stored coverage by the new one: 0.5 under an inner coverage of 0.5
            // becomes 0.25. For the first element blending is still off from renderWinding(), so
            // the quad overwrites.
            gl.BlendFunc(GL_ZERO, GL_SRC_COLOR);
        }
        drawQuad(rect);
        gl.Disable(GL_BLEND);
        gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    }
}

BlendPath GLFrame::prepareBlend(BlendMode mode, const PixelRect& rect) {
    const GLFunctions& gl = glFunctions();
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (mode == BlendMode::srcOver) {
        gl.Enable(GL_BLEND);
        gl.BlendEquation(GL_FUNC_ADD);
        // Colours are premultiplied, so the source is added as it is: red 0.5 with alpha 0.5 over
        // opaque white leaves red 1.0 and green 0.5.
        gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        return BlendPath::srcOver;
    }
    if (m_advancedBlend) {
        gl.Enable(GL_BLEND);
        gl.BlendEquation(advancedEquation(mode));
        if (!m_advancedCoherent) {
            gl.BlendBarrierKHR();
        }
        return BlendPath::advanced;
    }
    // Copy what lies under the draw so the shader can blend with it.
    if (m_copyFramebuffer == 0) {
        gl.GenTextures(1, &m_copyTexture);
        gl.BindTexture(GL_TEXTURE_2D, m_copyTexture);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.GenFramebuffers(1, &m_copyFramebuffer);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFramebuffer);
        gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_copyTexture, 0);
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, m_copyFramebuffer);
    if (!rect.empty()) {
        // Only the draw's own pixels are copied, to the same coordinates. The scissor test must be
        // off, as it would cut the blit; renderWinding() and drawTextured() both turn it off when
        // they are done.
        gl.BlitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1,
                           GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, m_copyTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    // The shader returns the finished blend here, so fixed blending would apply the frame a second
    // time.
    gl.Disable(GL_BLEND);
    return BlendPath::frameCopy;
}

bool GLFrame::useProgram(const PaintSource& paint, BlendPath blend, int coverage, Coverage rule, GLint shiftX,
                         GLint shiftY, int rampRow) {
    const GLFunctions& gl = glFunctions();
    // Call after prepareBlend(), whose result picks the program. False means that nothing should
    // be drawn: there is no such program, or the image has no texture.
    const Program* program = m_programs.get(paint.kind, blend);
    if (program == nullptr) {
        return false;
    }
    gl.UseProgram(program->id);
    gl.Uniform2f(program->viewSize, static_cast<float>(m_width), static_cast<float>(m_height));
    gl.Uniform1i(program->blendMode, static_cast<GLint>(paint.blendMode));
    gl.Uniform1f(program->opacity, paint.opacity);
    gl.Uniform1i(program->coverage, coverage);
    gl.Uniform1i(program->fillRule, static_cast<GLint>(rule));
    gl.Uniform2f(program->windingShift, static_cast<float>(shiftX), static_cast<float>(shiftY));
    switch (paint.kind) {
        case PaintKind::solid:
            gl.Uniform4f(program->color, paint.color[0], paint.color[1], paint.color[2], paint.color[3]);
            break;
        case PaintKind::linearGradient:
        case PaintKind::radialGradient: {
            const Mat2D& m = paint.paintMatrix;
            // Widens the 2x3 affine matrix to the column-major 3x3 that GL expects, with a last
            // row of 0, 0, 1.
            const float columns[9] = {m[0], m[1], 0.0f, m[2], m[3], 0.0f, m[4], m[5], 1.0f};
            gl.UniformMatrix3fv(program->paintMatrix, 1, GL_FALSE, columns);
            // Aims at the middle of the row so that linear filtering does not mix in the
            // neighbouring ramps: row 3 of 32 gives 3.5 / 32 = 0.109375.
            gl.Uniform1f(program->rampRow, (static_cast<float>(rampRow) + 0.5f) / static_cast<float>(kRampRows));
            break;
        }
        case PaintKind::image: {
            const GLuint texture = paint.image != nullptr ? paint.image->texture() : 0;
            if (texture == 0) {
                return false;
            }
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindTexture(GL_TEXTURE_2D, texture);
            // Filter and wrap are state of the texture, not of the draw, so they are set each
            // time: two draws may use one image with different samplers.
            const bool nearest = paint.sampler.filter == ImageFilter::nearest;
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode(paint.sampler.wrapX));
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode(paint.sampler.wrapY));
            break;
        }
    }
    return true;
}

void GLFrame::drawCovered(const Triangles& triangles, Coverage coverage, const PaintSource& paint,
                          const ClipStack& clip) {
    DeviceBounds bounds = triangles.bounds.intersect(viewport());
    // Tested before applyClip(), so a draw that is off the frame does not cause a flush or a clip
    // render.
    if (triangles.points.empty() || bounds.empty()) {
        return;
    }
    // Must come before a patch is placed: a changed clip flushes the held draws and then uses the
    // winding texture itself, unshifted.
    applyClip(clip);
    if (!clip.empty()) {
        bounds = bounds.intersect(m_clipBounds);
    }
    const PixelRect rect = pixelRect(bounds);
    if (bounds.empty() || rect.empty()) {
        return;
    }
    const bool gradient = paint.kind == PaintKind::linearGradient || paint.kind == PaintKind::radialGradient;
    // All 32 ramp rows are taken; painting the held draws frees them. Other paints use no row and
    // can go on being held.
    if (gradient && m_rampRows == kRampRows) {
        flush();
    }
    PendingDraw draw;
    if (!placeWinding(rect, draw.shiftX, draw.shiftY)) {
        flush();
        placeWinding(rect, draw.shiftX, draw.shiftY);
    }
    if (!renderWinding(triangles, rect, coverage, draw.shiftX, draw.shiftY)) {
        return;
    }
    // The paint is copied, but its image is a raw pointer, so the image must live until the draw
    // is flushed.
    draw.paint = paint;
    draw.rect = rect;
    draw.rule = coverage;
    draw.clipped = !clip.empty();
    if (gradient) {
        // Each ramp is 1024 bytes, so row 2 starts at byte 2048.
        std::copy(paint.ramp.begin(), paint.ramp.end(),
                  m_scratchRamps.begin() + static_cast<size_t>(m_rampRows) * paint.ramp.size());
    }
    draw.rampRow = gradient ? m_rampRows++ : 0;
    m_pending.push_back(draw);
}

void GLFrame::drawTextured(const std::vector<float>& vertices, const std::vector<uint16_t>& indices,
                           const DeviceBounds& deviceBounds, const PaintSource& paint, const ClipStack& clip) {
    DeviceBounds bounds = deviceBounds.intersect(viewport());
    if (indices.empty() || bounds.empty()) {
        return;
    }
    applyClip(clip);
    if (!clip.empty()) {
        bounds = bounds.intersect(m_clipBounds);
    }
    const PixelRect rect = pixelRect(bounds);
    if (bounds.empty() || rect.empty()) {
        return;
    }
    // Earlier draws must reach the frame first, both to keep the painting order and so that a
    // copied frame includes them. The flush also changes program and vertex data, so it precedes
    // the setup below.
    flush();
    const GLFunctions& gl = glFunctions();
    const BlendPath blend = prepareBlend(paint.blendMode, rect);
    // No winding mask is asked for, as these triangles have none; only the clip's coverage can
    // soften them.
    if (!useProgram(paint, blend, clip.empty() ? 0 : kCoverageClip)) {
        return;
    }
    // Outside the clip's bounds its texture holds nothing of this clip.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    upload(vertices.data(), vertices.size());
    // The vertex array bound by begin() holds the index buffer, and the null pointer in the draw
    // call means its first byte.
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                  indices.data(), GL_STREAM_DRAW);
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
    gl.Disable(GL_SCISSOR_TEST);
}

} // namespace rive::gl
