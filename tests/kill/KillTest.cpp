// The kill test: real headless races of the game's executable, each killed
// with SIGKILL at a random moment, and after every kill the checks a player
// relies on when the machine or the game dies mid-race:
//  - the preference store and the attribution ledger (both SQLite files in
//    the profile folder) pass `PRAGMA integrity_check`;
//  - no acknowledged coin is lost: a race only adds to the balance, so the
//    balance after the kill is at least the balance before that race began;
//  - the ledger keeps every revenue row it had before that race;
//  - the game starts cleanly on that profile: a short race exits with 0 and
//    a summary, logs no error, moves nothing aside, and reads the balance
//    the files hold (or more).
// The files are checked through copies, so the game itself is the first to
// open the killed files and its own recovery is what the start-up tests.
//
// Usage: veloq_killtest --veloq PATH --work DIR [--count N] [--seed S]
// The count comes from --count, else the KILL_COUNT environment variable,
// else 24. The kill moments are drawn from the seed (KILL_SEED or --seed,
// default 1) between 0 and 2.5 times what one whole Bomb race lasted on
// this machine, measured at the start. Exits with 0 when every check held.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Config {
    std::string veloq;
    fs::path work;
    int count = 24;
    unsigned seed = 1;
};

struct RunResult {
    bool started = false;
    int exitCode = -1;      // when it exited by itself
    bool killed = false;    // when our SIGKILL ended it
    bool timedOut = false;  // it outlived the wait and was killed for that
    double seconds = 0.0;
    std::string output;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts veloq with these arguments, stdout to a file, stderr to /dev/null
// (the log file has every line), and either kills it after killAfter
// seconds or waits up to waitLimit seconds for it to end.
RunResult Run(const Config& config, const std::vector<std::string>& args, std::optional<double> killAfter,
              double waitLimit) {
    RunResult r;
    const fs::path outPath = config.work / "stdout.txt";
    std::vector<std::string> all{config.veloq};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int rc = posix_spawn(&pid, config.veloq.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "killtest: cannot start %s: %s\n", config.veloq.c_str(), std::strerror(rc));
        return r;
    }
    r.started = true;

    const double limit = killAfter ? *killAfter : waitLimit;
    int status = 0;
    bool ended = false;
    while (!ended) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            ended = true;
            break;
        }
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed >= limit) break;
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(std::min(2000.0, (limit - elapsed) * 1e6))));
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        r.killed = killAfter.has_value();
        r.timedOut = !killAfter.has_value();
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.output = ReadFile(outPath);
    return r;
}

// What a copy of one SQLite file (with its journals) says.
struct DbCheck {
    bool present = false;
    std::string integrity;  // "ok" when sound
    std::optional<long long> value;
};

// Copies the database and its journals into the check folder and runs the
// integrity check there, then the query (one integer, optional).
DbCheck CheckCopy(const fs::path& db, const fs::path& checkDir, const char* query) {
    DbCheck c;
    std::error_code ec;
    if (!fs::exists(db, ec)) return c;
    c.present = true;
    fs::remove_all(checkDir, ec);
    fs::create_directories(checkDir, ec);
    const fs::path copy = checkDir / db.filename();
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const fs::path from = db.string() + suffix;
        if (fs::exists(from, ec)) fs::copy_file(from, copy.string() + suffix, fs::copy_options::overwrite_existing, ec);
    }
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        c.integrity = std::string("cannot open: ") + (handle ? sqlite3_errmsg(handle) : "no handle");
        sqlite3_close(handle);
        return c;
    }
    // The first column of the first row, as text and as a number; false
    // (with the reason in text) when the statement fails.
    auto single = [&](const char* sql, std::string& text, std::optional<long long>& number) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(handle, sql, -1, &st, nullptr) != SQLITE_OK) {
            text = std::string("cannot query: ") + sqlite3_errmsg(handle);
            return false;
        }
        const int step = sqlite3_step(st);
        bool ok = step == SQLITE_ROW || step == SQLITE_DONE;
        if (step == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            text = t ? reinterpret_cast<const char*>(t) : "";
            if (sqlite3_column_type(st, 0) != SQLITE_NULL) number = sqlite3_column_int64(st, 0);
        } else if (!ok) {
            text = std::string("query failed: ") + sqlite3_errmsg(handle);
        }
        sqlite3_finalize(st);
        return ok;
    };
    std::optional<long long> unused;
    single("PRAGMA integrity_check", c.integrity, unused);
    if (c.integrity == "ok" && query) {
        std::string text;
        if (!single(query, text, c.value)) c.integrity = text;
    }
    sqlite3_close(handle);
    return c;
}

constexpr const char* kBalanceQuery = "SELECT value FROM prefs WHERE key = 'Currency'";
constexpr const char* kLedgerRowsQuery = "SELECT count(*) FROM ad_revenue";

