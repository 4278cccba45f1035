#pragma once

#include "renderer/cairo/mesh_raster.hpp"
#include "renderer/cg/cf_ref.hpp"
#include "renderer/cg/image_source_decoder.hpp"
#include "rive/factory.hpp"

#include <CoreGraphics/CoreGraphics.h>

#include <mutex>
#include <vector>

namespace rive {

// A decoded image of the CoreGraphics renderer: a CGImage over premultiplied
// words (which its data provider owns, so they live as long as any holder
// of the image), drawn by CoreGraphics, and the same words read by the mesh
// rasteriser, with copies at half, quarter, ... size made on demand for
// strong shrinking, as the Cairo renderer samples meshes.
class CGRenderImage : public RenderImage {
public:
    // Null when CoreGraphics cannot make the image.
    static rcp<RenderImage> make(PremultipliedImage decoded);

    CGImageRef image() const { return m_image.get(); }

    // The pixels to sample when one image pixel covers scale device pixels:
    // the smallest halved copy still at least as large as the drawing.
    ArgbPixels pixelsForScale(float scale) const;

private:
    CGRenderImage(CFRef<CGImageRef> image, uint32_t* words, int width, int height);

    CFRef<CGImageRef> m_image;
    uint32_t* m_words;
    mutable std::vector<PremultipliedImage> m_levels;
    mutable std::mutex m_levelsLock;
};

} // namespace rive
