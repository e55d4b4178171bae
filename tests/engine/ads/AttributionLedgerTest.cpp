/*
 * Checks the ledger that keeps ad revenue reports: what it accepts, what it gives back and where
 * it stores it. A report goes in through ReportAdRevenue, which answers whether it was kept, and
 * comes back through Entries, Count and Total. The first tests use a ledger in memory; the later
 * ones open paths in a scratch folder, and where storage matters they let the ledger go out of
 * scope and open the path again, so that what they read has come from disk. Refusals and
 * recoveries are also checked through captured log lines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "AdsTestSupport.h"
#include "engine/ads/AttributionLedger.h"
#include "engine/platform/Log.h"

namespace {

using eng::AdRevenueReport;
using eng::AttributionLedger;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

TEST(AttributionLedger, RecordsNetworkCurrencyAmountAndTime) {
    auto ledger = AttributionLedger::OpenMemory();
    // The two clock readings bracket both reports, so no exact time is needed: before <=
    // reportedAtMs <= after holds even when all three fall in the same millisecond.
    const int64_t before = NowMs();
    EXPECT_TRUE(ledger->ReportAdRevenue({"TestMediation", "USD", 0.0125}));
    EXPECT_TRUE(ledger->ReportAdRevenue({"TestMediation", "USD", 0.5}));
    const int64_t after = NowMs();

    const auto entries = ledger->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].networkName, "TestMediation");
    EXPECT_EQ(entries[0].currency, "USD");
    EXPECT_DOUBLE_EQ(entries[0].amount, 0.0125);
    EXPECT_GE(entries[0].reportedAtMs, before);
    EXPECT_LE(entries[0].reportedAtMs, after);
    EXPECT_DOUBLE_EQ(ledger->Total("USD"), 0.5125);
    // A currency without reports totals zero; the dollars above do not count towards it.
    EXPECT_EQ(ledger->Total("EUR"), 0.0);
}

TEST(AttributionLedger, RefusesReportsThatAreNotRevenue) {
    // Each row spoils one field of a report that would otherwise pass. NaN has its own row because
    // it compares false with every number, so a check written as amount <= 0 would let it through.
    struct Case {
        const char* name;
        AdRevenueReport report;
    } cases[] = {
        {"zero", {"M", "USD", 0.0}},
        {"negative", {"M", "USD", -1.0}},
        {"nan", {"M", "USD", std::nan("")}},
        {"infinite", {"M", "USD", std::numeric_limits<double>::infinity()}},
        {"no network", {"", "USD", 1.0}},
        {"lower-case currency", {"M", "usd", 1.0}},
        {"short currency", {"M", "US", 1.0}},
    };
    auto ledger = AttributionLedger::OpenMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogCapture log;
        EXPECT_FALSE(ledger->ReportAdRevenue(c.report));
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "ad revenue report refused"));
    }
    EXPECT_EQ(ledger->Count(), 0u);
}

TEST(AttributionLedger, FileKeepsReportsAndStoresTextLiterally) {
    adstest::ScratchDir dir;
    const std::string path = dir / "profile/attribution.db";
    // Pasted into an SQL statement, the quote would end the string and the rest would run as a
    // command. Coming back unchanged shows that the name was stored as plain data.
    const std::string hostile = "Net'); DROP TABLE ad_revenue; --";
    {
        auto ledger = AttributionLedger::OpenFile(path);
        EXPECT_EQ(ledger->Path(), path);
        ledger->ReportAdRevenue({hostile, "USD", 0.25});
        ledger->ReportAdRevenue({"Plain", "USD", 0.75});
    }
    auto reopened = AttributionLedger::OpenFile(path);
    const auto entries = reopened->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].networkName, hostile);
    EXPECT_EQ(entries[1].networkName, "Plain");
    EXPECT_DOUBLE_EQ(reopened->Total("USD"), 1.0);
}

// A damaged ledger would otherwise cost every later run its reports: it goes
// aside with its journals, like a damaged preference store, and a new
// ledger starts at the same path.
TEST(AttributionLedger, ADamagedFileIsMovedAsideWithItsJournalsAndANewLedgerStarts) {
    adstest::ScratchDir dir;
    auto makeSqlite = [](const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // Two kinds of damage. The first file is not SQLite at all; the second is a valid database
    // whose ad_revenue table has the wrong columns, so it can only be recognised by looking at the
    // table itself.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"not a database", [](const std::string& p) { adstest::ScratchDir::Write(p, std::string(4096, 'x')); }},
        {"another shape", [&](const std::string& p) { makeSqlite(p, "CREATE TABLE ad_revenue(x INTEGER)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / (std::string(c.name) + ".db");
        c.make(path);
        // Taken before the ledger touches the file, to prove later that the move kept every byte.
        const std::string damaged = adstest::ScratchDir::Read(path);
        // SQLite looks for a journal under the database's name plus -wal, so one left behind would
        // sit beside the new ledger as if it belonged to it.
        adstest::ScratchDir::Write(path + "-wal", "stale journal");

        eng::LogCapture log;
        {
            auto ledger = AttributionLedger::OpenFile(path);
            EXPECT_EQ(ledger->Path(), path) << "the new ledger is a file again";
            EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "Attribution ledger " + path + " is damaged"));
            EXPECT_TRUE(ledger->ReportAdRevenue({"M", "USD", 1.0}));
        }
        // The moved file: <name>.db.corrupt-<stamp>, beside its -wal (and -shm).
        std::string aside;
        // The stamp is not known in advance, so the file is found by its prefix. The new ledger,
        // plain <name>.db, does not match it.
        const std::string prefix = std::string(c.name) + ".db.corrupt-";
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
            if (name.starts_with(prefix) && !journal) aside = e.path().string();
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, aside));
        EXPECT_EQ(adstest::ScratchDir::Read(aside), damaged);
        EXPECT_EQ(adstest::ScratchDir::Read(aside + "-wal"), "stale journal");
        // Exactly one: nothing was carried over from the damaged file, and the new file is
        // accepted on reopening instead of being moved aside too.
        EXPECT_EQ(AttributionLedger::OpenFile(path)->Count(), 1u) << "the next run finds this run's report";
    }
}

TEST(AttributionLedger, AnUnusablePathKeepsReportsInMemory) {
    adstest::ScratchDir dir;
    // A path that names a directory cannot be opened as a database file. The ledger then still
    // accepts reports, and its empty Path() tells callers that nothing reaches the disk.
    const std::string folder = dir / ".";
    eng::LogCapture log;
    auto ledger = AttributionLedger::OpenFile(folder);
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "Attribution ledger: cannot use " + folder));
    EXPECT_EQ(ledger->Path(), "");
    EXPECT_TRUE(ledger->ReportAdRevenue({"M", "USD", 1.0}));
    EXPECT_EQ(ledger->Count(), 1u);
}

}  // namespace
