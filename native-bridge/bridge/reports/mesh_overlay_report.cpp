/*
 * Checks a request for the mesh overlay, then hands the handle's live artboard instance to the
 * collector that builds the JSON.
 */
#include "reports/mesh_overlay_report.hpp"

#include "tessivo/runtime_mesh_overlay_collector.hpp"

#include <string>

namespace kelvara::bridge {

Result<std::string> getMeshOverlayJson(const RiveFileHandle* handle, int artboard, int viewWidth, int viewHeight) {
    if (handle == nullptr || handle->file == nullptr) 
        return runtimeFailure("Invalid file handle");
    if (artboard < 0 || static_cast<size_t>(artboard) >= handle->file->artboardCount()) 
        return runtimeFailure("Invalid artboard index");
    // An instance must exist and belong to this index; a valid index alone is not enough.
    if (handle->artboard == nullptr || handle->artboardIndex != artboard) 
        return runtimeFailure("Mesh overlay artboard is not active");
    return quorlin::tessivo::buildRuntimeMeshOverlayJson(handle->artboard.get(), artboard, viewWidth, viewHeight);
}

} // namespace kelvara::bridge
