#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace quorlin::rive_preview {

enum class LogLevel : std::int32_t {
    trace = 0,
    debug = 1,
    info = 2,
    warn = 3,
    error = 4,
    off = 5,
};

// The time stamp of a log line: local date and time, then "." and the
// milliseconds within the second as three digits ("2024-05-01 13:02:07.005");
// the date and time stay empty when the local-time conversion fails.
std::string logTimeStamp(std::chrono::system_clock::time_point time);

// Process-wide text log: one line per call, to standard error or to a file
// opened for appending. All state sits behind one mutex. Level texts are
// "TRACE" ... "OFF"; a value outside the enumeration is written as "INFO".
class Logger {
public:
    static void setMinLevel(LogLevel level);
    static LogLevel minLevel();
    // False (and the output unchanged) when the file cannot be opened.
    static bool setOutputFile(const std::string& path);
    static void setOutputToStderr();
    static bool isEnabled(LogLevel level);

    static void log(LogLevel level, const std::string& component, const std::string& operation,
                    const std::string& message);
    static void trace(const std::string& component, const std::string& operation, const std::string& message);
    static void debug(const std::string& component, const std::string& operation, const std::string& message);
    static void info(const std::string& component, const std::string& operation, const std::string& message);
    static void warn(const std::string& component, const std::string& operation, const std::string& message);
    static void error(const std::string& component, const std::string& operation, const std::string& message);

private:
    static std::mutex& mutex();
    static LogLevel& minLevelStorage();
    static std::unique_ptr<std::ofstream>& fileStorage();
};

} // namespace quorlin::rive_preview
