/*
 * Rides headless races back to back and folds what each one leaves behind into a single summary.
 * RunSoak derives a race's options from its number, hooks a scan of the scene objects into its
 * frames, runs it, and merges its counts, first offences and maxima into the totals before
 * starting the next. Memory and object counts are read between races, so growth is the difference
 * between two such readings. The loop ends on accumulated game time or on a streak of crashes;
 * SoakSummaryText and SoakPassed then work from the finished summary alone.
 */
#include "app/SoakRun.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <fstream>
#include <random>
#include <string_view>
#include <utility>

#include "content/race/HeadlessRace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "race/Veloq_GamePlayHandler.h"

namespace app {

namespace {

constexpr int kFirstScene = 2;
constexpr int kSceneCount = 9;  // 2 to 10
constexpr int kModeCount = 4;
constexpr int kRoundRaces = kSceneCount * kModeCount;  // each scene in each mode once
// Objects are scanned every this many frames: often enough to catch a
// value that went bad and stays bad, cheap enough for hours of racing.
constexpr int kScanEvery = 30;
// A soak whose races all fail says so quickly instead of spinning.
constexpr int kMaxCrashesInARow = 20;
constexpr float kTimeAttackSeconds = 300.f;
constexpr float kRaceSeconds = 600.f;

bool Finite(const eng::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const eng::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// What one scan of the world found.
struct WorldScan {
    // One WorldScan serves all the scans of a race, so this counts sightings, not distinct
    // objects: an object that goes bad at frame 45 of a 100-frame race and stays bad is counted at
    // frames 60 and 90 and again after the end, three in all.
    int nonFinite = 0;
    std::string firstNonFinite;
    double largest = 0.0;
    std::string largestWhere;
};

bool ScanObject(eng::GameObject& go, void* ctx) {
    WorldScan& scan = *static_cast<WorldScan*>(ctx);
    const eng::Transform* t = go.transform();
    const eng::Vector3 position = t->position();
    const bool finite = Finite(position) && Finite(t->rotation()) && Finite(t->localScale());
    // A bad transform is counted and left before the size test. NaN compares false with every
    // number, so it could pass the maximum unnoticed, and an infinite coordinate would become a
    // largest value that no later one could beat.
    if (!finite) {
        if (scan.nonFinite == 0) scan.firstNonFinite = "\"" + go.name() + "\"";
        ++scan.nonFinite;
        return true;
    }
    // The size is taken per axis, not as a distance from the origin: (3, -40, 12) gives 40. The
    // strict comparison below keeps the first holder when two objects tie.
    const double m = std::max({std::fabs(position.x), std::fabs(position.y), std::fabs(position.z)});
    if (m > scan.largest) {
        scan.largest = m;
        scan.largestWhere = "\"" + go.name() + "\"";
    }
    return true;
}

// Components count as well as objects, so components piling up on a surviving object show too: an
// object with three components adds 4. The lambda captures nothing; the total travels through ctx.
int ObjectsAlive() {
    int count = 0;
    eng::detail::ForEachSceneObject(
        true,
        [](eng::GameObject& go, void* ctx) {
            *static_cast<int*>(ctx) += 1 + static_cast<int>(go.componentCount());
            return true;
        },
        &count);
    return count;
}

// The named figures of a summary that must be finite.
int NonFiniteFigures(const race_content::HeadlessRaceSummary& s, std::string& first) {
    const std::pair<const char*, float> figures[] = {
        {"score", s.score},
        {"distance", s.distance},
        {"highSpeedSeconds", s.highSpeedSeconds},
        {"oppositeLaneSeconds", s.oppositeLaneSeconds},
        {"raceSeconds", s.raceSeconds},
        {"gameSeconds", s.gameSeconds},
    };
    // `first` is written for the first bad figure only and left alone when all are finite, so it
    // means something only when the count is above zero. With score and raceSeconds both NaN the
    // answer is 2 and `first` reads "summary score".
    int bad = 0;
    for (const auto& [name, value] : figures) {
        if (std::isfinite(value)) continue;
        if (bad == 0) first = std::string("summary ") + name;
        ++bad;
    }
    return bad;
}

// The kernel keeps this high-water mark itself, so it catches peaks inside a race that the
// readings between races miss. The answer is 0 when the line is not found.
int64_t PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // The label is six characters long; stoll skips the blanks after it and stops before
            // the unit. The kernel's kB are units of 1024 bytes, so 45312 becomes 46399488.
            return std::stoll(line.substr(6)) * 1024;  // "VmHWM:   45312 kB"
        }
    }
    return 0;
}

std::string Megabytes(int64_t bytes) { return eng::Format::F(static_cast<float>(bytes) / (1024.f * 1024.f), 1) + " MB"; }

