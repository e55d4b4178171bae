// The attribution SDK's stand-in: every ad-revenue report goes into a local
// SQLite ledger, one row per report (network, currency, amount, when), so a
// developer can see what a real attribution service would have received.
//
// The ledger file lives beside the player's profile (attribution.db); tests
// use an in-memory one. The file runs in WAL mode with synchronous=NORMAL,
// each report its own transaction, so a report survives the process being
// killed right after it returns. Values are always bound as statement
// parameters.
//
// Failures never reach the game. A damaged file (not a database, failing
// its quick check, or a revenue table of another shape) is moved aside with
// its -wal and -shm as "<name>.corrupt-<YYYYmmdd-HHMMSS>", the error names
// both paths, and a new ledger starts at the path, as the preference store
// does. A file that cannot be used otherwise (locked, read-only, or it
// cannot be moved) is left untouched and the ledger keeps its rows in
// memory for the run (logged once); a report that cannot be written is kept
// and written with the next one.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AttributionSdk.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class AttributionLedger final : public AttributionSdk {
public:
    struct Entry {
        std::string networkName;
        std::string currency;
        double amount = 0.0;
        // Wall-clock time of the report, milliseconds since 1970-01-01 UTC.
        int64_t reportedAtMs = 0;
    };

    static std::unique_ptr<AttributionLedger> OpenMemory();
    // Never null; see the failure rules above.
    static std::unique_ptr<AttributionLedger> OpenFile(const std::string& path);

    ~AttributionLedger() override;
    AttributionLedger(const AttributionLedger&) = delete;
    AttributionLedger& operator=(const AttributionLedger&) = delete;

    bool ReportAdRevenue(const AdRevenueReport& report) override;

    // Every report in the order received (reports still waiting to be
    // written come last).
    std::vector<Entry> Entries() const;
    size_t Count() const;
    // The sum of the amounts in that currency.
    double Total(std::string_view currency) const;

    // The file in use; "" when the ledger is in memory.
    const std::string& Path() const { return path_; }
    size_t PendingWrites() const { return pending_.size(); }

    // Whether a report may be recorded (the rules of AttributionSdk), and
    // why not.
    static bool IsValid(const AdRevenueReport& report, std::string* why = nullptr);

private:
    AttributionLedger(sqlite3* db, std::string path);
    bool Prepare();
    bool Write(const Entry& entry);
    void FlushPending();

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* insert_ = nullptr;
    std::vector<Entry> pending_;
    bool reportedWriteFailure_ = false;
};

}  // namespace eng
