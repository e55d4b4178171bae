/*
 * Delivers each logged line to stderr, to a file opened for appending and to the live captures, as
 * far as each is in use. Log, LogWarning and LogError funnel into Write, which makes the whole
 * delivery under one process-wide mutex, so lines from several threads reach each destination in
 * the same order. That mutex also guards the entries stored inside each LogCapture, so its readers
 * lock it too.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace eng {
namespace {

// filePath is non-empty only while file is open: SetLogFile clears it first and fills it in after
// a successful open.
struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    LogLevel stderrMinimum = LogLevel::Normal;
    std::string filePath;
    std::ofstream file;
    // Not owned: a capture adds its own address when constructed and removes it when destroyed.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: usable during static teardown
    return *state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        case LogLevel::Normal: break;
    }
    return "";
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Normal, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Relies on the declaration order of LogLevel: with a minimum of Warning (1), Normal (0) is
    // dropped while Warning and Error (2) pass.
    if (s.toStderr && static_cast<int>(level) >= static_cast<int>(s.stderrMinimum)) {
        std::string line = std::string(Prefix(level)) + std::string(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        // Flushed after every line, so what was logged just before a crash has already left the
        // stream's buffer.
        s.file.flush();
    }
    LogEntry entry{level, std::string(text)};
    // Runs with the mutex held, so Record must neither log nor lock: std::mutex is not recursive.
    for (LogCapture* c : s.captures) c->Record(entry);
}

bool Debug::SetLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The old file closes before the new one is tried, so a failed open leaves no log file at all.
    if (s.file.is_open()) s.file.close();
    s.filePath.clear();
    if (path.empty()) return true;
    std::error_code ec;
    std::filesystem::path p(path);
    // With ec this reports failure without throwing; a folder that could not be made then shows up
    // as the failed open below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    s.file.open(path, std::ios::out | std::ios::app);
    if (!s.file.is_open()) return false;
    s.filePath = path;
    return true;
}

const std::string& Debug::LogFilePath() { return State().filePath; }

void Debug::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

void Debug::SetStderrMinimumLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.stderrMinimum = level;
}

LogLevel Debug::StderrMinimumLevel() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.stderrMinimum;
}

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Removal is by address, so captures may end in any order. Waiting for the lock also lets a
    // Write in progress finish with this object before it goes away.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Record(const LogEntry& entry) { entries_.push_back(entry); }

std::vector<LogEntry> LogCapture::Entries() const {
    // The copy is made under the lock, so the caller can walk it while other threads keep logging.
    std::lock_guard<std::mutex> lock(State().mutex);
    return entries_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

bool LogCapture::ContainsPart(LogLevel level, std::string_view part) const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(part) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard<std::mutex> lock(State().mutex);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(State().mutex);
    entries_.clear();
}

}  // namespace eng
