// The SQLite preference store: one file (or SQLite's :memory: for tests) with
// one table, prefs(key TEXT PRIMARY KEY, kind INTEGER, value).
//
// Every value is also held in memory, so reads never touch the disk and a
// write that fails (disk full, file locked by another program) loses
// nothing for the session: the failure is logged once per kind of failure
// and the write is retried, in order, by the next write and by Save.
//
// The file runs in WAL mode with synchronous=NORMAL: each write is its own
// autocommit transaction and survives the process being killed right after
// it returns. Keys and values are always bound as statement parameters.
//
// Opening checks the file (header, quick_check, schema). A damaged file is
// moved aside as "<name>.corrupt-<YYYYmmdd-HHMMSS>" with its -wal and -shm,
// the error names both paths, and an empty store starts at the original
// path. When that is impossible, or the file or folder cannot be written,
// the store falls back to memory (keeping whatever it could read) and says
// so in the log. A value stored in another form than its kind's is read
// where that is exact ('5000' or 12.0 as an int); one that cannot be read is
// named in the log and the file is first copied aside as
// "<name>.unreadable-<YYYYmmdd-HHMMSS>", so its old value is never lost.
#pragma once

#include "engine/prefs/PrefStore.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqlitePrefStore final : public PrefStore {
public:
    enum class OpenOutcome {
        Opened,            // the file at the path is in use
        MovedAsideDamaged, // a damaged file was moved aside; a fresh one is in use
        FellBackToMemory,  // the file could not be used; the store lives in memory
    };
    struct OpenResult {
        OpenOutcome outcome = OpenOutcome::Opened;
        std::string asidePath;  // where a damaged file went, if it was moved
        // Where a copy of the file went because some rows could not be read
        // (their keys read as the defaults until the game writes them).
        std::string unreadableCopyPath;
    };

    static std::unique_ptr<SqlitePrefStore> OpenMemory();
    // Never null: on failure the result is a memory store (see OpenResult).
    static std::unique_ptr<SqlitePrefStore> OpenFile(const std::string& path, OpenResult* result = nullptr);

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::optional<int> FindInt(std::string_view key) const override;
    std::optional<float> FindFloat(std::string_view key) const override;
    std::optional<std::string> FindString(std::string_view key) const override;
    std::optional<PrefKind> KindOf(std::string_view key) const override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    void Save() override;
    const std::string& Path() const override { return path_; }

    // Writes that failed and wait to be retried.
    size_t PendingWrites() const { return pending_.size(); }

    // Variant index == PrefKind.
    using Value = std::variant<int, float, std::string>;

private:
    struct Op {
        enum class Type { Upsert, Delete, DeleteAllRows } type;
        std::string key;
        Value value;
    };

    SqlitePrefStore(sqlite3* db, std::string path);
    bool Prepare();
    void Put(std::string_view key, Value value);
    void Apply(Op op);
    int Execute(const Op& op);
    bool FlushPending();
    void ReportFailure(const char* what, int code, std::string detail = {});
    void Seed(const std::map<std::string, Value, std::less<>>& entries);

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::vector<Op> pending_;
    std::set<std::string> reported_;
};

}  // namespace eng