std::string RaceLine(int race, uint32_t seed, const race_content::HeadlessRaceSummary& summary, int64_t resident) {
    std::string json = race_content::SummaryJson(summary);
    // The summary's own opening brace is cut off and its members follow the three written here,
    // making one flat object. This relies on SummaryJson starting with the brace and holding at
    // least one member.
    return "{\"race\":" + std::to_string(race) + ",\"seed\":" + std::to_string(seed) +
           ",\"residentKiB\":" + std::to_string(resident / 1024) + "," + json.substr(1);
}

}  // namespace

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    // statm counts in pages, and the resident set is its second field; the first is read only to
    // get past it. With 4096-byte pages, 11000 pages make 45056000 bytes.
    if (!(statm >> size >> resident)) return 0;
    return static_cast<int64_t>(resident) * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

SoakSummary RunSoak(const SoakOptions& options, std::FILE* out) {
    SoakSummary soak;
    const auto wallStart = std::chrono::steady_clock::now();
    soak.residentStart = ResidentBytes();
    const double goalSeconds = options.hours * 3600.0;

    // One level is drawn per race, crashed or not, so the level of race n depends only on the
    // soak's seed and n, never on how earlier races went.
    std::mt19937 levels(options.seed);
    std::uniform_int_distribution<int> levelOf(0, Veloq_GamePlayHandler::LevelCount - 1);
    // Per scene and mode: the objects alive after its first race.
    std::map<std::pair<int, int>, int> firstObjects;
    int crashesInARow = 0;

    // The goal is tested between races, so the last race runs to its own end and the total may
    // overshoot. A goal of 0 hours rides no race at all.
    for (int n = 0; soak.gameSeconds < goalSeconds; ++n) {
        race_content::HeadlessRaceOptions race;
        // 9 and 4 share no factor, so a scene and mode pair comes back only after 36 races: race
        // 10 rides scene 3 in mode 2, race 36 is back at scene 2 in mode 0.
        race.scene = kFirstScene + n % kSceneCount;
        race.mode = static_cast<Mode>(n % kModeCount);
        race.level = levelOf(levels);
        // Unsigned arithmetic, so the seed wraps instead of overflowing: a soak seed of 4294967295
        // gives race 1 the seed 0.
        race.seed = options.seed + static_cast<uint32_t>(n);
        race.autopilot = options.autopilot;
        race.slow = options.slow;
        race.frameSeconds = options.frameSeconds;
        race.timeLimitSeconds = options.raceSeconds > 0.f            ? options.raceSeconds
                                : race.mode == Mode::TimeAttack ? kTimeAttackSeconds
                                                                : kRaceSeconds;
        WorldScan scan;
        int frame = 0;
        // The hook holds `scan` and `frame` by reference, so both are declared fresh for each race
        // and outlive the call that runs it.
        race.afterFrame = [&] {
            if (++frame % kScanEvery == 0) eng::detail::ForEachSceneObject(true, ScanObject, &scan);
            if (options.afterFrame) options.afterFrame();
        };

        race_content::HeadlessRaceSummary summary;
        std::string crash;
        try {
            // A race can fail in two ways: by answering "error", which keeps that name in the
            // results, or by throwing, which is filed as "crash". Either way `crash` ends up
            // non-empty, and that is what the counting below tests. After a throw the summary
            // still holds its defaults apart from the result.
            summary = race_content::RunHeadlessRace(race);
            if (summary.result == "error") crash = summary.error.empty() ? "error" : summary.error;
        } catch (const std::exception& e) {
            crash = std::string("threw: ") + e.what();
            summary.result = "crash";
        } catch (...) {
            crash = "threw an unknown exception";
            summary.result = "crash";
        }
        // The last frames too, whatever frame the race ended on.
        if (frame % kScanEvery != 0) eng::detail::ForEachSceneObject(true, ScanObject, &scan);

        ++soak.races;
        ++soak.results[summary.result];
        const std::string where = "race " + std::to_string(n) + " (scene " + std::to_string(race.scene) + ", " +
                                  race_content::ModeName(race.mode) + ", level " + std::to_string(race.level) +
                                  ", seed " + std::to_string(*race.seed) + ")";
        if (!crash.empty()) {
            if (soak.crashes == 0) soak.firstCrash = where + ": " + crash;
            ++soak.crashes;
            ++crashesInARow;
            eng::Debug::LogError("Soak: " + where + " crashed: " + crash);
        } else {
            crashesInARow = 0;
        }
        std::string figure;
        const int badFigures = NonFiniteFigures(summary, figure);
        // The first offence is named before the count is raised, since a count of zero is what
        // marks it as the first. Objects go before figures, so when one race has both, the object
        // is the one named.
        if (scan.nonFinite > 0 && soak.nonFinite == 0) soak.firstNonFinite = where + ": object " + scan.firstNonFinite;
        soak.nonFinite += scan.nonFinite;
        if (badFigures > 0 && soak.nonFinite == 0) soak.firstNonFinite = where + ": " + figure;
        soak.nonFinite += badFigures;
        if (scan.largest > soak.largestCoordinate) {
            soak.largestCoordinate = scan.largest;
            soak.largestCoordinateWhere = where + ", object " + scan.largestWhere;
        }
        soak.floatingOriginShifts += summary.floatingOriginShifts;
        soak.frames += summary.frames;
        soak.gameSeconds += summary.gameSeconds;

        const int64_t resident = ResidentBytes();
        const int alive = ObjectsAlive();
        const std::pair<int, int> kind{race.scene, static_cast<int>(race.mode)};
        if (n == 0) soak.objectsFirstRace = alive;
        // Each scene loads its own meshes and sounds the first time it is
        // ridden: growth is measured from the end of the first round.
        if (n < kRoundRaces) soak.residentFirstRound = resident;
        auto [it, firstOfKind] = firstObjects.emplace(kind, alive);
        if (!firstOfKind) {
            // This kind returns at races 36, 72 and so on; each overwrites the last, leaving the
            // latest reading to set against race 0.
            if (kind == std::pair<int, int>{kFirstScene, 0}) soak.objectsSameLater = alive;
            // Growth is always measured against the kind's first race, and the largest is kept:
            // counts of 500, 520 and 510 leave 20.
            if (alive - it->second > soak.largestObjectGrowth) {
                soak.largestObjectGrowth = alive - it->second;
                soak.largestObjectGrowthWhere = "scene " + std::to_string(race.scene) + ", " +
                                                race_content::ModeName(race.mode);
            }
        }
        if (options.verbose && out) {
            std::fprintf(out, "%s\n", RaceLine(n, *race.seed, summary, resident).c_str());
            std::fflush(out);
        }
        if (crashesInARow >= kMaxCrashesInARow) {
            soak.stoppedEarly = true;
            break;
        }
    }
    // A soak of fewer than 37 races never repeats the first kind; the first reading then stands
    // in, so the report shows no change.
    if (soak.objectsSameLater == 0) soak.objectsSameLater = soak.objectsFirstRace;
    soak.residentEnd = ResidentBytes();
    soak.residentPeak = PeakResidentBytes();
    soak.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return soak;
}

