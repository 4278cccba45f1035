#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorlin::rive_preview {

enum class DiagnosticSeverity : std::uint32_t {
    info = 0,
    warning = 1,
    error = 2,
};

// "info", "warning" or "error"; any other value is written as "info".
const char* toString(DiagnosticSeverity severity);

struct Diagnostic {
    DiagnosticSeverity severity = DiagnosticSeverity::info;
    std::string code;
    std::string message;
};

// Ordered list of what went wrong or was noticed during one call chain.
class Diagnostics {
public:
    void info(std::string code, std::string message);
    void warning(std::string code, std::string message);
    void error(std::string code, std::string message);

    bool ok() const { return !hasErrors(); }
    bool hasErrors() const;
    std::uint64_t count(DiagnosticSeverity severity) const;
    void merge(const Diagnostics& other);
    const std::vector<Diagnostic>& entries() const { return m_entries; }

private:
    void add(DiagnosticSeverity severity, std::string code, std::string message);

    std::vector<Diagnostic> m_entries;
};

} // namespace quorlin::rive_preview
