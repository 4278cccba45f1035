// Built without Cairo: there is no CPU renderer, so no CPU frames or images.
#include "rive/renderer/cpu_frame.hpp"

namespace rive {

std::unique_ptr<CpuFrame> CpuFrame::make(int, int) { return nullptr; }

rcp<RenderImage> decodeCpuImage(Span<const uint8_t>) { return nullptr; }

} // namespace rive
