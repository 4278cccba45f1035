#pragma once

// The objects behind the stand-in's references, shared by its sources.

#include <CoreGraphics/CoreGraphics.h>

#include <cairo.h>

#include <memory>
#include <vector>

// The common base of every object a CFTypeRef points to: counted references,
// freed at the last CFRelease. Counts live objects for the tests.
struct StandInObject {
    StandInObject();
    virtual ~StandInObject();
    StandInObject(const StandInObject&) = delete;
    StandInObject& operator=(const StandInObject&) = delete;
    int references = 1;
};

struct __CFData : StandInObject {
    std::vector<UInt8> bytes;
};

struct CGColorSpace : StandInObject {};

struct CGPath : StandInObject {
    enum class Kind { move, line, curve, close };
    struct Element {
        Kind kind;
        CGPoint points[3];
    };
    std::vector<Element> elements;
};

struct CGGradient : StandInObject {
    std::vector<CGFloat> components; // four per colour
    std::vector<CGFloat> locations;
};

struct CGDataProvider : StandInObject {
    void* info = nullptr;
    const void* data = nullptr;
    size_t size = 0;
    CGDataProviderReleaseDataCallback releaseData = nullptr;
    ~CGDataProvider() override;
};

// Only the one pixel layout: premultiplied ARGB words (Cairo's ARGB32).
struct CGImage : StandInObject {
    size_t width = 0;
    size_t height = 0;
    size_t bytesPerRow = 0;
    CGDataProviderRef provider = nullptr;
    ~CGImage() override;
};

// Cairo's state holds the transform, clip and line style; the rest of
// CoreGraphics' graphics state is kept beside it, saved and restored with it.
struct GraphicsState {
    CGFloat fill[4] = {0.0, 0.0, 0.0, 1.0};
    CGFloat stroke[4] = {0.0, 0.0, 0.0, 1.0};
    CGFloat alpha = 1.0;
    CGBlendMode blendMode = kCGBlendModeNormal;
    CGInterpolationQuality interpolation = kCGInterpolationDefault;
    // A transform that cannot be inverted: Cairo refuses it, and nothing
    // drawn under it covers any area.
    bool singular = false;
    // Clips to a stroke's outline, which Cairo cannot clip to: its coverage
    // in device pixels, through which everything is drawn.
    std::shared_ptr<cairo_surface_t> mask;
};

struct CGContext : StandInObject {
    CGColorSpaceRef space = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::vector<GraphicsState> states{GraphicsState{}};
    // The current path was replaced by its stroke's outline.
    bool strokedPath = false;
    ~CGContext() override;
};

// The object a reference points to.
inline StandInObject* objectOf(CFTypeRef object) {
    return const_cast<StandInObject*>(static_cast<const StandInObject*>(object));
}

// One more reference to an object, as the platform's objects take on those
// they keep.
template <typename T> T retained(T object) {
    ++objectOf(object)->references;
    return object;
}
