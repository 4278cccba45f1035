/*
 * Looks up a decoded property; the returned pointer refers into the record's own map.
 */
#include "rive_preview/runtime_stream/runtime_record.hpp"

namespace quorlin::rive_preview {

const RuntimePropertyValue* RuntimeRecord::property(std::uint64_t key) const {
    const auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

} // namespace quorlin::rive_preview
