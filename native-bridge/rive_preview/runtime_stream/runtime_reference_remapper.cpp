/*
 * Passes the lookup straight to the given IdMap and keeps no state itself.
 */
#include "rive_preview/runtime_stream/runtime_reference_remapper.hpp"

namespace quorlin::rive_preview {

bool RuntimeReferenceRemapper::remapId(const IdMap& idMap, std::uint64_t sourceId, std::uint64_t& outputId) const {
    return idMap.get(sourceId, outputId);
}

} // namespace quorlin::rive_preview
