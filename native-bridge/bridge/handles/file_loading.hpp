#pragma once

#include "handles/render_asset_loader.hpp"
#include "handles/rive_file_handle.hpp"
#include "render/rive_context.hpp"
#include "common/result.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Making and freeing file handles. A path is nothing when the host passed
// none; a load of no path, or with no context, gives no handle and no
// failure. A file that cannot be opened fails as not found (with its path),
// one that does not import as a runtime failure.

namespace kelvara::bridge {

using FileHandleResult = Result<std::unique_ptr<RiveFileHandle>>;

FileHandleResult loadFile(RiveContext* context, const std::optional<std::string>& path);
FileHandleResult loadFileWithAssets(RiveContext* context, const std::optional<std::string>& path,
                                    AssetBytesByKey assetBytes);
FileHandleResult loadFileForInspector(const std::optional<std::string>& path);
void destroyFile(RiveFileHandle* handle);

// The names of the default artboard's animations (nothing for an empty
// slot); empty when the file cannot be read or has no default artboard.
std::vector<std::optional<std::string>> getAnimationNames(const std::optional<std::string>& path);

} // namespace kelvara::bridge
