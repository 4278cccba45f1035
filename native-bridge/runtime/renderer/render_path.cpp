#include "rive/renderer.hpp"

#include <atomic>

namespace rive {

uint64_t RenderPath::nextGeometryId() {
    // Paths are built on several threads (files loaded side by side).
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

rcp<RenderPath> RenderPath::copy() const {
    auto path = make_rcp<RenderPath>(m_path, m_fillRule);
    path->m_geometryId = m_geometryId;
    return path;
}

} // namespace rive
