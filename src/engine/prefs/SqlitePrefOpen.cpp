// Opening a preference file: checking it, moving a damaged one aside, and
// falling back to memory when the file cannot be used.
#include "engine/prefs/SqlitePrefStore.h"

#include "engine/platform/FileAside.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

using Entries = std::map<std::string, SqlitePrefStore::Value, std::less<>>;

// Long enough to ride out another program briefly holding the file, short
// enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 200;

enum class ProbeStatus { Ok, Damaged, Unusable };

struct Probe {
    ProbeStatus status = ProbeStatus::Ok;
    std::string reason;
    sqlite3* db = nullptr;
    Entries entries;  // what could be read, even when the file is unusable
    std::vector<std::string> unreadable;  // keys of known kinds whose value could not be read
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Fills the probe's verdict from a failed SQLite call.
void Fail(Probe& probe, int rc, const std::string& doing) {
    probe.status = IsDamageCode(rc) ? ProbeStatus::Damaged : ProbeStatus::Unusable;
    probe.reason = doing + ": " + (probe.db ? sqlite3_errmsg(probe.db) : sqlite3_errstr(rc));
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // SQLITE_ROW while rows come, SQLITE_DONE at the end, else the error.
    int Step() { return rc_ == SQLITE_OK || rc_ == SQLITE_ROW ? (rc_ = sqlite3_step(stmt_)) : rc_; }
    int Result() const { return rc_; }
    std::string Text(int column) const {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        int n = sqlite3_column_bytes(stmt_, column);
        return p ? std::string(p, static_cast<size_t>(n)) : std::string();
    }
    sqlite3_stmt* Raw() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs a pragma or query whose first column of the first row is text.
bool FirstText(Probe& probe, const char* sql, const char* doing, std::string& out) {
    Statement st(probe.db, sql);
    int rc = st.Step();
    if (rc == SQLITE_ROW) {
        out = st.Text(0);
        while ((rc = st.Step()) == SQLITE_ROW) {
        }
    }
    if (rc != SQLITE_DONE) {
        Fail(probe, rc, doing);
        return false;
    }
    return true;
}

bool CheckSchema(Probe& probe, bool& hasTable) {
    hasTable = false;
    int otherTables = 0;
    {
        Statement st(probe.db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        int rc;
        while ((rc = st.Step()) == SQLITE_ROW) {
            if (st.Text(0) == "prefs") hasTable = true; else ++otherTables;
        }
        if (rc != SQLITE_DONE) {
            Fail(probe, rc, "reading the schema");
            return false;
        }
    }
    if (!hasTable) {
        if (otherTables == 0) return true;  // a new, empty file
        probe.status = ProbeStatus::Damaged;
        probe.reason = "it holds other tables and no preference table";
        return false;
    }
    // Exactly key (the primary key), kind and value, as the statements expect.
    Statement st(probe.db, "PRAGMA table_info(prefs)");
    int columns = 0;
    bool ok = true;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        ++columns;
        std::string name = st.Text(1);
        bool pk = sqlite3_column_int(st.Raw(), 5) != 0;
        if (name == "key") ok = ok && pk;
        else if (name != "kind" && name != "value") ok = false;
        else ok = ok && !pk;
    }
    if (rc != SQLITE_DONE) {
        Fail(probe, rc, "reading the schema");
        return false;
    }
    if (!ok || columns != 3) {
        probe.status = ProbeStatus::Damaged;
        probe.reason = "its preference table has the wrong columns";
        return false;
    }
    return true;
}

const char* KindName(int kind) {
    switch (kind) {
        case static_cast<int>(PrefKind::Int): return "an int";
        case static_cast<int>(PrefKind::Float): return "a float";
        case static_cast<int>(PrefKind::String): return "a string";
        default: return "a value";
    }
}

// What a row's value looks like, for log lines: the value as SQLite shows it
// (cut short) and its storage class.
std::string Shown(sqlite3_stmt* s, int column) {
    static constexpr size_t kMost = 40;
    const int type = sqlite3_column_type(s, column);
    if (type == SQLITE_NULL) return "NULL";
    if (type == SQLITE_BLOB) return "a blob of " + std::to_string(sqlite3_column_bytes(s, column)) + " bytes";
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    std::string text = p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    return type == SQLITE_TEXT ? "the text '" + text + "'" : text;
}

std::string ShownValue(const SqlitePrefStore::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return Format::Float(*f);
    return "'" + std::get<std::string>(v) + "'";
}

// A whole number within int range, from a real or a text such as '5000'
// or '12.0'; 12.75 is not one.
std::optional<int> ExactInt(double v) {
    if (!std::isfinite(v) || std::trunc(v) != v) return std::nullopt;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

struct Decoded {
    std::optional<SqlitePrefStore::Value> value;
    bool converted = false;  // read from another storage class than its kind's own
};

// The row's value as its kind, where the stored form allows it exactly.
Decoded Decode(int kind, sqlite3_stmt* s, const Statement& st) {
    const int type = sqlite3_column_type(s, 2);
    auto text = [&] { return st.Text(2); };
    switch (kind) {
        case static_cast<int>(PrefKind::Int):
            if (type == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    return {static_cast<int>(v), false};
                }
                return {};
            }
            if (type == SQLITE_FLOAT) {
                if (auto v = ExactInt(sqlite3_column_double(s, 2))) return {*v, true};
                return {};
            }
            if (type == SQLITE_TEXT) {
                if (auto d = Format::ParseDouble(text())) {
                    if (auto v = ExactInt(*d)) return {*v, true};
                }
            }
            return {};
        case static_cast<int>(PrefKind::Float):
            if (type == SQLITE_NULL) return {std::numeric_limits<float>::quiet_NaN(), false};
            if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                return {static_cast<float>(sqlite3_column_double(s, 2)), false};
            }
            if (type == SQLITE_TEXT) {
                if (auto d = Format::ParseDouble(text())) return {static_cast<float>(*d), true};
            }
            return {};
        case static_cast<int>(PrefKind::String):
            if (type == SQLITE_TEXT || type == SQLITE_BLOB) return {text(), false};
            // A whole number reads back as the same digits; a real might not.
            if (type == SQLITE_INTEGER) return {std::to_string(sqlite3_column_int64(s, 2)), true};
            return {};
        default: return {};
    }
}

// Reads every row. A value stored in another form than its kind's (the
// text '5000' under an int) is read where that is exact, with a warning
// naming the key. A row that cannot be read is named too; its key reads as
// the caller's default, and OpenFile copies the file aside before a later
// write to the key can replace the row. Rows of a kind this build does not
// know are left in the file untouched.
bool LoadEntries(Probe& probe) {
    Statement st(probe.db, "SELECT key, kind, value FROM prefs");
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
        sqlite3_stmt* s = st.Raw();
        std::string key = st.Text(0);
        const int kind = sqlite3_column_int(s, 1);
        Decoded d = Decode(kind, s, st);
        if (d.value) {
            if (d.converted) {
                Debug::LogWarning("Preference store: \"" + key + "\" holds " + Shown(s, 2) + " for " +
                                  KindName(kind) + "; read it as " + ShownValue(*d.value));
            }
            probe.entries[key] = std::move(*d.value);
            continue;
        }
        if (kind < 0 || kind > static_cast<int>(PrefKind::String)) {
            Debug::LogWarning("Preference store: \"" + key + "\" has a kind (" + std::to_string(kind) +
                              ") this build does not know; left as it is");
            continue;
        }
        Debug::LogWarning("Preference store: \"" + key + "\" holds " + Shown(s, 2) + ", which is not " +
                          KindName(kind) + "; it reads as the default");
        probe.unreadable.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) {
        Fail(probe, rc, "reading the values");
        return false;
    }
    return true;
}

