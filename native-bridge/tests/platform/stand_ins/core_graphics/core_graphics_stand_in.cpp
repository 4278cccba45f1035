/*
 * Draws CoreGraphics bitmap calls with Cairo, straight into pixel memory the caller supplies.
 * Colour spaces and contexts are reference counted: creation hands out one reference, a context
 * takes another on its colour space, and the release that brings the count to zero deletes the
 * object. A fill colour is kept on the context and handed to Cairo at each rectangle fill, under a
 * matrix that turns y upwards. The live object count and the two failure switches are
 * process-wide, so a switch stays set until it is cleared.
 */
#include "core_graphics_stand_in_control.hpp"

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

std::atomic<int> liveCount{0};
std::atomic<bool> colorSpaceFails{false};
std::atomic<bool> bitmapFails{false};

} // namespace

// The common base of every stand-in object, as CFTypeRef points to.
struct StandInObject {
    StandInObject() { ++liveCount; }
    virtual ~StandInObject() { --liveCount; }
    StandInObject(const StandInObject&) = delete;
    StandInObject& operator=(const StandInObject&) = delete;
    int references = 1;
};

struct CGColorSpace : StandInObject {};

struct CGContext : StandInObject {
    // A counted reference, so the caller may release its own colour space while the context lives.
    CGColorSpaceRef space = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double fill[4] = {0.0, 0.0, 0.0, 1.0};
    ~CGContext() override {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        CGColorSpaceRelease(space);
    }
};

namespace {

StandInObject* objectOf(CFTypeRef object) {
    return const_cast<StandInObject*>(static_cast<const StandInObject*>(object));
}

// CoreGraphics keeps 8 bits per channel, rounded to nearest.
double eightBit(CGFloat value) {
    // Values outside 0 to 1 are clamped before rounding. For example 0.5 gives 127.5, which rounds
    // away from zero to 128 and is kept as 128/255, about 0.502.
    const double clamped = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    return std::lround(clamped * 255.0) / 255.0;
}

} // namespace

void CFRelease(CFTypeRef object) {
    // As in CoreFoundation, releasing null is a fault.
    if (object == nullptr)
        std::abort();
    StandInObject* standIn = objectOf(object);
    if (--standIn->references == 0)
        delete standIn;
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() {
    return colorSpaceFails ? nullptr : new CGColorSpace();
}

void CGColorSpaceRelease(CGColorSpaceRef space) {
    if (space != nullptr)
        CFRelease(space);
}

CGContextRef CGBitmapContextCreate(void* data, std::size_t width, std::size_t height, std::size_t bitsPerComponent,
                                   std::size_t bytesPerRow, CGColorSpaceRef space, std::uint32_t bitmapInfo) {
    // The pixel memory is used in place, so its layout must already be Cairo's ARGB32. A width of
    // 100 needs rows of at least 400 bytes, and 402 is refused because rows must hold whole 4-byte
    // pixels.
    if (bitmapFails || data == nullptr || space == nullptr || width == 0 || height == 0 || bitsPerComponent != 8 ||
        bitmapInfo != (kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little) || bytesPerRow < width * 4 ||
        bytesPerRow % 4 != 0 || width > 32767 || height > 32767)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(data),
                                                                   CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                                   static_cast<int>(height),
                                                                   static_cast<int>(bytesPerRow));
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto* context = new CGContext();
    context->surface = surface;
    context->cr = cairo_create(surface);
    ++space->references;
    context->space = space;
    // User space starts at the bottom left with y up.
    cairo_matrix_t flip;
    // This maps y to height - y: with a height of 100, user y 10 lands on device y 90.
    cairo_matrix_init(&flip, 1.0, 0.0, 0.0, -1.0, 0.0, static_cast<double>(height));
    cairo_set_matrix(context->cr, &flip);
    return context;
}

void CGContextSetRGBFillColor(CGContextRef context, CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    context->fill[0] = eightBit(red);
    context->fill[1] = eightBit(green);
    context->fill[2] = eightBit(blue);
    context->fill[3] = eightBit(alpha);
}

void CGContextFillRect(CGContextRef context, CGRect rect) {
    cairo_t* cr = context->cr;
    cairo_save(cr);
    cairo_set_source_rgba(cr, context->fill[0], context->fill[1], context->fill[2], context->fill[3]);
    // The path is not part of what cairo_save keeps, so anything left over must be dropped or it
    // would be filled too.
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CGContextFlush(CGContextRef context) {
    cairo_surface_flush(context->surface);
}

namespace core_graphics_stand_in {

int liveObjects() {
    return liveCount;
}

void failColorSpaceCreation(bool fail) {
    colorSpaceFails = fail;
}

void failBitmapCreation(bool fail) {
    bitmapFails = fail;
}

// The pointer is borrowed; the context destroys it when its last reference goes.
cairo_t* cairoOf(CGContextRef context) {
    return context->cr;
}

} // namespace core_graphics_stand_in
