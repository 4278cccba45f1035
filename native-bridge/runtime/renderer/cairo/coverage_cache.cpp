/*
 * Keeps one slot per distinct draw and decides, by counting frames, when that draw is worth a
 * mask. find and keep both mark a slot as used in the current frame; endFrame drops the slots that
 * were not and moves on to the next frame, so a slot older than the current frame has been used in
 * each counted frame since it was made. m_mutex guards the map and the byte count, while a slot's
 * own mutex covers the making of its mask, so a slow build holds up only threads that want the
 * same mask.
 */
#include "renderer/cairo/coverage_cache.hpp"

#include <cairo.h>

#include <cstring>

namespace rive {

bool ClipRecord::operator==(const ClipRecord& other) const {
    return geometry == other.geometry && std::memcmp(matrix, other.matrix, sizeof(matrix)) == 0 &&
           rule == other.rule;
}

namespace {

// A null list and an empty one both mean no clips and compare equal. Testing the pointers first
// spares the walk when two keys share one list.
bool sameClips(const ClipList& a, const ClipList& b) {
    if (a == b) {
        return true;
    }
    const bool aEmpty = a == nullptr || a->empty();
    const bool bEmpty = b == nullptr || b->empty();
    if (aEmpty || bEmpty) {
        return aEmpty && bEmpty;
    }
    return *a == *b;
}

} // namespace

bool CoverageKey::operator==(const CoverageKey& other) const {
    return geometry == other.geometry && std::memcmp(matrix, other.matrix, sizeof(matrix)) == 0 &&
           thickness == other.thickness && rule == other.rule && style == other.style && join == other.join &&
           cap == other.cap && sameClips(clips, other.clips);
}

// Thickness, rule, style, join and cap are left out: draws that differ only there share a hash,
// and operator== tells them apart. A null and an empty clip list have to hash alike because they
// compare equal; neither adds anything.
size_t CoverageKeyHash::operator()(const CoverageKey& key) const {
    uint64_t h = key.geometry * 0x9E3779B97F4A7C15ull;
    for (double value : key.matrix) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        h = (h ^ bits) * 0x100000001B3ull;
    }
    if (key.clips != nullptr) {
        for (const ClipRecord& clip : *key.clips) {
            h = (h ^ clip.geometry) * 0x100000001B3ull;
        }
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

std::shared_ptr<const CoverageMask> CoverageCache::find(const CoverageKey& key,
                                                        const std::function<PixelBox()>& makeBox,
                                                        const std::function<CairoSurface(const PixelBox&)>& build) {
    std::shared_ptr<Slot> slot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_used = true;
        auto [it, inserted] = m_slots.try_emplace(key);
        if (inserted) {
            it->second = std::make_shared<Slot>();
            it->second->firstFrame = m_frame;
        }
        slot = it->second;
        slot->lastFrame = m_frame;
        // First drawn in this frame: it may be animated, so no mask yet.
        if (slot->firstFrame == m_frame) {
            return nullptr;
        }
    }
    std::lock_guard<std::mutex> building(slot->building);
    if (slot->tried) {
        return slot->mask;
    }
    // Set before the work, so an empty box, a full budget or a failed build is not tried again
    // while the slot lives.
    slot->tried = true;
    const PixelBox box = makeBox();
    if (box.width <= 0 || box.height <= 0) {
        return nullptr;
    }
    const size_t size = static_cast<size_t>(cairo_format_stride_for_width(CAIRO_FORMAT_A8, box.width)) *
                        static_cast<size_t>(box.height);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The bytes are reserved before building, so threads making different masks at once cannot
        // pass the budget together. A box 101 wide and 10 high counts as 104 * 10 = 1040 bytes,
        // since A8 rows are padded to a multiple of four.
        if (m_bytes + size > kByteBudget) {
            return nullptr;
        }
        m_bytes += size;
        slot->bytes = size;
    }
    CairoSurface surface = build(box);
    if (surface == nullptr) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bytes -= slot->bytes;
        slot->bytes = 0;
        return nullptr;
    }
    slot->mask = std::make_shared<const CoverageMask>(CoverageMask{std::move(surface), box});
    return slot->mask;
}

void CoverageCache::keep(const CoverageKey& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_used = true;
    auto [it, inserted] = m_slots.try_emplace(key);
    if (inserted) {
        it->second = std::make_shared<Slot>();
        it->second->firstFrame = m_frame;
    }
    it->second->lastFrame = m_frame;
}

void CoverageCache::endFrame() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_used) {
        return;
    }
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if (it->second->lastFrame != m_frame) {
            m_bytes -= it->second->bytes;
            it = m_slots.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
    m_used = false;
}

size_t CoverageCache::bytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

size_t CoverageCache::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t masks = 0;
    for (const auto& entry : m_slots) {
        masks += entry.second->mask != nullptr ? 1 : 0;
    }
    return masks;
}

} // namespace rive
