/*
 * Checks which levels pass the logger's minimum, where lines go, and how a line looks from time
 * stamp to message. The fixture gives each test its own log path and resets output and level
 * afterwards, since a setting left behind would change the tests that follow. Logged text goes
 * through unstamped, which verifies the stamp and cuts it off, so whole lines can be compared
 * although the clock moves on.
 */
#include "rive_preview/core/logger.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace quorlin::rive_preview;
namespace fs = std::filesystem;

namespace {

// Checks "YYYY-MM-DD HH:MM:SS.mmm " at the front of a line and returns the rest.
bool splitStamp(const std::string& line, std::string& rest) {
    // Here d stands for any digit and every other character for itself. The closing space belongs
    // to the mask, so the rest starts right at the level's bracket.
    const std::string mask = "dddd-dd-dd dd:dd:dd.ddd ";
    // The loop reads the line at every index of the mask, so a shorter line has to be turned away
    // first.
    if (line.size() < mask.size()) {
        return false;
    }
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (mask[i] == 'd' ? !digit : line[i] != mask[i]) {
            return false;
        }
    }
    rest = line.substr(mask.size());
    return true;
}

// Splits logged text into lines, each checked for a time stamp and reduced
// to what follows it; a line without a stamp is kept as it is.
std::vector<std::string> unstamped(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::string rest;
        // splitStamp leaves rest untouched when it fails, so the original line is used in that
        // case.
        lines.push_back(splitStamp(line, rest) ? rest : "no stamp: " + line);
    }
    return lines;
}

// Every test leaves the process-wide logger as it found it: INFO to stderr.
class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        logPath = fs::temp_directory_path() / ("logger_test_" + std::to_string(rd()) + std::to_string(rd()) + ".log");
        // A fatal failure in SetUp skips the test body, so a level leaked by an earlier test is
        // reported here and not as a puzzling mismatch later. TearDown still runs.
        ASSERT_EQ(Logger::minLevel(), LogLevel::info);
    }
    void TearDown() override {
        // The logger is turned away from the file before the file is removed.
        Logger::setOutputToStderr();
        Logger::setMinLevel(LogLevel::info);
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove(logPath, ec);
    }

    std::string logText() const {
        std::ifstream in(logPath);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    }

    fs::path logPath;
};

} // namespace

TEST_F(LoggerTest, DefaultLevelWritesInfoToStderrOnly) {
    testing::internal::CaptureStderr();
    Logger::trace("RevReader", "readDocument", "hidden");
    Logger::debug("RevReader", "readDocument", "hidden");
    Logger::info("RevReader", "readDocument", "shown");
    const std::string err = testing::internal::GetCapturedStderr();
    // Comparing the whole list also proves that the trace and debug calls wrote nothing.
    EXPECT_EQ(unstamped(err), std::vector<std::string>{"[INFO] RevReader::readDocument - shown"}) << err;
    EXPECT_EQ(err.back(), '\n');
}

TEST_F(LoggerTest, LinesGoToTheFileAppendedAfterExistingContent) {
    {
        // The inner scope closes the stream, so the seed line is on disk before the logger opens
        // the file.
        std::ofstream seed(logPath);
        seed << "existing\n";
    }
    ASSERT_TRUE(Logger::setOutputFile(logPath.string()));
    Logger::setMinLevel(LogLevel::debug);
    Logger::debug("RevReader", "readDocument", "two\nlines");
    Logger::warn("C", "op", "w");
    Logger::error("C", "op", "e");
    // As the level of a message, off passes the debug minimum and gets its own label; the unknown
    // level 7 passes too and is labelled INFO.
    Logger::log(LogLevel::off, "C", "op", "off level");
    Logger::log(static_cast<LogLevel>(7), "C", "op", "odd level");
    Logger::setOutputToStderr();
    testing::internal::CaptureStderr();
    Logger::info("C", "op", "after switch");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("after switch"), std::string::npos);

    const std::string text = logText();
    EXPECT_EQ(unstamped(text), (std::vector<std::string>{
                                   "no stamp: existing",
                                   "[DEBUG] RevReader::readDocument - two",
                                   "no stamp: lines", // a message's newline is written as it is
                                   "[WARN] C::op - w",
                                   "[ERROR] C::op - e",
                                   "[OFF] C::op - off level",
                                   "[INFO] C::op - odd level",
                               }))
        << text;
}

TEST_F(LoggerTest, OffSilencesEverything) {
    ASSERT_TRUE(Logger::setOutputFile(logPath.string()));
    Logger::setMinLevel(LogLevel::off);
    for (LogLevel level : {LogLevel::trace, LogLevel::debug, LogLevel::info, LogLevel::warn, LogLevel::error,
                           LogLevel::off}) {
        // At minimum off even a message of level off is refused, although it passes at minimum
        // warn.
        EXPECT_FALSE(Logger::isEnabled(level));
        Logger::log(level, "C", "op", "m");
    }
    EXPECT_EQ(logText(), "");
}

TEST_F(LoggerTest, IsEnabledFollowsTheMinimum) {
    Logger::setMinLevel(LogLevel::warn);
    EXPECT_EQ(Logger::minLevel(), LogLevel::warn);
    EXPECT_FALSE(Logger::isEnabled(LogLevel::info));
    EXPECT_TRUE(Logger::isEnabled(LogLevel::warn));
    EXPECT_TRUE(Logger::isEnabled(LogLevel::off));
}

TEST_F(LoggerTest, UnopenableFileKeepsCurrentOutput) {
    ASSERT_TRUE(Logger::setOutputFile(logPath.string()));
    // The folder does not exist and the logger must not create it, so the open fails.
    EXPECT_FALSE(Logger::setOutputFile((logPath.parent_path() / "no_such_dir_for_logger" / "x.log").string()));
    Logger::info("C", "op", "still here");
    // The file is read while it is still the logger's output, so a line must have reached it by
    // the time the log call returns.
    EXPECT_NE(logText().find("still here"), std::string::npos);
}

TEST(LogTimeStamp, MillisecondsAreThreeDigitsAfterTheSecond) {
    struct Case {
        int millis;
        const char* ending;
    };
    const Case cases[] = {{0, ".000 "}, {5, ".005 "}, {42, ".042 "}, {999, ".999 "}};
    // Starting from a whole second makes the added milliseconds the entire fraction.
    const std::chrono::system_clock::time_point fullSecond{std::chrono::seconds(1700000000)};
    for (const Case& c : cases) {
        const std::string stamp = logTimeStamp(fullSecond + std::chrono::milliseconds(c.millis));
        std::string rest;
        ASSERT_TRUE(splitStamp(stamp + " ", rest)) << stamp;
        // Date, space and time take 10 + 1 + 8 = 19 characters, so the ending starts at the dot; 5
        // ms must give ".005 ".
        EXPECT_EQ((stamp + " ").substr(19), c.ending) << stamp;
    }
}
