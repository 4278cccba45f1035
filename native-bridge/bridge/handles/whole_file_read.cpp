/*
 * Wraps the core library's reader, turning its ok check into an optional and moving the bytes out
 * without a copy.
 */
#include "handles/whole_file_read.hpp"

#include "rive_preview/core/whole_file_read.hpp"

#include <utility>

namespace kelvara::bridge {

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
    quorlin::rive_preview::WholeFile file = quorlin::rive_preview::readWholeFile(path);
    if (!file.ok())
        return std::nullopt;
    return std::move(file.bytes);
}

} // namespace kelvara::bridge
