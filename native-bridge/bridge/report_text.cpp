#include "report_text.hpp"

#include "whole_file_read.hpp"

#include <utility>

void jsonString(std::ostringstream& out, const std::string& text) {
    static const char hexDigits[] = "0123456789abcdef";
    // Built apart and appended once, so the caller's stream flags stay as they are.
    std::string body;
    body.reserve(text.size() + 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case 0x09: body += "\\t"; break;
        case 0x0A: body += "\\n"; break;
        case 0x0D: body += "\\r"; break;
        case 0x22: body += "\\\""; break;
        case 0x5C: body += "\\\\"; break;
        default:
            if (byte < 0x20) {
                body += "\\u00";
                body += hexDigits[byte >> 4];
                body += hexDigits[byte & 0x0F];
            } else {
                body += c;
            }
        }
    }
    out << '"' << body << '"';
}

std::vector<std::uint8_t> readAllBytes(const std::string& path) {
    // Only regular files: a directory opens but tells a bogus size, and a FIFO blocks.
    auto bytes = readWholeFile(path);
    if (!bytes)
        return {};
    return std::move(*bytes);
}
