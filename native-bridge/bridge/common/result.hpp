#pragma once

#include <optional>
#include <string>
#include <utility>

// What a bridge call answers: its value, or the failure the host is told of.
// The JNI layer turns a failure into the Java exception of its kind and the
// method's failure value; the bridge itself never sees a JNI type.

namespace kelvara::bridge {

// The Java exception class a failure is raised as.
enum class FailureKind { runtime, fileNotFound, illegalState };

struct Failure {
    FailureKind kind = FailureKind::runtime;
    std::string message;
};

inline Failure runtimeFailure(std::string message) {
    return Failure{FailureKind::runtime, std::move(message)};
}

// The message of a missing file is its path, as the host expects.
inline Failure fileNotFound(std::string path) {
    return Failure{FailureKind::fileNotFound, std::move(path)};
}

template <typename T> class Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return !m_failure.has_value(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const Failure& failure() const { return *m_failure; }

private:
    std::optional<T> m_value;
    std::optional<Failure> m_failure;
};

} // namespace kelvara::bridge
