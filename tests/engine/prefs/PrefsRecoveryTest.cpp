// What the file store does when things go wrong: the process is killed right
// after a write, the file is damaged or unusable, or the disk refuses a write.
#include "PrefsTestUtil.h"

#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Puts the file-backed store through failures and checks what can still be read: a writer killed
// after its writes, damaged files, paths that cannot be opened, a write lock held by another
// connection, and rows whose stored form does not match their kind. Most tests go through the
// Prefs facade, which has one current store, and open the path again to see what reached the file.
// Raw SQLite connections prepare or inspect files independently of the store.
class PrefsRecovery : public test::PrefsFileFixture {
protected:
    // Every file in the scratch folder whose name starts with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string name = entry.path().filename().string();
            // rfind with position 0 can only match at the start, which makes this a prefix test.
            if (name.rfind(prefix, 0) == 0) found.push_back(entry.path().string());
        }
        // Directory order is unspecified. Sorted, a moved file comes before its own -wal and -shm,
        // because a string sorts ahead of longer ones that begin with it.
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(PrefsRecovery, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    const std::string path = PathOf("prefs.db");
    // The child sends one byte through this pipe after its last write, so the parent kills it only
    // once both values have been set.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Debug::SetStderrEnabled(false);
        // _exit keeps the child from running the parent's exit handlers or flushing its copied
        // buffers. Leaving early also closes the child's end of the pipe, which the parent sees as
        // a read of 0 bytes.
        if (!Prefs::OpenFile(path)) _exit(2);
        Prefs::SetInt("Currency", 1234);
        Prefs::SetString("NickName", "Rider");
        char byte = 'w';
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        for (;;) pause();  // killed here, before any close or checkpoint
    }
    // While the parent held its own write end open, read would block forever if the child died
    // without writing.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer died before writing";
    close(ready[0]);
    // SIGKILL cannot be caught, so no handler or destructor in the child gets to close the store.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the file is opened
    // here.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(Prefs::OpenFile(path));
    EXPECT_EQ(Prefs::GetInt("Currency"), 1234);
    EXPECT_EQ(Prefs::GetString("NickName"), "Rider");
}

// One kind of damage: a label for the failure trace and a function that leaves a damaged file at
// the given path.
struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// Runs one or more SQL statements on the database at path through plain SQLite, creating the file
// if needed. A failed ASSERT returns from this helper only; the calling test carries on.
void MakeSqlite(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(PrefsRecovery, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
    const std::vector<Damage> cases = {
        {"garbage", [](const std::string& p) { WriteFile(p, std::string(5000, '\x5a') + "not a database"); }},
        {"other tables", [](const std::string& p) { MakeSqlite(p, "CREATE TABLE scores(name TEXT, points INT)"); }},
        {"wrong columns", [](const std::string& p) { MakeSqlite(p, "CREATE TABLE prefs(key TEXT, v BLOB)"); }},
        {"damaged page",
         [](const std::string& p) {
             {
                 ASSERT_TRUE(Prefs::OpenFile(p));
                 // 400 values of 100 bytes come to 40000 bytes, well past the three 4096-byte
                 // blocks the size check asks for.
                 for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
                 Prefs::UseMemory();  // closing checkpoints everything into the main file
             }
             std::string bytes = ReadFile(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Bytes 4096 to 12287 are overwritten. The first 4096 stay intact, header included,
             // so the file still looks like a SQLite database and the damage lies further in.
             for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = '\xab';
             WriteFile(p, bytes);
         }},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the case's index, giving prefs-0.db to prefs-3.db, so files
        // moved aside in one case are not found by the next.
        const std::string path = PathOf(std::string("prefs-") + std::to_string(&c - cases.data()) + ".db");
        c.make(path);
        // Read before opening, since the path holds a different, fresh file afterwards.
        const std::string damaged = ReadFile(path);
        // A journal left behind would sit beside the fresh database under the name SQLite looks
        // for, so it has to move together with the damaged file.
        WriteFile(path + "-wal", "stale journal");

        LogCapture log;
        ASSERT_TRUE(Prefs::OpenFile(path));  // the original path is in use again

        // The file and its journal (SQLite may have added an -shm beside it).
        std::vector<std::string> aside = FilesStartingWith(fs::path(path).filename().string() + ".corrupt-");
        ASSERT_GE(aside.size(), 2u);
        const std::string& moved = aside[0];
        EXPECT_TRUE(std::find(aside.begin(), aside.end(), moved + "-wal") != aside.end());
        EXPECT_EQ(ReadFile(moved), damaged);
        EXPECT_EQ(ReadFile(moved + "-wal"), "stale journal");
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, path + " is damaged"));
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, moved));

        EXPECT_TRUE(Prefs::Store().Keys().empty());
        Prefs::SetInt("Currency", 10);
        // Opening once more shows that the replacement is a lasting file and is not itself taken
        // for damaged.
        ASSERT_TRUE(Prefs::OpenFile(path));
        EXPECT_EQ(Prefs::GetInt("Currency"), 10);
        Prefs::UseMemory();
    }
}

