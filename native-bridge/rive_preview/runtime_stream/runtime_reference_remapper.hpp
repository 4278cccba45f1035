#pragma once

#include "rive_preview/model/id_map.hpp"

#include <cstdint>

namespace quorlin::rive_preview {

class RuntimeReferenceRemapper {
public:
    // The output id mapped to a source id; false (out untouched) when unmapped.
    bool remapId(const IdMap& idMap, std::uint64_t sourceId, std::uint64_t& outputId) const;
};

} // namespace quorlin::rive_preview
