// Reading and writing a SqlitePrefStore once it is open; opening, checking
// and recovering the file live in SqlitePrefOpen.cpp.
#include "engine/prefs/SqlitePrefStore.h"

#include "engine/platform/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace eng {
namespace {

// A conflict on the key rewrites kind and value together, so a key keeps a single row when its
// kind changes. The value column has no declared type, so SQLite stores what is bound without
// converting it.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

// Binds a byte string as TEXT with its exact length (no terminator needed).
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so text need not outlive the call. A null data
    // pointer would bind NULL instead of empty text; the callers here pass std::string, whose
    // data() is never null.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Runs a cached statement to completion and leaves it ready for reuse.
int StepOnce(sqlite3_stmt* stmt) {
    // The result is saved first, because reset and clear_bindings return codes of their own.
    // Resetting also ends the statement's hold on the database, and clearing frees the copied key
    // and value.
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

}  // namespace

// Takes ownership of db, which the destructor closes. The statements do not work until Prepare has
// succeeded.
SqlitePrefStore::SqlitePrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqlitePrefStore::~SqlitePrefStore() {
    // Last chance for writes that failed earlier.
    if (!pending_.empty()) FlushPending();
    // The flush above needs the statements and the connection, so they are released only after it.
    // Finalizing a null statement does nothing, which covers a store whose Prepare failed. Changes
    // that could not be flushed are lost with the object.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close_v2(db_);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenMemory() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The store takes the handle before rc is looked at, because SQLite can hand back a connection
    // that needs closing even when opening fails.
    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(db, ""));
    if (rc != SQLITE_OK ||
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        !store->Prepare()) {
        // Only possible when out of memory. The map still holds every value,
        // so the store keeps working; writes report the failure once.
        Debug::LogError(std::string("Preference store: cannot create the memory store (") +
                        sqlite3_errstr(rc) + ")");
    }
    return store;
}

// The prefs table must exist already, since SQLite checks table names when it compiles a
// statement. The chain stops at the first failure; Execute answers SQLITE_MISUSE for a statement
// that is null.
bool SqlitePrefStore::Prepare() {
    return sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kDeleteSql, -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kDeleteAllSql, -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr) == SQLITE_OK;
}

// Goes through Put, so the values land in both the map and the table. OpenFile uses it to carry
// what it could read from an unusable file into the memory store.
void SqlitePrefStore::Seed(const std::map<std::string, Value, std::less<>>& entries) {
    for (const auto& [key, value] : entries) Put(key, value);
}

void SqlitePrefStore::SetInt(std::string_view key, int value) { Put(key, Value(value)); }
void SqlitePrefStore::SetFloat(std::string_view key, float value) { Put(key, Value(value)); }
void SqlitePrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, Value(std::string(value)));
}

// Changes the map first and the database second. Reads are answered from the map alone, so the new
// value is visible at once even if the write fails and has to wait in pending_. The map gets a
// copy because the value itself is then moved into the Op.
void SqlitePrefStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    Apply(Op{Op::Type::Upsert, std::string(key), std::move(value)});
}

std::optional<int> SqlitePrefStore::FindInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The kind must match exactly: a stored float is not converted to int but reported as nothing,
    // and likewise in the other Find methods.
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<float> SqlitePrefStore::FindFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> SqlitePrefStore::FindString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<PrefKind> SqlitePrefStore::KindOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The variant index doubles as the stored kind number, so the alternatives of Value must stay
    // in the order of PrefKind: int 0, float 1, string 2.
    return static_cast<PrefKind>(it->second.index());
}

bool SqlitePrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SqlitePrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // A key that is not in the map causes no database write.
    if (it == values_.end()) return;
    values_.erase(it);
    Apply(Op{Op::Type::Delete, std::string(key), Value()});
}

// Runs even when the map is empty, because the file may hold rows that were never loaded, such as
// those of an unknown kind.
void SqlitePrefStore::DeleteAll() {
    values_.clear();
    Apply(Op{Op::Type::DeleteAllRows, std::string(), Value()});
}

// The map is ordered by std::string comparison, which gives the ascending byte order PrefStore
// promises.
std::vector<std::string> SqlitePrefStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
}

