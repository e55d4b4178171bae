// The developer log: normal, warning and error lines.
//
// Every line goes to the log file once one is set. The terminal (stderr) shows
// the lines at or above its minimum level (all of them unless the program
// asks for less; the game shows warnings and errors only unless --verbose),
// and none when it is switched off. Tests install a LogCapture to read what was logged. The log is
// safe to call from any thread (the timer worker logs too).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Normal, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every later line to this file (created with its folder if needed).
    // An empty path closes the file. Returns false when the file cannot be opened.
    static bool SetLogFile(const std::string& path);
    static const std::string& LogFilePath();
    static void SetStderrEnabled(bool enabled);
    // The least level stderr shows; the file and captures keep every line.
    static void SetStderrMinimumLevel(LogLevel level);
    static LogLevel StderrMinimumLevel();
};

// Records every line logged while it lives (nested captures all record).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Whether a line of this level with exactly this text was logged.
    bool Contains(LogLevel level, std::string_view text) const;
    // Whether a line of this level containing this text was logged.
    bool ContainsPart(LogLevel level, std::string_view part) const;
    size_t Count(LogLevel level) const;
    void Clear();

    void Record(const LogEntry& entry);

private:
    std::vector<LogEntry> entries_;
};

}  // namespace eng
