/*
 * Keeps one list of severity, code and message entries in the order they were reported. The three
 * public reporters share one private append, and the error query is a count over that same list,
 * so no separate flag has to be kept in step with it.
 */
#include "rive_preview/core/diagnostics.hpp"

#include <algorithm>

namespace quorlin::rive_preview {

const char* toString(DiagnosticSeverity severity) {
    switch (severity) {
        case DiagnosticSeverity::warning:
            return "warning";
        case DiagnosticSeverity::error:
            return "error";
        case DiagnosticSeverity::info:
        default:
            return "info";
    }
}

void Diagnostics::add(DiagnosticSeverity severity, std::string code, std::string message) {
    m_entries.push_back(Diagnostic{severity, std::move(code), std::move(message)});
}

void Diagnostics::info(std::string code, std::string message) {
    add(DiagnosticSeverity::info, std::move(code), std::move(message));
}

void Diagnostics::warning(std::string code, std::string message) {
    add(DiagnosticSeverity::warning, std::move(code), std::move(message));
}

void Diagnostics::error(std::string code, std::string message) {
    add(DiagnosticSeverity::error, std::move(code), std::move(message));
}

bool Diagnostics::hasErrors() const {
    return count(DiagnosticSeverity::error) != 0;
}

std::uint64_t Diagnostics::count(DiagnosticSeverity severity) const {
    return static_cast<std::uint64_t>(std::count_if(m_entries.begin(), m_entries.end(),
        [severity](const Diagnostic& d) { return d.severity == severity; }));
}

void Diagnostics::merge(const Diagnostics& other) {
    // Merging a list into itself goes through a copy, because vector::insert does not allow a
    // source range that points into the vector being changed. A list of 2 entries then ends with
    // 4, the second pair repeating the first.
    if (&other == this) {
        const std::vector<Diagnostic> copy = other.m_entries;
        m_entries.insert(m_entries.end(), copy.begin(), copy.end());
        return;
    }
    m_entries.insert(m_entries.end(), other.m_entries.begin(), other.m_entries.end());
}

} // namespace quorlin::rive_preview
