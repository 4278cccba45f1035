#include "reports/report_text.hpp"

#include "handles/whole_file_read.hpp"

#include "rive_preview/model/json_writer.hpp"

#include <utility>

namespace kelvara::bridge {

void jsonString(std::ostringstream& out, const std::string& text) {
    // Escaped apart and appended once, so the caller's stream flags stay as they are.
    out << '"' << quorlin::rive_preview::escapeJson(text) << '"';
}

std::vector<std::uint8_t> readAllBytes(const std::string& path) {
    // Only regular files: a directory opens but tells a bogus size, and a FIFO blocks.
    auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    return std::move(*bytes);
}

} // namespace kelvara::bridge
