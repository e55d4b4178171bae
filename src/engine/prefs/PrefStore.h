// The backend behind the preference facade: int, float and string values
// under string keys.
//
// One key holds one value of one kind; writing another kind replaces it. A
// read that asks for a different kind than the stored one finds nothing, so
// the caller's default applies (the facade turns "nothing" into the default).
// Implementations: SqlitePrefStore over a file or over SQLite's :memory:.
// Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Numbers stored in the kind column of the store; never renumber them, files
// on players' disks carry them.
enum class PrefKind : int { Int = 0, Float = 1, String = 2 };

class PrefStore {
public:
    virtual ~PrefStore() = default;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Empty when the key is missing or holds another kind.
    virtual std::optional<int> FindInt(std::string_view key) const = 0;
    virtual std::optional<float> FindFloat(std::string_view key) const = 0;
    virtual std::optional<std::string> FindString(std::string_view key) const = 0;
    virtual std::optional<PrefKind> KindOf(std::string_view key) const = 0;

    // True for a key of any kind.
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Every key, in ascending byte order.
    virtual std::vector<std::string> Keys() const = 0;

    // Every write is already durable when it returns; Save retries writes
    // that failed earlier and checkpoints the journal into the main file.
    virtual void Save() = 0;

    // The file behind the store, "" for a memory store.
    virtual const std::string& Path() const = 0;
};

}  // namespace eng
