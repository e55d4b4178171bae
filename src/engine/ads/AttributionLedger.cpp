/*
 * Keeps ad-revenue reports as rows of an SQLite table and falls back to memory when the file
 * cannot be used. OpenFile probes the file, moves a damaged one aside and probes once more; only a
 * connection that passed and then prepared its table and insert statement becomes a file ledger.
 * ReportAdRevenue validates, drains the pending list, then writes the new entry or queues it, so
 * rows enter the table in the order they were reported. The reading methods join the table's rows
 * with the entries still pending.
 */
#include "engine/ads/AttributionLedger.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/platform/FileAside.h"
#include "engine/platform/Log.h"

namespace eng {
namespace {

constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS ad_revenue("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "network TEXT NOT NULL, "
    "currency TEXT NOT NULL, "
    "amount REAL NOT NULL, "
    "reported_at_ms INTEGER NOT NULL)";
constexpr const char* kInsertSql =
    "INSERT INTO ad_revenue(network, currency, amount, reported_at_ms) VALUES(?1, ?2, ?3, ?4)";
// Order comes from the growing id and not from reported_at_ms, because the wall clock can be set
// back between two reports.
constexpr const char* kSelectSql =
    "SELECT network, currency, amount, reported_at_ms FROM ad_revenue ORDER BY id";
// The longest a statement waits for another connection's lock before it fails as busy. The calling
// thread blocks for that time.
constexpr int kBusyTimeoutMs = 200;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view needs to live only for this call.
    // The length is passed, so no terminator is needed.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // A NULL column gives a null pointer, which becomes an empty string. The byte count is asked
    // for after the text because fetching the text may convert the value and change its length.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Whether the file holds an ad_revenue table with the columns we write, or
// no table of its own at all (a new file).
bool HasUsableSchema(sqlite3* db, std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(ad_revenue)", -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    int columns = 0;
    int found = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++columns;
        const std::string name = ColumnText(st, 1);
        if (name == "network" || name == "currency" || name == "amount" || name == "reported_at_ms") ++found;
    }
    sqlite3_finalize(st);
    // The loop ends on any code other than a row, so only SQLITE_DONE proves that the whole column
    // list was read.
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return false;
    }
    // No rows means the table does not exist yet and Prepare will create it. Columns beyond the
    // four, such as id, are tolerated; a table with id, network, currency and amount has found ==
    // 3 and is refused.
    if (columns > 0 && found != 4) {
        why = "its ad_revenue table has other columns";
        return false;
    }
    return true;
}

// The difference decides what happens to the file: Damaged lets OpenFile move it aside, Unusable
// leaves it where it is.
enum class ProbeStatus { Ok, Damaged, Unusable };

// The handle is not owned by this struct. It can be set whatever the status is, so the caller must
// close it or give it to a ledger.
struct Probe {
    ProbeStatus status = ProbeStatus::Ok;
    std::string why;
    sqlite3* db = nullptr;
};

bool IsDamageCode(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779 (0x30B),
    // and 0x0B is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void KeepJournalOnClose(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// Opens the file and checks it the way the preference store checks its own:
// the header, a quick check and the table's shape. Damaged files are moved
// aside by the caller; anything else that fails is only unusable.
Probe ProbeFile(const std::string& path) {
    Probe probe;
    auto fail = [&](int rc, const std::string& doing) {
        probe.status = IsDamageCode(rc) ? ProbeStatus::Damaged : ProbeStatus::Unusable;
        probe.why = doing + ": " + (probe.db ? sqlite3_errmsg(probe.db) : sqlite3_errstr(rc));
        return probe;
    };
    // A failed open usually still yields a handle. It supplies the error text and has to be closed
    // like any other.
    int rc = sqlite3_open_v2(path.c_str(), &probe.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "opening");
    sqlite3_extended_result_codes(probe.db, 1);
    sqlite3_busy_timeout(probe.db, kBusyTimeoutMs);
    // Until the file is proven, closing must not delete its journal: the
    // journal holds the latest reports and goes aside with the file.
    KeepJournalOnClose(probe.db, true);

    sqlite3_stmt* st = nullptr;
    // Opening does not read the file's content, so a file that is no database first shows itself
    // here.
    rc = sqlite3_prepare_v2(probe.db, "PRAGMA quick_check", -1, &st, nullptr);
    std::string check;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // A sound file gives the single row "ok". Otherwise there may be many rows; the first
            // is enough for the log, but the loop runs on to get the final result code.
            if (check.empty()) check = ColumnText(st, 0);
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return fail(rc, "checking the file");
    if (check != "ok") {
        probe.status = ProbeStatus::Damaged;
        probe.why = "integrity check: " + check;
        return probe;
    }
    std::string why;
    if (!HasUsableSchema(probe.db, why)) {
        probe.status = ProbeStatus::Damaged;
        probe.why = why;
        return probe;
    }
    // SQLite may open a write-protected file read-only although read-write was asked for, so this
    // has to be checked separately.
    if (sqlite3_db_readonly(probe.db, "main") == 1) {
        probe.status = ProbeStatus::Unusable;
        probe.why = "the file is read-only";
        return probe;
    }
    // This comes after the checks because switching the journal mode can write to the file, and a
    // file that failed a check must stay as it was found.
    rc = sqlite3_exec(probe.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "switching the journal to WAL");
    KeepJournalOnClose(probe.db, false);
    return probe;
}

}  // namespace

AttributionLedger::AttributionLedger(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

AttributionLedger::~AttributionLedger() {
    // The last attempt to save what is waiting. It needs the insert statement, so it runs before
    // the statement and then the connection are released.
    if (!pending_.empty()) FlushPending();
    sqlite3_finalize(insert_);
    sqlite3_close_v2(db_);
}

bool AttributionLedger::Prepare() {
    // The table must exist before the insert can be compiled against it. If either step fails
    // insert_ stays null, which Write treats as a failed write.
    return sqlite3_exec(db_, kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kInsertSql, -1, SQLITE_PREPARE_PERSISTENT, &insert_, nullptr) == SQLITE_OK;
}

std::unique_ptr<AttributionLedger> AttributionLedger::OpenMemory() {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The ledger takes the handle even when the open failed, so its destructor closes it in every
    // case.
    std::unique_ptr<AttributionLedger> ledger(new AttributionLedger(db, ""));
    if (rc != SQLITE_OK || !ledger->Prepare()) {
        // Only when out of memory; reports then wait in the pending list.
        Debug::LogError(std::string("Attribution ledger: cannot create the memory ledger (") + sqlite3_errstr(rc) +
                        ")");
    }
    return ledger;
}

std::unique_ptr<AttributionLedger> AttributionLedger::OpenFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p(path);
    // An error here is not examined: if the folder is still missing, the open in ProbeFile fails
    // and reports it.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);

    Probe probe = ProbeFile(path);
    if (probe.status == ProbeStatus::Damaged) {
        // The connection must be closed before the file is moved. ProbeFile left journal keeping
        // switched on, so the close does not delete the -wal file that has to go along.
        sqlite3_close_v2(probe.db);
        probe.db = nullptr;
        std::string why;
        const std::string aside = FileAside::MoveAside(path, why);
        if (aside.empty()) {
            // The status stays Damaged and the handle null, so control passes both blocks below
            // and ends in the memory ledger.
            probe.why = "it is damaged (" + probe.why + ") and could not be moved aside: " + why;
        } else {
            Debug::LogError("Attribution ledger " + path + " is damaged (" + probe.why + "); moved it to " + aside +
                            " and started an empty ledger");
            probe = ProbeFile(path);
        }
    }
    if (probe.status == ProbeStatus::Ok) {
        std::unique_ptr<AttributionLedger> ledger(new AttributionLedger(probe.db, path));
        if (ledger->Prepare()) return ledger;
        // The message belongs to the connection, so it is copied before the ledger closes it. The
        // null below then prevents a second close.
        probe.why = sqlite3_errmsg(probe.db);
        ledger.reset();  // closes the connection
        probe.db = nullptr;
    }
    if (probe.db) sqlite3_close_v2(probe.db);
    // A file that is merely unusable (locked, read-only, no room) is left as
    // it is; the reports of this run are not lost, only not saved.
    Debug::LogError("Attribution ledger: cannot use " + path + " (" + probe.why +
                    "); this run keeps its revenue reports in memory");
    return OpenMemory();
}

bool AttributionLedger::IsValid(const AdRevenueReport& r, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (r.networkName.empty()) return fail("the network name is empty");
    if (r.currency.size() != 3 ||
        !std::all_of(r.currency.begin(), r.currency.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return fail("the currency is not a three-letter code");
    }
    // isfinite refuses NaN and infinity. Zero is refused too, so an ad whose revenue is unknown
    // (0) leaves no row.
    if (!std::isfinite(r.amount) || !(r.amount > 0.0)) return fail("the amount is not a number above 0");
    return true;
}

bool AttributionLedger::ReportAdRevenue(const AdRevenueReport& report) {
    std::string why;
    if (!IsValid(report, &why)) {
        Debug::LogError("Attribution: ad revenue report refused: " + why);
        return false;
    }
    Entry e{report.networkName, report.currency, report.amount, NowMs()};
    FlushPending();
    // While older entries wait, the new one must queue behind them or it would get a lower id.
    // With A and B pending, if A is written and B fails, C joins as B, C. The result is true
    // either way: it means accepted, not saved.
    if (!pending_.empty() || !Write(e)) pending_.push_back(std::move(e));
    return true;
}

bool AttributionLedger::Write(const Entry& e) {
    if (!insert_) return false;
    int rc = BindText(insert_, 1, e.networkName);
    if (rc == SQLITE_OK) rc = BindText(insert_, 2, e.currency);
    if (rc == SQLITE_OK) rc = sqlite3_bind_double(insert_, 3, e.amount);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(insert_, 4, e.reportedAtMs);
    if (rc == SQLITE_OK) rc = sqlite3_step(insert_);
    // Runs after failures too: a statement has to be reset before it can be bound again, and the
    // reset lets go of its locks.
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (rc == SQLITE_DONE) {
        // Arms the log line again, so each run of failures is logged once and not once per retry.
        reportedWriteFailure_ = false;
        return true;
    }
    if (!reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        Debug::LogError(std::string("Attribution ledger: cannot save a revenue report (") +
                        (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) + "); it is kept and retried");
    }
    return false;
}

// Stops at the first failure and removes only the written front part. With three entries and a
// failure on the third, written is 2 and the third stays first in line.
void AttributionLedger::FlushPending() {
    size_t written = 0;
    while (written < pending_.size() && Write(pending_[written])) ++written;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(written));
}

// Appending the pending entries keeps the order of arrival, because ReportAdRevenue writes nothing
// newer while an older entry waits. If the query cannot be prepared, only the pending entries are
// returned.
std::vector<AttributionLedger::Entry> AttributionLedger::Entries() const {
    std::vector<Entry> out;
    sqlite3_stmt* st = nullptr;
    if (db_ && sqlite3_prepare_v2(db_, kSelectSql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            out.push_back(Entry{ColumnText(st, 0), ColumnText(st, 1), sqlite3_column_double(st, 2),
                                sqlite3_column_int64(st, 3)});
        }
    }
    sqlite3_finalize(st);
    out.insert(out.end(), pending_.begin(), pending_.end());
    return out;
}

// Loads every row to count them, so the cost grows with the ledger.
size_t AttributionLedger::Count() const { return Entries().size(); }

// The currency must match exactly, and nothing is converted; one without reports gives 0.
double AttributionLedger::Total(std::string_view currency) const {
    double sum = 0.0;
    for (const Entry& e : Entries()) {
        if (e.currency == currency) sum += e.amount;
    }
    return sum;
}

}  // namespace eng
