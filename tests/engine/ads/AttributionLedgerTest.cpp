#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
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
    EXPECT_EQ(ledger->Total("EUR"), 0.0);
}

TEST(AttributionLedger, RefusesReportsThatAreNotRevenue) {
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

TEST(AttributionLedger, UnusableFileIsLeftAloneAndReportsStayInMemory) {
    adstest::ScratchDir dir;
    const std::string notADatabase = dir / "attribution.db";
    const std::string bytes = "this is somebody's text file, not a ledger\n";
    adstest::ScratchDir::Write(notADatabase, bytes);
    const std::string otherTable = dir / "other.db";
    {
        sqlite3* db = nullptr;
        sqlite3_open(otherTable.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE ad_revenue(x INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    for (const std::string& path : {notADatabase, otherTable, dir / "."}) {
        SCOPED_TRACE(path);
        eng::LogCapture log;
        auto ledger = AttributionLedger::OpenFile(path);
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "Attribution ledger: cannot use " + path));
        EXPECT_EQ(ledger->Path(), "");
        EXPECT_TRUE(ledger->ReportAdRevenue({"M", "USD", 1.0}));
        EXPECT_EQ(ledger->Count(), 1u);
    }
    EXPECT_EQ(adstest::ScratchDir::Read(notADatabase), bytes);
}

}  // namespace
