/*
 * Assembles, compiles and caches the shaders for a two-step way of drawing shapes. The winding
 * program adds up triangle counts in the four channels of a multisampled texture; a paint program
 * then reads those counts back as coverage and scales its premultiplied colour by it. Paint
 * programs share one fragment source, specialised by defines put in front of it for the paint
 * kind, the blend path and the sample count. Each slot is built at most once, on first request,
 * with a GL context current.
 */
#include "renderer/gl/gl_programs.hpp"

#include <string>

namespace rive::gl {

namespace {

// Maps device pixels to clip space: in a view 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
// The attribute locations are fixed here, so vertex data must supply positions at 0 and texture
// coordinates at 1.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
uniform vec2 u_viewSize;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    // Device rows go to framebuffer rows unflipped: row 0 is the top.
    gl_Position = vec4(a_position / u_viewSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill rules as numbered by the frame's Coverage: 0 non-zero, 1 even-odd,
// 2 any triangle.
const char* const kWindingVertexShader = R"(
layout(location = 0) in vec2 a_position;
uniform vec2 u_viewSize;
uniform vec2 u_offsets[4];
uniform vec2 u_windingShift;
flat out int v_offset;
void main() {
    v_offset = gl_InstanceID;
    vec2 position = a_position + u_offsets[gl_InstanceID] + u_windingShift;
    gl_Position = vec4(position / u_viewSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each instance writes one channel and leaves the others 0: a front-facing triangle in instance 2
// gives (0, 0, 1, 0). The results must be added together in a target that keeps negative values,
// so that under rule 0 a front and a back face over the same point cancel out.
const char* const kWindingFragmentShader = R"(
flat in int v_offset;
uniform int u_fillRule;
layout(location = 0) out vec4 fragColor;
void main() {
    // Non-zero needs the signed count; the other rules only count triangles.
    float count = u_fillRule == 0 && !gl_FrontFacing ? -1.0 : 1.0;
    fragColor = vec4(equal(ivec4(0, 1, 2, 3), ivec4(v_offset))) * count;
}
)";

// Colours are premultiplied throughout; only the FRAME_COPY branch divides by alpha, because the
// blend formulas work on plain colours. Gradients are evaluated from gl_FragCoord, so
// u_paintMatrix must start from device pixels. The ramp lookup aims at texel centres: t = 0 reads
// 0.5 / 256 and t = 1 reads 255.5 / 256. With SAMPLES at 4 a pixel has 16 points, so 12 of them
// inside give a coverage of 0.75.
const char* const kFragmentShader = R"(
in vec2 v_uv;
uniform vec4 u_color;
uniform mat3 u_paintMatrix;
uniform float u_opacity;
uniform sampler2D u_image;
uniform sampler2D u_ramp;
uniform sampler2D u_frame;
uniform sampler2DMS u_winding;
uniform sampler2D u_clipMask;
uniform int u_coverage;
uniform int u_fillRule;
uniform vec2 u_windingShift;
uniform float u_rampRow;
uniform int u_blendMode;
#ifdef ADVANCED_BLEND
layout(blend_support_all_equations) out;
#endif
layout(location = 0) out vec4 fragColor;

vec4 rampAt(float t) {
    return texture(u_ramp, vec2((clamp(t, 0.0, 1.0) * 255.0 + 0.5) / 256.0, u_rampRow)) * u_opacity;
}

vec4 paintColor() {
#if defined(PAINT_SOLID)
    return u_color;
#elif defined(PAINT_LINEAR)
    return rampAt((u_paintMatrix * vec3(gl_FragCoord.xy, 1.0)).x);
#elif defined(PAINT_RADIAL)
    return rampAt(length((u_paintMatrix * vec3(gl_FragCoord.xy, 1.0)).xy));
#else
    return texture(u_image, v_uv) * u_opacity;
#endif
}

#ifdef FRAME_COPY
float lum(vec3 c) { return dot(c, vec3(0.3, 0.59, 0.11)); }
vec3 clipColor(vec3 c) {
    float l = lum(c);
    float n = min(min(c.r, c.g), c.b);
    float x = max(max(c.r, c.g), c.b);
    if (n < 0.0) c = l + (c - l) * l / (l - n);
    if (x > 1.0) c = l + (c - l) * (1.0 - l) / (x - l);
    return c;
}
vec3 setLum(vec3 c, float l) { return clipColor(c + (l - lum(c))); }
float sat(vec3 c) { return max(max(c.r, c.g), c.b) - min(min(c.r, c.g), c.b); }
vec3 setSat(vec3 c, float s) {
    float mx = max(max(c.r, c.g), c.b);
    float mn = min(min(c.r, c.g), c.b);
    if (mx <= mn) return vec3(0.0);
    return (c - mn) * s / (mx - mn);
}
float softLightD(float x) { return x <= 0.25 ? ((16.0 * x - 12.0) * x + 4.0) * x : sqrt(x); }
float dodge(float b, float s) {
    if (b <= 0.0) return 0.0;
    if (s >= 1.0) return 1.0;
    return min(1.0, b / (1.0 - s));
}
float burn(float b, float s) {
    if (b >= 1.0) return 1.0;
    if (s <= 0.0) return 0.0;
    return 1.0 - min(1.0, (1.0 - b) / s);
}
float hardLight(float b, float s) { return s <= 0.5 ? b * 2.0 * s : b + (2.0 * s - 1.0) - b * (2.0 * s - 1.0); }
float softLight(float b, float s) {
    return s <= 0.5 ? b - (1.0 - 2.0 * s) * b * (1.0 - b) : b + (2.0 * s - 1.0) * (softLightD(b) - b);
}
// The mixed colour of the blend mode (numbered as stored in files).
vec3 mixColor(vec3 b, vec3 s) {
    switch (u_blendMode) {
        case 14: return b + s - b * s;
        case 15: return vec3(hardLight(s.r, b.r), hardLight(s.g, b.g), hardLight(s.b, b.b));
        case 16: return min(b, s);
        case 17: return max(b, s);
        case 18: return vec3(dodge(b.r, s.r), dodge(b.g, s.g), dodge(b.b, s.b));
        case 19: return vec3(burn(b.r, s.r), burn(b.g, s.g), burn(b.b, s.b));
        case 20: return vec3(hardLight(b.r, s.r), hardLight(b.g, s.g), hardLight(b.b, s.b));
        case 21: return vec3(softLight(b.r, s.r), softLight(b.g, s.g), softLight(b.b, s.b));
        case 22: return abs(b - s);
        case 23: return b + s - 2.0 * b * s;
        case 24: return b * s;
        case 25: return setLum(setSat(s, sat(b)), lum(b));
        case 26: return setLum(setSat(b, sat(s)), lum(b));
        case 27: return setLum(s, lum(b));
        case 28: return setLum(b, lum(s));
    }
    return s;
}
#endif

// The share of the pixel's points inside the shape: every sample holds the
// winding numbers at four sub-pixel offsets, one per channel. The draw's
// windings lie shifted by u_windingShift from the pixels they cover.
float windingCoverage() {
    ivec2 pixel = ivec2(gl_FragCoord.xy + u_windingShift);
    float inside = 0.0;
    for (int s = 0; s < SAMPLES; ++s) {
        vec4 winding = texelFetch(u_winding, pixel, s);
        if (u_fillRule == 1) winding = mod(winding, 2.0);
        inside += dot(vec4(notEqual(winding, vec4(0.0))), vec4(1.0));
    }
    return inside / float(4 * SAMPLES);
}

void main() {
    vec4 src = paintColor();
    // Coverage scales the premultiplied source: blended, that is the blend's
    // result mixed with what lay there by the coverage.
    if ((u_coverage & 1) != 0) src *= windingCoverage();
    if ((u_coverage & 2) != 0) src *= texelFetch(u_clipMask, ivec2(gl_FragCoord.xy), 0).r;
#ifdef FRAME_COPY
    vec4 dst = texelFetch(u_frame, ivec2(gl_FragCoord.xy), 0);
    vec3 cs = src.a > 0.0 ? src.rgb / src.a : vec3(0.0);
    vec3 cb = dst.a > 0.0 ? dst.rgb / dst.a : vec3(0.0);
    vec3 mixed = clamp(mixColor(cb, cs), 0.0, 1.0);
    fragColor = vec4((1.0 - dst.a) * src.rgb + (1.0 - src.a) * dst.rgb + src.a * dst.a * mixed,
                     src.a + dst.a * (1.0 - src.a));
#else
    fragColor = src;
#endif
}
)";

// Returns 0 when the source does not compile, with the shader object already deleted, so the
// caller has only successful shaders to clean up.
GLuint compile(GLenum type, const std::string& source) {
    const GLFunctions& gl = glFunctions();
    GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// The linked program of the two sources, or 0.
GLuint link(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLFunctions& gl = glFunctions();
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        // One stage may have compiled while the other failed; the one that exists would leak
        // without this.
        if (vs != 0) gl.DeleteShader(vs);
        if (fs != 0) gl.DeleteShader(fs);
        return 0;
    }
    GLuint id = gl.CreateProgram();
    gl.AttachShader(id, vs);
    gl.AttachShader(id, fs);
    gl.LinkProgram(id);
    // Shaders still attached are only marked for deletion and go away with the program, so this is
    // right whether or not linking worked.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint linked = 0;
    gl.GetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        gl.DeleteProgram(id);
        return 0;
    }
    return id;
}

// Uniform locations are fixed once a program is linked, so one lookup is enough. A uniform the
// variant does not use comes back as -1, which GL ignores when setting values, so callers can set
// the full list without knowing the variant.
Program locate(GLuint id) {
    const GLFunctions& gl = glFunctions();
    Program program;
    program.id = id;
    program.viewSize = gl.GetUniformLocation(id, "u_viewSize");
    program.color = gl.GetUniformLocation(id, "u_color");
    program.paintMatrix = gl.GetUniformLocation(id, "u_paintMatrix");
    program.opacity = gl.GetUniformLocation(id, "u_opacity");
    program.blendMode = gl.GetUniformLocation(id, "u_blendMode");
    program.coverage = gl.GetUniformLocation(id, "u_coverage");
    program.fillRule = gl.GetUniformLocation(id, "u_fillRule");
    program.offsets = gl.GetUniformLocation(id, "u_offsets");
    program.windingShift = gl.GetUniformLocation(id, "u_windingShift");
    program.rampRow = gl.GetUniformLocation(id, "u_rampRow");
    return program;
}

// GLSL wants the version directive ahead of everything else, so this is joined on before any
// define or shader body.
const char* const kVersion = "#version 330 core\n";

} // namespace

Programs::~Programs() {
    const GLFunctions& gl = glFunctions();
    // Slots that were never asked for or failed to build still have id 0 and are skipped. The
    // context that made the programs, or one sharing with it, has to be current here.
    for (const Program& p : m_programs) {
        if (p.id != 0 && gl.DeleteProgram != nullptr) {
            gl.DeleteProgram(p.id);
        }
    }
}

const Program* Programs::get(PaintKind paint, BlendPath blend) {
    // Three blend paths per paint kind: a radial gradient (2) with advanced blending (1) lands at
    // 2 * 3 + 1 = 7. The last variant, image with frame copy, is 11, just before kWindingIndex at
    // 12. Reordering either enum changes the layout, and kPaintDefines below must keep the order
    // of PaintKind.
    const size_t index = static_cast<size_t>(paint) * 3 + static_cast<size_t>(blend);
    Program& program = m_programs[index];
    if (m_tried[index]) {
        return program.id != 0 ? &program : nullptr;
    }
    // Set before compiling, so that a variant this GL rejects costs one attempt and then returns
    // null straight away.
    m_tried[index] = true;
    std::string header = kVersion;
    if (blend == BlendPath::advanced) {
        // An extension directive has to come before any shader code, hence its place directly
        // after the version.
        header += "#extension GL_KHR_blend_equation_advanced : require\n#define ADVANCED_BLEND\n";
    } else if (blend == BlendPath::frameCopy) {
        header += "#define FRAME_COPY\n";
    }
    static const char* const kPaintDefines[] = {"PAINT_SOLID", "PAINT_LINEAR", "PAINT_RADIAL", "PAINT_IMAGE"};
    header += std::string("#define ") + kPaintDefines[static_cast<size_t>(paint)] + "\n";
    // Compiled in as a constant: it is both the loop limit and the divisor in windingCoverage(),
    // so it must equal the real sample count of the winding texture.
    header += "#define SAMPLES " + std::to_string(m_samples) + "\n";
    const GLuint id = link(std::string(kVersion) + kVertexShader, header + kFragmentShader);
    if (id == 0) {
        return nullptr;
    }
    program = locate(id);
    const GLFunctions& gl = glFunctions();
    // Uniform1i acts on the program in use, so the first call for a variant changes the current
    // program and leaves it bound. Callers should bind what they need after get(), not before.
    gl.UseProgram(id);
    // Sampler units are part of the program's state and are set this once. Textures must therefore
    // be bound to these units: image 0, ramp 1, frame copy 2, winding 3, clip mask 4.
    gl.Uniform1i(gl.GetUniformLocation(id, "u_image"), 0);
    gl.Uniform1i(gl.GetUniformLocation(id, "u_ramp"), 1);
    gl.Uniform1i(gl.GetUniformLocation(id, "u_frame"), 2);
    gl.Uniform1i(gl.GetUniformLocation(id, "u_winding"), 3);
    gl.Uniform1i(gl.GetUniformLocation(id, "u_clipMask"), 4);
    return &program;
}

// This program has no samplers, so building it leaves the current program alone. As with get(),
// the pointer refers to an element of m_programs and stays valid as long as this object lives.
const Program* Programs::winding() {
    Program& program = m_programs[kWindingIndex];
    if (!m_tried[kWindingIndex]) {
        m_tried[kWindingIndex] = true;
        const GLuint id =
            link(std::string(kVersion) + kWindingVertexShader, std::string(kVersion) + kWindingFragmentShader);
        if (id != 0) {
            program = locate(id);
        }
    }
    return program.id != 0 ? &program : nullptr;
}

} // namespace rive::gl
