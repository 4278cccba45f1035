#pragma once

#include "rive/factory.hpp"
#include "rive/math/aabb.hpp"
#include "rive/math/mat2d.hpp"
#include "rive/math/raw_path.hpp"
#include "rive/refcnt.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace rive {

using ColorInt = uint32_t; // unpremultiplied ARGB

enum class FillRule : uint8_t { nonZero = 0, evenOdd = 1, clockwise = 2 };
enum class RenderPaintStyle : uint8_t { stroke, fill };
enum class StrokeCap : uint8_t { butt = 0, round = 1, square = 2 };
enum class StrokeJoin : uint8_t { miter = 0, round = 1, bevel = 2 };

// Skia's numbering, as stored in files.
enum class BlendMode : uint8_t {
    srcOver = 3,
    screen = 14,
    overlay = 15,
    darken = 16,
    lighten = 17,
    colorDodge = 18,
    colorBurn = 19,
    hardLight = 20,
    softLight = 21,
    difference = 22,
    exclusion = 23,
    multiply = 24,
    hue = 25,
    saturation = 26,
    color = 27,
    luminosity = 28,
};

enum class ImageFilter : uint8_t { bilinear, nearest };
enum class ImageWrap : uint8_t { clamp, repeat, mirror };
struct ImageSampler {
    ImageWrap wrapX = ImageWrap::clamp;
    ImageWrap wrapY = ImageWrap::clamp;
    ImageFilter filter = ImageFilter::bilinear;
};

// A gradient: linear from start to end, or radial around start with the
// distance to end as radius. Stops are sorted by position.
class RenderShader : public RefCnt<RenderShader> {
public:
    enum class Kind : uint8_t { linear, radial };
    RenderShader(Kind kind, Vec2D start, Vec2D end, const ColorInt* colors, const float* stops, size_t count)
        : m_kind(kind), m_start(start), m_end(end), m_colors(colors, colors + count), m_stops(stops, stops + count) {}
    virtual ~RenderShader() = default;

    Kind kind() const { return m_kind; }
    Vec2D start() const { return m_start; }
    Vec2D end() const { return m_end; }
    const std::vector<ColorInt>& colors() const { return m_colors; }
    const std::vector<float>& stops() const { return m_stops; }

private:
    Kind m_kind;
    Vec2D m_start;
    Vec2D m_end;
    std::vector<ColorInt> m_colors;
    std::vector<float> m_stops;
};

// Geometry handed to a renderer. Backends may derive to cache their form.
class RenderPath : public RefCnt<RenderPath> {
public:
    RenderPath() = default;
    RenderPath(RawPath path, FillRule rule) : m_path(std::move(path)), m_fillRule(rule) {}
    virtual ~RenderPath() = default;

    const RawPath& rawPath() const { return m_path; }
    FillRule fillRule() const { return m_fillRule; }
    void fillRule(FillRule rule) { m_fillRule = rule; }
    void rewind() {
        m_path.rewind();
        m_geometryId = nextGeometryId();
    }
    void addRawPath(const RawPath& path) {
        m_path.addPath(path, Mat2D());
        m_geometryId = nextGeometryId();
    }
    void setRawPath(RawPath path) {
        m_path = std::move(path);
        m_geometryId = nextGeometryId();
    }
    // Takes path's geometry and leaves it the old one, whose room a caller
    // refilling paths every frame can use again.
    void swapRawPath(RawPath& path) {
        std::swap(m_path, path);
        m_geometryId = nextGeometryId();
    }
    // Names the geometry: unique among all paths, new with every change and
    // kept by copies, so that backends can tell geometry they have drawn
    // before from new geometry.
    uint64_t geometryId() const { return m_geometryId; }
    // A path of the same geometry (and id) and fill rule.
    rcp<RenderPath> copy() const;

private:
    static uint64_t nextGeometryId();

    RawPath m_path;
    FillRule m_fillRule = FillRule::nonZero;
    uint64_t m_geometryId = nextGeometryId();
};

// How a path is painted.
class RenderPaint : public RefCnt<RenderPaint> {
public:
    virtual ~RenderPaint() = default;

    void style(RenderPaintStyle value) { m_style = value; }
    void color(ColorInt value) { m_color = value; }
    void thickness(float value) { m_thickness = value; }
    void join(StrokeJoin value) { m_join = value; }
    void cap(StrokeCap value) { m_cap = value; }
    void blendMode(BlendMode value) { m_blendMode = value; }
    void shader(rcp<RenderShader> value) { m_shader = std::move(value); }
    void feather(float value) { m_feather = value; }

    RenderPaintStyle style() const { return m_style; }
    ColorInt color() const { return m_color; }
    float thickness() const { return m_thickness; }
    StrokeJoin join() const { return m_join; }
    StrokeCap cap() const { return m_cap; }
    BlendMode blendMode() const { return m_blendMode; }
    RenderShader* shader() const { return m_shader.get(); }
    float feather() const { return m_feather; }

private:
    RenderPaintStyle m_style = RenderPaintStyle::fill;
    ColorInt m_color = 0xFF000000;
    float m_thickness = 1.0f;
    StrokeJoin m_join = StrokeJoin::miter;
    StrokeCap m_cap = StrokeCap::butt;
    BlendMode m_blendMode = BlendMode::srcOver;
    rcp<RenderShader> m_shader;
    float m_feather = 0.0f;
};

// What drawing code talks to: a current transform, clip and opacity with a
// save/restore stack, and a few drawing calls.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    // current = current · matrix.
    virtual void transform(const Mat2D& matrix) = 0;
    virtual void clipPath(RenderPath* path) = 0;
    virtual void drawPath(RenderPath* path, RenderPaint* paint) = 0;
    virtual void drawImage(const RenderImage* image, ImageSampler sampler, BlendMode blendMode, float opacity) = 0;
    // Triangles (three indices each) of positions textured at uvs ((0, 0)
    // top-left, (1, 1) bottom-right of the image).
    virtual void drawImageMesh(const RenderImage* image, ImageSampler sampler, const Vec2D* positions,
                               const Vec2D* uvs, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                               BlendMode blendMode, float opacity) = 0;
    virtual void modulateOpacity(float opacity) = 0;

    void translate(float x, float y) { transform(Mat2D::fromTranslate(x, y)); }
    void scale(float sx, float sy) { transform(Mat2D::fromScale(sx, sy)); }
    void rotate(float radians) { transform(Mat2D::fromRotation(radians)); }
};

enum class Fit : uint8_t { fill, contain, cover, fitWidth, fitHeight, none, scaleDown, layout };

// Alignment point, each coordinate in -1 (left/top) ... 1 (right/bottom).
class Alignment {
public:
    constexpr Alignment(float ax, float ay) : m_x(ax), m_y(ay) {}
    float x() const { return m_x; }
    float y() const { return m_y; }

    static const Alignment topLeft, topCenter, topRight, centerLeft, center, centerRight, bottomLeft,
        bottomCenter, bottomRight;

private:
    float m_x;
    float m_y;
};

// Matrix placing content in frame so the alignment points of both coincide.
Mat2D computeAlignment(Fit fit, Alignment alignment, const AABB& frame, const AABB& content,
                       float scaleFactor = 1.0f);

} // namespace rive
