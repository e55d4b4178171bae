// The preference store the game uses: ints, floats and strings under string
// keys, kept in one SQLite file in the player's data folder.
//
// A static facade over the current PrefStore. Until OpenFile or UseMemory is
// called it uses a fresh in-memory store, so nothing crashes on a missing
// store. Every write is durable when it returns (the store survives the
// process being killed right after). Main thread only.
//
// Kinds are strict, as players' files and mainstream stores expect: a value
// written as one kind reads as the caller's default when asked for as
// another (SetFloat("a", 1) then GetInt("a", 7) returns 7); HasKey is true
// for a key of any kind.
#pragma once

#include "engine/prefs/PrefStore.h"

#include <string>
#include <string_view>

namespace eng {

class Prefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes are already durable; this retries failed writes and checkpoints.
    static void Save();

    // Switches to the store file at path (folders created). A damaged file is
    // moved aside and a fresh one started at path: that still returns true.
    // Returns false when the file cannot be used at all and the facade fell
    // back to an in-memory store (the error is logged).
    static bool OpenFile(const std::string& path);
    // Switches to a fresh, empty in-memory store (tests).
    static void UseMemory();
    // $XDG_DATA_HOME/veloq/prefs.db, or ~/.local/share/veloq/prefs.db.
    static std::string DefaultPath();
    // The file in use, "" for a memory store.
    static std::string CurrentPath();
    static PrefStore& Store();
};

}  // namespace eng
