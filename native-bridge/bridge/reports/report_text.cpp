#include "reports/report_text.hpp"

#include "handles/whole_file_read.hpp"

#include <utility>

namespace kelvara::bridge {

std::vector<std::uint8_t> readAllBytes(const std::string& path) {
    // Only regular files: a directory opens but tells a bogus size, and a FIFO blocks.
    auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    return std::move(*bytes);
}

} // namespace kelvara::bridge
