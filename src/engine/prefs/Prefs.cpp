/*
 * Keeps one process-wide preference store and forwards the static calls to it. The calls reach it
 * through Store, which creates a memory store on first use, while OpenFile and UseMemory replace
 * it and a runtime reset drops it. DefaultPath only works out a file name from the environment;
 * passing it to OpenFile is up to the caller.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace eng {
namespace {

// A function-local static is built on first use, so the store pointer is ready even for a call
// made during static initialisation.
std::unique_ptr<PrefStore>& Current() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service or a stripped environment): ask the user database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, so a fixed size stands in.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives return code 0 with found still null, so both are tested.
    // pw_dir points into buf and must be copied into the returned string before buf goes away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "";
}

}  // namespace

// The reference lasts until the next OpenFile, UseMemory or runtime reset destroys the store, so
// do not keep it across those.
PrefStore& Prefs::Store() {
    auto& store = Current();
    if (!store) store = SqlitePrefStore::OpenMemory();
    return *store;
}

void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().FindInt(key).value_or(defaultValue); }
void Prefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().FindFloat(key).value_or(defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (auto v = Store().FindString(key)) return std::move(*v);
    return std::string(defaultValue);
}
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Prefs::DeleteAll() { Store().DeleteAll(); }
void Prefs::Save() { Store().Save(); }

bool Prefs::OpenFile(const std::string& path) {
    // Close the old store first: it may be the same file.
    Current().reset();
    SqlitePrefStore::OpenResult result;
    Current() = SqlitePrefStore::OpenFile(path, &result);
    // Only the fall-back to memory counts as failure; a damaged file that was moved aside has left
    // a working store at path.
    if (result.outcome == SqlitePrefStore::OpenOutcome::FellBackToMemory) return false;
    Debug::Log("Preferences: " + path);
    return true;
}

void Prefs::UseMemory() {
    Current().reset();
    Current() = SqlitePrefStore::OpenMemory();
}

std::string Prefs::DefaultPath() {
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/veloq/prefs.db";
    std::string home = HomeFolder();
    if (home.empty()) return "veloq/prefs.db";
    // Avoids a double slash: "/home/p/" becomes "/home/p". A HOME of "/" becomes empty, and the
    // result is still absolute: "/.local/share/veloq/prefs.db".
    if (home.back() == '/') home.pop_back();
    return home + "/.local/share/veloq/prefs.db";
}

std::string Prefs::CurrentPath() { return Store().Path(); }

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"preference store", [] { Current().reset(); }};
}  // namespace

}  // namespace eng