void SetPersistentJournal(sqlite3* db, bool keep) {
    int flag = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

Probe ProbeFile(const std::string& path) {
    Probe probe;
    int rc = sqlite3_open_v2(path.c_str(), &probe.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Fail(probe, rc, "opening");
        return probe;
    }
    sqlite3_extended_result_codes(probe.db, 1);
    sqlite3_busy_timeout(probe.db, kBusyTimeoutMs);
    // While the file is unproven, closing must not delete its journal: the
    // journal may hold the player's latest values and goes aside with it.
    SetPersistentJournal(probe.db, true);

    // The first read of the header reports a file that is not a database.
    std::string check;
    if (!FirstText(probe, "PRAGMA quick_check", "checking the file", check)) return probe;
    if (check != "ok") {
        probe.status = ProbeStatus::Damaged;
        probe.reason = "integrity check: " + check;
        return probe;
    }
    bool hasTable = false;
    if (!CheckSchema(probe, hasTable)) return probe;
    if (hasTable && !LoadEntries(probe)) return probe;

    if (sqlite3_db_readonly(probe.db, "main") == 1) {
        probe.status = ProbeStatus::Unusable;
        probe.reason = "the file is read-only";
        return probe;
    }
    std::string mode;
    if (!FirstText(probe, "PRAGMA journal_mode = WAL", "switching the journal to WAL", mode)) return probe;
    if (mode != "wal") {
        probe.status = ProbeStatus::Unusable;
        probe.reason = "cannot switch the journal to WAL (it stays " + mode + ")";
        return probe;
    }
    rc = sqlite3_exec(probe.db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(probe.db,
                          "CREATE TABLE IF NOT EXISTS prefs("
                          "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        Fail(probe, rc, "preparing the file");
        return probe;
    }
    // A healthy store tidies its journal away on close as usual.
    SetPersistentJournal(probe.db, false);
    return probe;
}

// Copies the whole store (journal included) to a new file before rows that
// cannot be read are replaced by the game's next writes; returns the copy's
// name, or "" with why.
std::string CopyAside(sqlite3* db, const std::string& path, std::string& why) {
    const std::string copy = FileAside::FreeName(path, ".unreadable-");
    Statement st(db, "VACUUM INTO ?");
    if (st.Result() == SQLITE_OK) sqlite3_bind_text(st.Raw(), 1, copy.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = st.Step();
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return "";
    }
    return copy;
}

// The newest copy beside the store when it already holds every one of these
// rows exactly as the store does (so a key the game never writes does not
// leave a new copy at every start); "" otherwise.
std::string KeptAlready(sqlite3* db, const std::string& path, const std::vector<std::string>& keys) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".unreadable-";
    std::string newest;
    std::error_code ec;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || name.ends_with("-wal") || name.ends_with("-shm")) continue;
        if (newest.empty() || name > fs::path(newest).filename().string()) newest = it->path().string();
    }
    if (newest.empty()) return "";
    {
        Statement attach(db, "ATTACH ? AS kept");
        if (attach.Result() == SQLITE_OK) sqlite3_bind_text(attach.Raw(), 1, newest.c_str(), -1, SQLITE_TRANSIENT);
        if (attach.Step() != SQLITE_DONE) return "";
    }
    bool all = true;
    {
        Statement same(db,
                       "SELECT 1 FROM main.prefs m JOIN kept.prefs k ON k.key = m.key "
                       "WHERE m.key = ? AND m.kind IS k.kind AND m.value IS k.value");
        for (const std::string& key : keys) {
            if (!all) break;
            sqlite3_reset(same.Raw());
            sqlite3_bind_text(same.Raw(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            all = sqlite3_step(same.Raw()) == SQLITE_ROW;
        }
    }
    sqlite3_exec(db, "DETACH kept", nullptr, nullptr, nullptr);
    return all ? newest : "";
}

void Close(Probe& probe) {
    sqlite3_close_v2(probe.db);
    probe.db = nullptr;
}

}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenFile(const std::string& path, OpenResult* result) {
    OpenResult local;
    OpenResult& out = result ? *result : local;
    out = OpenResult{};

    auto fallBack = [&](const std::string& why, const Entries& keep) {
        Debug::LogError("Preference store: cannot use " + path + " (" + why +
                        "); preferences live in memory and will not be saved this session");
        out.outcome = OpenOutcome::FellBackToMemory;
        std::unique_ptr<SqlitePrefStore> memory = OpenMemory();
        memory->Seed(keep);
        return memory;
    };

    if (path.empty()) return fallBack("no path given", {});
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
        if (ec) return fallBack("cannot create its folder: " + ec.message(), {});
    }

    Probe probe = ProbeFile(path);
    if (probe.status == ProbeStatus::Damaged) {
        Close(probe);
        std::string why;
        std::string aside = FileAside::MoveAside(path, why);
        if (aside.empty()) {
            return fallBack("the file is damaged (" + probe.reason + ") and could not be moved aside: " + why, {});
        }
        Debug::LogError("Preference store " + path + " is damaged (" + probe.reason + "); moved it to " + aside +
                        " and started an empty store");
        out.outcome = OpenOutcome::MovedAsideDamaged;
        out.asidePath = aside;
        probe = ProbeFile(path);
    }
    if (probe.status != ProbeStatus::Ok) {
        Close(probe);
        return fallBack(probe.reason, probe.entries);
    }

    if (!probe.unreadable.empty()) {
        std::string keys;
        for (const std::string& k : probe.unreadable) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        std::string why;
        const std::string kept = KeptAlready(probe.db, path, probe.unreadable);
        std::string copy = kept.empty() ? CopyAside(probe.db, path, why) : kept;
        if (!kept.empty()) {
            Debug::LogWarning("Preference store " + path + ": " + keys +
                              " could not be read; their old values are kept in " + kept);
            out.unreadableCopyPath = kept;
        } else if (copy.empty()) {
            Debug::LogError("Preference store " + path + ": could not copy it aside before " + keys +
                            " may be replaced (" + why + ")");
        } else {
            Debug::LogError("Preference store " + path + ": " + keys + " could not be read; copied the store to " +
                            copy + " so the old values are kept");
            out.unreadableCopyPath = copy;
        }
    }

    std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(probe.db, path));
    if (!store->Prepare()) {
        std::string why = std::string("preparing statements: ") + sqlite3_errmsg(probe.db);
        store.reset();  // closes the connection
        return fallBack(why, probe.entries);
    }
    store->values_ = std::move(probe.entries);
    return store;
}

}  // namespace eng
