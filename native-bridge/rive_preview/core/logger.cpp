/*
 * Writes each message as one time-stamped line to a file or to standard error. The level, the
 * output file and the mutex are function-local statics created on first use, so they do not depend
 * on the order in which other static objects are initialised. The storage accessors return bare
 * references, so callers lock the mutex before using them. That mutex is not recursive, which is
 * why log() compares the level itself: calling isEnabled() under its own lock would deadlock.
 */
#include "rive_preview/core/logger.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace quorlin::rive_preview {

namespace {

// Both variants fill the caller's struct and not a shared static one. They take their arguments in
// opposite order and signal success differently: zero on Windows, a non-null pointer on POSIX.
bool localTime(std::time_t seconds, std::tm& out) {
#if defined(_WIN32)
    return localtime_s(&out, &seconds) == 0;
#else
    return localtime_r(&seconds, &out) != nullptr;
#endif
}

const char* levelText(LogLevel level) {
    switch (level) {
        case LogLevel::trace:
            return "TRACE";
        case LogLevel::debug:
            return "DEBUG";
        case LogLevel::info:
            return "INFO";
        case LogLevel::warn:
            return "WARN";
        case LogLevel::error:
            return "ERROR";
        case LogLevel::off:
            return "OFF";
    }
    return "INFO";
}

} // namespace

std::string logTimeStamp(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::tm local{};
    char stamp[32] = {0};
    if (localTime(seconds, local)) {
        std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
    }
    char fraction[8] = {0};
    // The remainder keeps the sign of the time, so 250 ms before the epoch gives -250, which is
    // lifted to 750.
    std::snprintf(fraction, sizeof(fraction), "%03d", static_cast<int>(millis < 0 ? millis + 1000 : millis));
    return std::string(stamp) + '.' + fraction;
}

std::mutex& Logger::mutex() {
    static std::mutex instance;
    return instance;
}

LogLevel& Logger::minLevelStorage() {
    static LogLevel level = LogLevel::info;
    return level;
}

std::unique_ptr<std::ofstream>& Logger::fileStorage() {
    static std::unique_ptr<std::ofstream> file;
    return file;
}

void Logger::setMinLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(mutex());
    minLevelStorage() = level;
}

LogLevel Logger::minLevel() {
    std::lock_guard<std::mutex> lock(mutex());
    return minLevelStorage();
}

bool Logger::setOutputFile(const std::string& path) {
    // Opened before locking so a slow open does not hold up writers.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::app);
    if (!file->is_open()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex());
    // Dropping the previous stream closes its file; under the lock, no other thread can be writing
    // a line to it.
    fileStorage() = std::move(file);
    return true;
}

void Logger::setOutputToStderr() {
    std::lock_guard<std::mutex> lock(mutex());
    fileStorage().reset();
}

bool Logger::isEnabled(LogLevel level) {
    std::lock_guard<std::mutex> lock(mutex());
    const LogLevel minimum = minLevelStorage();
    // With a minimum of warn (3), error (4) passes and info (2) does not. The separate test for
    // off is needed because off (5) is not below itself, so a message of that level would
    // otherwise pass.
    return minimum != LogLevel::off && static_cast<std::int32_t>(level) >= static_cast<std::int32_t>(minimum);
}

void Logger::log(LogLevel level, const std::string& component, const std::string& operation,
                 const std::string& message) {
    // Held until the flush is done, so lines from different threads do not mix and the output
    // cannot be swapped halfway through one.
    std::lock_guard<std::mutex> lock(mutex());
    const LogLevel minimum = minLevelStorage();
    if (minimum == LogLevel::off || static_cast<std::int32_t>(level) < static_cast<std::int32_t>(minimum)) {
        return;
    }
    const auto& file = fileStorage();
    // The cast gives both branches the common type std::ostream. Without an open file, the line
    // goes to standard error.
    std::ostream& out = (file && file->is_open()) ? static_cast<std::ostream&>(*file) : std::cerr;

    out << logTimeStamp(std::chrono::system_clock::now()) << " [" << levelText(level) << "] " << component << "::" << operation << " - "
        << message << '\n';
    // Empties the stream's buffer after each line, so that lines already logged are not lost with
    // it if the process aborts.
    out.flush();
}

void Logger::trace(const std::string& component, const std::string& operation, const std::string& message) {
    log(LogLevel::trace, component, operation, message);
}

void Logger::debug(const std::string& component, const std::string& operation, const std::string& message) {
    log(LogLevel::debug, component, operation, message);
}

void Logger::info(const std::string& component, const std::string& operation, const std::string& message) {
    log(LogLevel::info, component, operation, message);
}

void Logger::warn(const std::string& component, const std::string& operation, const std::string& message) {
    log(LogLevel::warn, component, operation, message);
}

void Logger::error(const std::string& component, const std::string& operation, const std::string& message) {
    log(LogLevel::error, component, operation, message);
}

} // namespace quorlin::rive_preview