// Memory growth, object growth and the largest coordinate are reported but do not affect the
// verdict.
bool SoakPassed(const SoakSummary& s) { return s.crashes == 0 && s.nonFinite == 0 && !s.stoppedEarly; }

std::string SoakSummaryText(const SoakSummary& s) {
    std::string t = "Soak summary\n";
    auto line = [&t](std::string_view label, const std::string& value) {
        t += "  ";
        t += label;
        t += ": ";
        t += value;
        t += "\n";
    };
    line("simulated hours", eng::Format::F(static_cast<float>(s.gameSeconds / 3600.0), 2) + " (" +
                                std::to_string(s.frames) + " frames, " +
                                eng::Format::F(static_cast<float>(s.wallSeconds), 0) + " s of wall time)");
    line("races", std::to_string(s.races) + (s.stoppedEarly ? " (stopped early: too many crashes in a row)" : ""));
    std::string results;
    for (const auto& [result, count] : s.results) {
        if (!results.empty()) results += ", ";
        results += result + " " + std::to_string(count);
    }
    line("results", results.empty() ? "none" : results);
    line("crashes", std::to_string(s.crashes) + (s.firstCrash.empty() ? "" : " (first: " + s.firstCrash + ")"));
    line("non-finite values",
         std::to_string(s.nonFinite) + (s.firstNonFinite.empty() ? "" : " (first: " + s.firstNonFinite + ")"));
    line("largest coordinate", eng::Format::F(static_cast<float>(s.largestCoordinate), 1) + " m" +
                                   (s.largestCoordinateWhere.empty() ? "" : " (" + s.largestCoordinateWhere + ")"));
    line("floating origin shifts", std::to_string(s.floatingOriginShifts));
    std::string memory = Megabytes(s.residentStart) + " at the start, " + Megabytes(s.residentFirstRound) +
                         " after the first round of every scene and mode, " + Megabytes(s.residentEnd) + " at the end";
    // The reading is 0 when no race ran or statm could not be read, and it is the divisor here.
    // From 200 MB to 210 MB the text gains "+5.0 %"; only the plus sign has to be added by hand.
    if (s.residentFirstRound > 0) {
        const double growth = 100.0 * static_cast<double>(s.residentEnd - s.residentFirstRound) /
                              static_cast<double>(s.residentFirstRound);
        memory += " (" + std::string(growth >= 0.0 ? "+" : "") + eng::Format::F(static_cast<float>(growth), 1) +
                  " % since that round)";
    }
    memory += ", peak " + Megabytes(s.residentPeak);
    line("resident memory", memory);
    line("objects alive", std::to_string(s.objectsFirstRace) + " after the first race, " +
                              std::to_string(s.objectsSameLater) +
                              " after the last race of the same scene and mode; largest growth of a scene and mode " +
                              std::to_string(s.largestObjectGrowth) +
                              (s.largestObjectGrowthWhere.empty() ? "" : " (" + s.largestObjectGrowthWhere + ")"));
    line("verdict", SoakPassed(s) ? "passed" : "FAILED");
    return t;
}

}  // namespace app