struct Totals {
    int kills = 0;
    int endedBeforeKill = 0;
    int corruptStores = 0;
    int corruptLedgers = 0;
    int lostCoins = 0;
    int lostLedgerRows = 0;
    int failedStartUps = 0;
    int balanceRaised = 0;  // kills across which the balance grew
};

class KillTest {
public:
    explicit KillTest(Config config) : config_(std::move(config)), random_(config_.seed) {}

    int Main() {
        std::error_code ec;
        fs::remove_all(config_.work, ec);
        fs::create_directories(profileDir(), ec);
        if (ec) {
            std::fprintf(stderr, "killtest: cannot create %s: %s\n", profileDir().c_str(), ec.message().c_str());
            return 2;
        }
        // One whole Bomb race first: it makes the profile and the ledger
        // (its interstitials are reported), credits coins, and times the
        // longest kind of race on this machine.
        const RunResult whole = Run(config_, RaceArgs(2, "Bomb", 0, config_.seed, "race.log"), std::nullopt, 300.0);
        if (!whole.started || whole.exitCode != 0 ||
            whole.output.find("\"result\":\"exploded\"") == std::string::npos) {
            std::fprintf(stderr, "killtest: the first whole race did not end with its bomb (exit %d): %s\n",
                         whole.exitCode, whole.output.c_str());
            return 2;
        }
        const double raceSeconds = whole.seconds;
        std::printf("killtest: a whole race took %.2f s; %d kills, seed %u\n", raceSeconds, config_.count,
                    config_.seed);

        // Half the races are Bomb races: those credit their coins and report
        // their ads while they run, so a kill can land in those writes. The
        // others credit nothing without a player at the result panel.
        const char* modes[] = {"OneWay", "TwoWay", "TimeAttack", "Bomb", "Bomb", "Bomb"};
        std::uniform_int_distribution<int> sceneOf(2, 10), modeOf(0, 5), levelOf(0, 2);
        // Bomb races vary from a third to several times the first one.
        std::uniform_real_distribution<double> momentOf(0.0, raceSeconds * 2.5);
        Totals t;
        for (int k = 0; k < config_.count; ++k) {
            const DbCheck before = CheckCopy(storePath(), config_.work / "check", kBalanceQuery);
            const DbCheck ledgerBefore = CheckCopy(ledgerPath(), config_.work / "check", kLedgerRowsQuery);
            const long long balanceBefore = before.value.value_or(0);
            const long long rowsBefore = ledgerBefore.value.value_or(0);

            const int scene = sceneOf(random_);
            const char* mode = modes[modeOf(random_)];
            const int level = levelOf(random_);
            const unsigned seed = config_.seed * 7919u + static_cast<unsigned>(k);
            const double moment = momentOf(random_);
            const std::string what = "kill " + std::to_string(k + 1) + " (scene " + std::to_string(scene) + ", " +
                                     mode + ", level " + std::to_string(level) + ", seed " + std::to_string(seed) +
                                     ", at " + std::to_string(moment).substr(0, 5) + " s)";
            const RunResult race = Run(config_, RaceArgs(scene, mode, level, seed, "race.log"), moment, 0.0);
            ++t.kills;
            if (!race.killed) ++t.endedBeforeKill;

            std::vector<std::string> faults;
            if (!race.started) faults.push_back("the race did not start");
            if (race.started && !race.killed && race.exitCode != 0) {
                faults.push_back("the race ended by itself with exit code " + std::to_string(race.exitCode));
            }
            const DbCheck store = CheckCopy(storePath(), config_.work / "check", kBalanceQuery);
            if (!store.present) {
                // A kill before the first write leaves no file only on a fresh profile.
                if (before.present) faults.push_back("the preference store is gone");
            } else if (store.integrity != "ok") {
                ++t.corruptStores;
                faults.push_back("preference store: " + store.integrity);
            }
            const long long balanceAfter = store.value.value_or(0);
            if (store.integrity == "ok" && balanceAfter < balanceBefore) {
                ++t.lostCoins;
                faults.push_back("balance " + std::to_string(balanceBefore) + " -> " + std::to_string(balanceAfter));
            }
            if (balanceAfter > balanceBefore) ++t.balanceRaised;
            const DbCheck ledger = CheckCopy(ledgerPath(), config_.work / "check", kLedgerRowsQuery);
            if (ledger.present && ledger.integrity != "ok") {
                ++t.corruptLedgers;
                faults.push_back("attribution ledger: " + ledger.integrity);
            }
            if ((ledgerBefore.present && !ledger.present) ||
                (ledger.integrity == "ok" && ledger.value.value_or(0) < rowsBefore)) {
                ++t.lostLedgerRows;
                faults.push_back("ledger rows " + std::to_string(rowsBefore) + " -> " +
                                 std::to_string(ledger.value.value_or(0)));
            }

            if (std::string why = StartUp(balanceAfter); !why.empty()) {
                ++t.failedStartUps;
                faults.push_back("start-up: " + why);
            }

            std::printf("%s: %s, balance %lld -> %lld%s\n", what.c_str(),
                        race.killed ? "killed" : "ended first", balanceBefore, balanceAfter,
                        faults.empty() ? "" : " FAULT");
            for (const std::string& f : faults) std::printf("  %s\n", f.c_str());
            std::fflush(stdout);
            if (!faults.empty()) {
                // Keep the damaged profile for a look, and stop there.
                fs::rename(profileDir(), config_.work / ("profile-after-kill-" + std::to_string(k + 1)), ec);
                break;
            }
        }

        std::printf(
            "killtest: %d kills (%d races ended before their kill moment, balance grew across %d); "
            "corrupt stores %d, corrupt ledgers %d, lost coins %d, lost ledger rows %d, failed start-ups %d\n",
            t.kills, t.endedBeforeKill, t.balanceRaised, t.corruptStores, t.corruptLedgers, t.lostCoins,
            t.lostLedgerRows, t.failedStartUps);
        const bool ok = t.corruptStores == 0 && t.corruptLedgers == 0 && t.lostCoins == 0 && t.lostLedgerRows == 0 &&
                        t.failedStartUps == 0 && t.kills == config_.count;
        return ok ? 0 : 1;
    }

private:
    fs::path profileDir() const { return config_.work / "profile"; }
    fs::path storePath() const { return profileDir() / "prefs.db"; }
    fs::path ledgerPath() const { return profileDir() / "attribution.db"; }

