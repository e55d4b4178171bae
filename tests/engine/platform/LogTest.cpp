// The log: the terminal shows what its minimum level lets through, while
// the log file keeps every line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "CleanRuntime.h"
#include "engine/platform/Log.h"

namespace {

// Points the process's stderr at a scratch file while a callback logs, then compares that capture
// and the log file with the exact expected text. The minimum level and the log file are
// process-wide settings, so the fixture resets both on teardown before removing its folder, which
// is named after the process id.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LogTest : public RuntimeTest {
protected:
    void TearDown() override {
        eng::Debug::SetStderrMinimumLevel(eng::LogLevel::Normal);
        eng::Debug::SetLogFile("");
        std::filesystem::remove_all(dir_);
        RuntimeTest::TearDown();
    }

    // What stderr received while fn ran.
    template <typename Fn>
    std::string Terminal(Fn fn) {
        // Text buffered before the call goes to the real stderr here and not into the capture.
        std::fflush(stderr);
        const std::filesystem::path out = dir_ / "stderr.txt";
        std::filesystem::create_directories(dir_);
        // dup2 below closes the original descriptor, so this copy is what allows the real stderr
        // to be put back.
        const int saved = dup(fileno(stderr));
        // Mode "w" empties the file, so a second capture does not start with the first one's
        // lines.
        FILE* f = std::fopen(out.c_str(), "w");
        dup2(fileno(f), fileno(stderr));
        fn();
        // Must come before the descriptor is swapped back, or lines still buffered would reach the
        // terminal and be absent from the capture.
        std::fflush(stderr);
        dup2(saved, fileno(stderr));
        close(saved);
        std::fclose(f);
        return ReadAll(out);
    }

    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("veloq_log_" + std::to_string(getpid()));
};

TEST_F(LogTest, TerminalShowsFromItsMinimumLevelAndTheFileKeepsEveryLine) {
    ASSERT_TRUE(eng::Debug::SetLogFile((dir_ / "veloq.log").string()));
    const auto logAll = [] {
        eng::Debug::Log("plain line");
        eng::Debug::LogWarning("warning line");
        eng::Debug::LogError("error line");
    };
    eng::Debug::SetStderrMinimumLevel(eng::LogLevel::Warning);
    const std::string quiet = Terminal(logAll);
    EXPECT_EQ(quiet, "[warning] warning line\n[error] error line\n");

    eng::Debug::SetStderrMinimumLevel(eng::LogLevel::Normal);
    const std::string verbose = Terminal(logAll);
    EXPECT_EQ(verbose, "plain line\n[warning] warning line\n[error] error line\n");

    // Six lines for two runs: the Warning minimum of the first run did not filter the file.
    EXPECT_EQ(ReadAll(dir_ / "veloq.log"),
              "plain line\n[warning] warning line\n[error] error line\n"
              "plain line\n[warning] warning line\n[error] error line\n");
}

}  // namespace