TEST_F(PrefsRecovery, TwoDamagedFilesInOneSecondKeepBothCopies) {
    const std::string path = PathOf("prefs.db");
    WriteFile(path, "first garbage, long enough to be a header.......................................................");
    ASSERT_TRUE(Prefs::OpenFile(path));
    // Leaves the file store first, so the file is not rewritten underneath an open connection.
    Prefs::UseMemory();
    WriteFile(path, "second garbage, long enough to be a header......................................................");
    ASSERT_TRUE(Prefs::OpenFile(path));
    Prefs::UseMemory();
    std::vector<std::string> aside = FilesStartingWith("prefs.db.corrupt-");
    // No journal was planted here, so two entries mean two databases. Their differing contents
    // show that the second move did not replace the first copy.
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST_F(PrefsRecovery, AnUnusablePathFallsBackToMemory) {
    WriteFile(PathOf("plain-file"), "x");
    fs::create_directories(PathOf("a-folder.db"));
    // A path below a regular file, a path that is itself a folder, and an empty path.
    for (const std::string& path : {PathOf("plain-file/prefs.db"), PathOf("a-folder.db"), std::string()}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(Prefs::OpenFile(path));
        EXPECT_EQ(Prefs::CurrentPath(), "");
        EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "cannot use " + path));
        Prefs::SetInt("Level", 4);  // still a working store
        EXPECT_EQ(Prefs::GetInt("Level"), 4);
    }
    // Nothing was moved or overwritten.
    EXPECT_EQ(ReadFile(PathOf("plain-file")), "x");
    EXPECT_TRUE(fs::is_directory(PathOf("a-folder.db")));
}

TEST_F(PrefsRecovery, AFailedWriteIsKeptLoggedOnceAndSavedLater) {
    const std::string path = PathOf("prefs.db");
    ASSERT_TRUE(Prefs::OpenFile(path));
    Prefs::SetInt("Currency", 1);

    // Another connection holds the write lock, as another program might.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the lock at BEGIN and not at the first write, so this connection blocks
    // writers without changing a row.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Capturing starts once the lock is held, so the count covers three sets and one delete, which
    // together may log a single error.
    LogCapture log;
    Prefs::SetInt("Currency", 2);
    Prefs::SetInt("Diamond", 3);
    Prefs::DeleteKey("Currency");
    // The key was set to 2, deleted and set again, so the pending work must end at 4, not at an
    // older value or a missing key.
    Prefs::SetInt("Currency", 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, path));
    EXPECT_EQ(Prefs::GetInt("Currency"), 4);  // the session still sees its values
    EXPECT_EQ(Prefs::GetInt("Diamond"), 3);
    // The reference cast throws if the current store is not the SQLite one, so a silent fall back
    // to memory would fail the test.
    auto& store = dynamic_cast<SqlitePrefStore&>(Prefs::Store());
    EXPECT_GT(store.PendingWrites(), 0u);

    // The lock has to be released before Save, which can only then write what was held back.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    Prefs::Save();
    EXPECT_EQ(store.PendingWrites(), 0u);

    // Opening again may replace the store that the reference above points to, so the reference is
    // not used from here on.
    ASSERT_TRUE(Prefs::OpenFile(path));
    EXPECT_EQ(Prefs::GetInt("Currency"), 4);
    EXPECT_EQ(Prefs::GetInt("Diamond"), 3);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Rows written by hand or by another tool: the kind says int, float or