    std::vector<std::string> RaceArgs(int scene, const std::string& mode, int level, unsigned seed,
                                      const std::string& log) const {
        return {"--headless",
                "--profile",
                storePath().string(),
                "--log",
                (config_.work / log).string(),
                "--scene",
                std::to_string(scene),
                "--mode",
                mode,
                "--level",
                std::to_string(level),
                "--seed",
                std::to_string(seed)};
    }

    // A short race on the killed profile; "" when it started cleanly.
    std::string StartUp(long long balanceOnDisk) {
        std::error_code ec;
        const fs::path log = config_.work / "start.log";
        fs::remove(log, ec);
        std::vector<std::string> args = RaceArgs(2, "OneWay", 0, 1, "start.log");
        args.insert(args.end(), {"--seconds", "0.5"});
        const RunResult r = Run(config_, args, std::nullopt, 120.0);
        if (!r.started) return "did not start";
        if (r.timedOut) return "did not end within 120 s";
        if (r.exitCode != 0) return "exit code " + std::to_string(r.exitCode) + ": " + r.output;
        if (r.output.find("\"result\":") == std::string::npos || r.output.find("\"result\":\"error\"") != std::string::npos) {
            return "no race: " + r.output;
        }
        const std::string text = ReadFile(log);
        if (const size_t at = text.find("[error]"); at != std::string::npos) {
            return "logged " + text.substr(at, text.find('\n', at) - at);
        }
        for (const auto& entry : fs::directory_iterator(profileDir(), ec)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                return "moved " + entry.path().filename().string() + " aside";
            }
        }
        const DbCheck after = CheckCopy(storePath(), config_.work / "check", kBalanceQuery);
        if (after.integrity != "ok") return "the store after the start-up: " + after.integrity;
        if (after.value.value_or(0) < balanceOnDisk) {
            return "read balance " + std::to_string(after.value.value_or(0)) + " where the file held " +
                   std::to_string(balanceOnDisk);
        }
        return "";
    }

    Config config_;
    std::mt19937 random_;
};

std::optional<int> PositiveNumber(const char* text) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n <= 0 || n > 1000000) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
    Config config;
    if (auto n = PositiveNumber(std::getenv("KILL_COUNT"))) config.count = *n;
    if (auto n = PositiveNumber(std::getenv("KILL_SEED"))) config.seed = static_cast<unsigned>(*n);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--veloq" && v) {
            config.veloq = v;
            ++i;
        } else if (a == "--work" && v) {
            config.work = v;
            ++i;
        } else if (a == "--count" && PositiveNumber(v)) {
            config.count = *PositiveNumber(v);
            ++i;
        } else if (a == "--seed" && PositiveNumber(v)) {
            config.seed = static_cast<unsigned>(*PositiveNumber(v));
            ++i;
        } else {
            std::fprintf(stderr, "usage: veloq_killtest --veloq PATH --work DIR [--count N] [--seed S]\n");
            return 2;
        }
    }
    if (config.veloq.empty() || config.work.empty()) {
        std::fprintf(stderr, "usage: veloq_killtest --veloq PATH --work DIR [--count N] [--seed S]\n");
        return 2;
    }
    return KillTest(config).Main();
}
