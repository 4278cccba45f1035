#pragma once

// What tests may ask of, or do to, the CoreFoundation, CoreGraphics and
// ImageIO stand-ins.
namespace core_graphics_stand_in {

// Objects made and not yet freed (all kinds).
int liveObjects();

// While set, the matching creation call fails (returns null).
void failColorSpaceCreation(bool fail);
void failBitmapCreation(bool fail);

// Images made by the ImageIO stand-in's image sources so far.
int imagesFromImageSources();
void countImageFromImageSource();

} // namespace core_graphics_stand_in