// string, the value's storage class may not match.
TEST_F(PrefsRecovery, NumbersStoredInAnotherFormAreReadWhereExactAndKeptAsideOtherwise) {
    struct Row {
        const char* key;
        const char* sql;           // kind, value
        std::optional<int> asInt;  // what GetInt reads (nullopt: the default)
    };
    // These rows all have kind 0, int. Text or a real is accepted when it is a whole number, as
    // '12.0' gives 12. 12.75 has a fraction, 3000000000 is above the int maximum of 2147483647,
    // and 'lots' and NULL are no numbers, so these read as missing.
    const Row rows[] = {
        {"TextInt", "0, '5000'", 5000},  {"RealInt", "0, 12.0", 12},   {"TextRealInt", "0, '12.0'", 12},
        {"Fraction", "0, 12.75", {}},    {"Words", "0, 'lots'", {}},   {"Huge", "0, 3000000000", {}},
        {"Null", "0, NULL", {}},
    };
    const std::string path = PathOf("prefs.db");
    // The value column has no declared type, so SQLite keeps each literal in the form it was
    // written: '5000' stays text and 12.0 stays a real.
    std::string sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                      "INSERT INTO prefs VALUES('TextFloat', 1, '2.5'), ('IntString', 2, 42)";
    // Each row adds another tuple to the INSERT begun above.
    for (const Row& r : rows) sql += std::string(", ('") + r.key + "', " + r.sql + ")";
    MakeSqlite(path, sql.c_str());

    LogCapture log;
    SqlitePrefStore::OpenResult result;
    auto store = SqlitePrefStore::OpenFile(path, &result);
    ASSERT_EQ(result.outcome, SqlitePrefStore::OpenOutcome::Opened);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        EXPECT_EQ(store->FindInt(r.key), r.asInt);
        EXPECT_TRUE(log.ContainsPart(LogLevel::Warning, std::string("\"") + r.key + "\""))
            << "every row read another way, or not at all, is named";
    }
    EXPECT_EQ(store->FindFloat("TextFloat"), 2.5f);
    EXPECT_EQ(store->FindString("IntString"), "42");

    // The unreadable values survive in a copy, even once the game has
    // written over them in the store itself.
    ASSERT_FALSE(result.unreadableCopyPath.empty());
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, result.unreadableCopyPath));
    EXPECT_TRUE(log.ContainsPart(LogLevel::Error, "\"Fraction\""));

    // Opening the same rows again makes no second copy.
    store.reset();
    SqlitePrefStore::OpenResult reopened;
    store = SqlitePrefStore::OpenFile(path, &reopened);
    EXPECT_EQ(reopened.unreadableCopyPath, result.unreadableCopyPath);
    EXPECT_EQ(FilesStartingWith("prefs.db.unreadable-").size(), 1u);

    store->SetInt("Fraction", 1);
    store.reset();
    sqlite3* copy = nullptr;
    // Read-only, so the check can neither create the copy nor alter it.
    ASSERT_EQ(sqlite3_open_v2(result.unreadableCopyPath.c_str(), &copy, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(copy, "SELECT value FROM prefs WHERE key = 'Fraction'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_DOUBLE_EQ(sqlite3_column_double(st, 0), 12.75);
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(st);
    sqlite3_close(copy);

    // A store whose rows all read needs no copy.
    LogCapture quiet;
    SqlitePrefStore::OpenResult again;
    store = SqlitePrefStore::OpenFile(PathOf("clean.db"), &again);
    store->SetInt("Currency", 5);
    store.reset();
    // The first open had no rows to judge; this one reads back a stored row, which is the case
    // that must not produce a copy.
    store = SqlitePrefStore::OpenFile(PathOf("clean.db"), &again);
    EXPECT_TRUE(again.unreadableCopyPath.empty());
    EXPECT_EQ(FilesStartingWith("clean.db.unreadable-").size(), 0u);
}

}  // namespace
}  // namespace eng
