#include "rive_preview/model/json_writer.hpp"

#include "rive_preview/core/modified_utf8.hpp"

#include <sstream>

namespace quorlin::rive_preview {

// Named escapes for tab, newline, carriage return, quote and backslash; every
// other control character (U+0000 included) as \u00XX, so the text is always
// valid JSON. Other text passes as valid modified UTF-8: a byte that is no
// part of a well-formed character becomes U+FFFD, so the JVM reads the
// string whole.
std::string escapeJson(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    const std::string valid = toModifiedUtf8(text);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (byte == 0xC0) {
                    // The only C0 left is modified UTF-8's U+0000 (C0 80).
                    out += "\\u0000";
                    ++i;
                } else if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
                break;
        }
    }
    return out;
}

namespace {


void writeString(std::ostringstream& out, const std::string& text) {
    out << '"' << escapeJson(text) << '"';
}

void writeMember(std::ostringstream& out, const char* key, const std::string& value) {
    out << '"' << key << "\":";
    writeString(out, value);
}

void writeStringArray(std::ostringstream& out, const std::vector<std::string>& values) {
    out << '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            out << ',';
        }
        writeString(out, values[i]);
    }
    out << ']';
}

void writeEntries(std::ostringstream& out, const Diagnostics& diagnostics) {
    out << '[';
    bool first = true;
    for (const Diagnostic& entry : diagnostics.entries()) {
        if (!first) {
            out << ',';
        }
        first = false;
        out << '{';
        writeMember(out, "severity", toString(entry.severity));
        out << ',';
        writeMember(out, "code", entry.code);
        out << ',';
        writeMember(out, "message", entry.message);
        out << '}';
    }
    out << ']';
}

void writeCapability(std::ostringstream& out, const CapabilityResult& capability) {
    out << '{';
    writeMember(out, "name", capability.name);
    // Enumeration texts are fixed identifiers that need no escaping.
    out << ",\"status\":\"" << toString(capability.status) << '"';
    out << ",\"evidenceLevel\":\"" << toString(capability.evidenceLevel) << '"';
    out << ",\"fallback\":\"" << toString(capability.fallback) << '"';
    out << ",\"dependencies\":";
    writeStringArray(out, capability.dependencies);
    out << ",\"reasons\":";
    writeStringArray(out, capability.reasons);
    out << '}';
}

} // namespace

std::string JsonWriter::diagnosticsToJson(const Diagnostics& diagnostics) {
    std::ostringstream out;
    out << "{\"ok\":" << (diagnostics.ok() ? "true" : "false") << ",\"diagnostics\":";
    writeEntries(out, diagnostics);
    out << '}';
    return out.str();
}

std::string JsonWriter::previewResultToJson(const PreviewResult& result) {
    std::ostringstream out;
    out << "{\"ok\":" << (result.ok ? "true" : "false");
    const std::pair<const char*, const std::string*> strings[] = {
        {"outputPath", &result.outputPath},
        {"rawfilePath", &result.rawfilePath},
        {"reportPath", &result.reportPath},
        {"classificationCode", &result.classificationCode},
        {"classificationStatus", &result.classificationStatus},
        {"classificationReason", &result.classificationReason},
        {"outputSha256", &result.outputSha256},
        {"rawfileSha256", &result.rawfileSha256},
    };
    for (const auto& [key, value] : strings) {
        out << ',';
        writeMember(out, key, *value);
    }
    out << ",\"diagnostics\":";
    writeEntries(out, result.diagnostics);
    out << '}';
    return out.str();
}

std::string JsonWriter::previewPlanToJson(const PreviewPlan& plan) {
    std::ostringstream out;
    out << "{\"allowWrite\":" << (plan.allowWrite ? "true" : "false");
    const std::pair<const char*, const std::string*> strings[] = {
        {"sourcePath", &plan.sourcePath},
        {"templatePath", &plan.templatePath},
        {"outputPath", &plan.outputPath},
        {"rawfilePath", &plan.rawfilePath},
        {"reportPath", &plan.reportPath},
        {"classificationCode", &plan.classificationCode},
        {"classificationStatus", &plan.classificationStatus},
        {"classificationReason", &plan.classificationReason},
        {"expectedTemplateSha256", &plan.expectedTemplateSha256},
    };
    for (const auto& [key, value] : strings) {
        out << ',';
        writeMember(out, key, *value);
    }
    out << ",\"expectedResourceCount\":" << plan.expectedResourceCount;
    out << ",\"writePhases\":";
    writeStringArray(out, plan.writePhases);
    out << ",\"capabilities\":[";
    for (std::size_t i = 0; i < plan.capabilities.size(); ++i) {
        if (i != 0) {
            out << ',';
        }
        writeCapability(out, plan.capabilities[i]);
    }
    out << "]}";
    return out.str();
}

} // namespace quorlin::rive_preview
