// CoreGraphics' colour spaces, paths, gradients, data providers and images.
#include "core_graphics_stand_in_control.hpp"
#include "stand_in_objects.hpp"

#include <atomic>

namespace {

std::atomic<bool> colorSpaceFails{false};

// Lets the typed release functions accept null, on which CFRelease itself aborts.
void releaseIfSet(CFTypeRef object) {
    if (object != nullptr)
        CFRelease(object);
}

CGPoint mapped(const CGAffineTransform* m, CGFloat x, CGFloat y) {
    if (m == nullptr)
        return CGPointMake(x, y);
    // With a = 2, d = 3, b = c = 0, tx = 5 and ty = 7, the point (10, 10) becomes (25, 37).
    return CGPointMake(m->a * x + m->c * y + m->tx, m->b * x + m->d * y + m->ty);
}

} // namespace

// Runs when the last reference goes, which may be an image's and not the creator's. Without a
// callback the memory stays with whoever supplied it.
CGDataProvider::~CGDataProvider() {
    if (releaseData != nullptr)
        releaseData(info, data, size);
}

// The provider's pixels therefore last at least as long as the image.
CGImage::~CGImage() { releaseIfSet(provider); }

CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void) { return colorSpaceFails ? nullptr : new CGColorSpace(); }

void CGColorSpaceRelease(CGColorSpaceRef space) { releaseIfSet(space); }

CGMutablePathRef CGPathCreateMutable(void) { return new CGPath(); }

void CGPathMoveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    // Points are stored already transformed, so the caller's matrix is not needed after the call.
    path->elements.push_back({CGPath::Kind::move, {mapped(m, x, y)}});
}

void CGPathAddLineToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat x, CGFloat y) {
    path->elements.push_back({CGPath::Kind::line, {mapped(m, x, y)}});
}

void CGPathAddCurveToPoint(CGMutablePathRef path, const CGAffineTransform* m, CGFloat cp1x, CGFloat cp1y,
                           CGFloat cp2x, CGFloat cp2y, CGFloat x, CGFloat y) {
    // The order matters: CGContextAddPath reads the first two points as controls and the third as
    // the end.
    path->elements.push_back({CGPath::Kind::curve, {mapped(m, cp1x, cp1y), mapped(m, cp2x, cp2y), mapped(m, x, y)}});
}

void CGPathCloseSubpath(CGMutablePathRef path) { path->elements.push_back({CGPath::Kind::close, {}}); }

void CGPathRelease(CGPathRef path) { releaseIfSet(path); }

CGGradientRef CGGradientCreateWithColorComponents(CGColorSpaceRef space, const CGFloat* components,
                                                  const CGFloat* locations, size_t count) {
    // The colour space is only checked for null; the gradient keeps no reference to it.
    if (space == nullptr || components == nullptr || count == 0)
        return nullptr;
    auto* gradient = new CGGradient();
    // Four components are read for each colour, so three colours need an array of 12 values. They
    // are copied, and the caller's array may go afterwards.
    gradient->components.assign(components, components + count * 4);
    for (size_t i = 0; i < count; ++i) {
        // Without locations the colours are spread evenly.
        const CGFloat even = count > 1 ? static_cast<CGFloat>(i) / static_cast<CGFloat>(count - 1) : 0.0;
        // Three colours without locations land at 0, 0.5 and 1. A single one lands at 0, which
        // also avoids a division by zero.
        gradient->locations.push_back(locations != nullptr ? locations[i] : even);
    }
    return gradient;
}

void CGGradientRelease(CGGradientRef gradient) { releaseIfSet(gradient); }

// Only the pointer is stored, so the data must stay valid until the provider is destroyed and
// calls releaseData.
CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback releaseData) {
    auto* provider = new CGDataProvider();
    provider->info = info;
    provider->data = data;
    provider->size = size;
    provider->releaseData = releaseData;
    return provider;
}

void CGDataProviderRelease(CGDataProviderRef provider) { releaseIfSet(provider); }

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat* decode, bool, CGColorRenderingIntent) {
    const CGBitmapInfo layout = static_cast<CGBitmapInfo>(kCGImageAlphaPremultipliedFirst) |
                                static_cast<CGBitmapInfo>(kCGBitmapByteOrder32Little);
    // The layout is the one CGContextDrawImage hands to Cairo unconverted. The provider must cover
    // every row in full: two rows of 40 bytes need at least 80. A decode array is refused, while
    // the last two arguments are ignored.
    if (width == 0 || height == 0 || width > 32767 || height > 32767 || bitsPerComponent != 8 ||
        bitsPerPixel != 32 || bitmapInfo != layout || bytesPerRow < width * 4 || bytesPerRow % 4 != 0 ||
        space == nullptr || provider == nullptr || decode != nullptr || provider->size < bytesPerRow * height)
        return nullptr;
    auto* image = new CGImage();
    image->width = width;
    image->height = height;
    image->bytesPerRow = bytesPerRow;
    // The image takes its own reference, so the caller still has to release the provider.
    image->provider = retained(provider);
    return image;
}

void CGImageRelease(CGImageRef image) { releaseIfSet(image); }

// A null image reports zero width here, as it does zero height below.
size_t CGImageGetWidth(CGImageRef image) { return image != nullptr ? image->width : 0; }

size_t CGImageGetHeight(CGImageRef image) { return image != nullptr ? image->height : 0; }

namespace core_graphics_stand_in {

void failColorSpaceCreation(bool fail) { colorSpaceFails = fail; }

} // namespace core_graphics_stand_in
