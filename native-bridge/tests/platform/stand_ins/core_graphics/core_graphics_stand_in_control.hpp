#pragma once

#include <CoreGraphics/CoreGraphics.h>

#include <cairo.h>

// What tests may ask of, or do to, the CoreGraphics stand-in.
namespace core_graphics_stand_in {

// Objects made and not yet freed (colour spaces and contexts).
int liveObjects();

// While set, the matching creation call fails (returns null).
void failColorSpaceCreation(bool fail);
void failBitmapCreation(bool fail);

// The Cairo context a bitmap context draws with; its matrix is CoreGraphics'
// current transform.
cairo_t* cairoOf(CGContextRef context);

} // namespace core_graphics_stand_in
