#pragma once

#include "common/result.hpp"

#include <string>

namespace kelvara::test {

// A text answer as its text, "" when it failed.
inline std::string textOf(const kelvara::bridge::Result<std::string>& answer) {
    return answer.ok() ? answer.value() : std::string();
}

// What a failed answer tells the host, "" when it did not fail; only runtime
// failures are expected of the reports.
inline std::string failureOf(const kelvara::bridge::Result<std::string>& answer) {
    if (answer.ok())
        return std::string();
    return answer.failure().kind == kelvara::bridge::FailureKind::runtime ? answer.failure().message
                                                                          : "(not a runtime failure)";
}

} // namespace kelvara::test
