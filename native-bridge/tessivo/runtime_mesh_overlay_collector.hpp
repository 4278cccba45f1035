#pragma once

#include <string>

namespace rive {
class ArtboardInstance;
} // namespace rive

namespace quorlin::tessivo {

// The deformable geometry of the live artboard in the coordinates of a
// viewWidth x viewHeight view (fitted as frames are rendered: contain,
// centred): meshes with their vertices and weights, the tendons of every
// skin, and a four-corner plane for each image that no mesh deforms. Reads
// the current pose (after one component update, no time advanced) and
// returns the "quorlin.mesh-overlay.v1" JSON text. artboardIndex is only
// written into the text; a null artboard gives the two-key unavailable
// document. A view size of 0 or less takes the content's own size.
std::string buildRuntimeMeshOverlayJson(rive::ArtboardInstance* artboard, int artboardIndex, int viewWidth,
                                        int viewHeight);

} // namespace quorlin::tessivo