// With nothing waiting, the change runs on its own and SQLite commits it before Execute returns. A
// failed change starts the queue, and from then on each further change retries the whole queue
// until a flush succeeds.
void SqlitePrefStore::Apply(Op op) {
    if (pending_.empty()) {
        int rc = Execute(op);
        if (rc == SQLITE_DONE) return;
        ReportFailure("saving a change", rc);
        pending_.push_back(std::move(op));
        return;
    }
    // Earlier writes are still waiting: queue behind them so the file sees
    // every change in order, dropping queued changes this one overrides.
    if (op.type == Op::Type::DeleteAllRows) {
        pending_.clear();
    } else {
        // With a=1 and b=2 queued, setting a=3 leaves b=2, a=3, so the queue holds at most one
        // change per key. A queued DeleteAllRows stays, as it must still clear the older rows
        // before the later changes run.
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const Op& p) { return p.type != Op::Type::DeleteAllRows && p.key == op.key; }),
                       pending_.end());
    }
    pending_.push_back(std::move(op));
    FlushPending();
}

// Success is SQLITE_DONE, not SQLITE_OK. It touches neither values_ nor pending_; queueing and
// reporting are left to Apply and FlushPending.
int SqlitePrefStore::Execute(const Op& op) {
    switch (op.type) {
        case Op::Type::Upsert: {
            // The statement is null when Prepare failed. Returning an error makes Apply queue the
            // change like any other failed write.
            if (!upsert_) return SQLITE_MISUSE;
            BindText(upsert_, 1, op.key);
            sqlite3_bind_int(upsert_, 2, static_cast<int>(op.value.index()));
            if (const int* i = std::get_if<int>(&op.value)) {
                sqlite3_bind_int(upsert_, 3, *i);
            } else if (const float* f = std::get_if<float>(&op.value)) {
                // Widening is exact, so the float reads back bit for bit (NaN
                // is stored as NULL by SQLite and read back as NaN).
                sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
            } else {
                BindText(upsert_, 3, std::get<std::string>(op.value));
            }
            return StepOnce(upsert_);
        }
        case Op::Type::Delete:
            if (!delete_) return SQLITE_MISUSE;
            BindText(delete_, 1, op.key);
            return StepOnce(delete_);
        case Op::Type::DeleteAllRows:
            if (!deleteAll_) return SQLITE_MISUSE;
            return StepOnce(deleteAll_);
    }
    return SQLITE_MISUSE;
}

// Writes the queue in order and empties it only after COMMIT succeeds; on failure the queue stays
// whole for the next try.
bool SqlitePrefStore::FlushPending() {
    if (pending_.empty()) return true;
    // One transaction, so a flush that fails half-way leaves the file as it was.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // IMMEDIATE takes the write lock at BEGIN, so a file locked by another writer fails here,
    // before any change has run.
    if (rc == SQLITE_OK) {
        for (const Op& op : pending_) {
            rc = Execute(op);
            if (rc != SQLITE_DONE) break;
        }
        // Execute ends in SQLITE_DONE but sqlite3_exec in SQLITE_OK, so rc is SQLITE_OK below only
        // if the COMMIT went through.
        if (rc == SQLITE_DONE) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        std::string detail = sqlite3_errmsg(db_);  // before ROLLBACK replaces it
        // Autocommit is off only while a transaction is open. It is already on again if BEGIN
        // failed or SQLite rolled back by itself, and a ROLLBACK would then be an error.
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        ReportFailure("saving a change", rc, detail);
        return false;
    }
    pending_.clear();
    Debug::Log("Preference store " + (path_.empty() ? std::string(":memory:") : path_) +
               ": earlier failed writes are now saved");
    return true;
}

void SqlitePrefStore::Save() {
    if (!pending_.empty()) FlushPending();
    if (path_.empty()) return;
    // PASSIVE copies what it can from the journal into the main file without waiting for other
    // connections. A memory store has no such journal, hence the return above.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) ReportFailure("checkpointing", rc);
}

void SqlitePrefStore::ReportFailure(const char* what, int code, std::string detail) {
    // Once per kind of operation and error code: a failing disk must not
    // flood the log every frame.
    std::string id = std::string(what) + "/" + std::to_string(code);
    // insert reports whether the id is new. SQLITE_BUSY (5) while saving gives "saving a
    // change/5", logged the first time and then skipped for the life of this store.
    if (!reported_.insert(id).second) return;
    // FlushPending passes its own detail because its ROLLBACK may have replaced the connection's
    // message by now; the other callers rely on the connection's latest error.
    if (detail.empty()) detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    Debug::LogError("Preference store " + (path_.empty() ? std::string(":memory:") : path_) + ": " + what +
                    " failed (" + detail + "); the change is kept for this session and retried later");
}

}  // namespace eng
