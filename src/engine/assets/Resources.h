// The game's built-in resource store: JSON data assets addressed by name.
//
// A name maps to a file below the asset root: "Veloq_PlayerCars" is
// <root>/Veloq_PlayerCars.json and "Drivo Assets/Drivo_Settings" is
// <root>/Drivo Assets/Drivo_Settings.json. Names are relative and may not
// contain ".." (or start with a drive or a slash), so no name reaches a file
// outside the root; such names are refused with an error line.
//
// The asset root, first match wins:
//   1. the folder given to SetAssetRoot,
//   2. the environment variable VELOQ_ASSET_DIR,
//   3. <folder of the executable>/../share/veloq/assets (an installed game),
//   4. <folder of the executable>/assets (a game unpacked next to its data),
//   5. the source tree's assets/ folder (runs from the build tree).
//
// Every data asset file is a JSON object whose "type" field names its class.
// A typed load, Load<T>(name), needs from T:
//   static constexpr std::string_view ResourceType = "T";
//   static std::unique_ptr<T> FromJson(eng::AssetReader& reader);
// and returns none (logged, never thrown) when the file is missing, is not
// valid JSON (the line and column of the fault are logged), names another
// type, or has a field of the wrong JSON type.
//
// Main thread; loads are rare (each asset class caches its instance).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetReader.h"

namespace eng {

class Resources {
public:
    // Overrides the asset root; an empty path returns to the search above.
    static void SetAssetRoot(std::string path);
    static std::string AssetRoot();
    // Counts SetAssetRoot calls. A cache of loaded data assets keeps the
    // revision it loaded under and loads again once it differs, so a data
    // asset always comes from the root in use.
    static uint64_t rootRevision();

    // The file a name maps to, or none (with an error line) for a name that is
    // empty, absolute or climbs out of the root.
    static std::optional<std::filesystem::path> FilePath(std::string_view name);
    // Whether the name is acceptable and its file exists; logs nothing for a
    // missing file.
    static bool Exists(std::string_view name);

    // Parses the named file and checks its "type" against expectedType (any
    // type when empty), then hands the top-level object to build. True when
    // every step succeeded, build returned true and no field was mistyped.
    using Builder = std::function<bool(AssetReader&)>;
    static bool Read(std::string_view name, std::string_view expectedType, const Builder& build);

    template <typename T>
    static std::unique_ptr<T> Load(std::string_view name) {
        std::unique_ptr<T> asset;
        const bool ok = Read(name, T::ResourceType, [&asset](AssetReader& reader) {
            asset = T::FromJson(reader);
            return asset != nullptr;
        });
        if (!ok) asset.reset();  // the hook may have built it before a field turned out wrong
        return asset;
    }
};

// The shared instance of a data asset, loaded on first use. A failed load is
// remembered (a configuration fault, logged once) until the asset root
// changes or Reload is called; either loads again. Instances replaced that
// way stay alive until Clear, so pointers the game took earlier still read
// the data they were given. Main thread only.
template <typename T>
class LoadedAsset {
public:
    // The instance for the root in use; load builds it (may return null).
    template <typename LoadFn>
    T* Get(LoadFn&& load) {
        if (!loaded_ || revision_ != Resources::rootRevision()) Load(load);
        return asset_.get();
    }
    template <typename LoadFn>
    T* Reload(LoadFn&& load) {
        Load(load);
        return asset_.get();
    }
    // Drops every instance; for when nothing can still point into them.
    void Clear() {
        loaded_ = false;
        asset_.reset();
        retired_.clear();
    }

private:
    template <typename LoadFn>
    void Load(LoadFn& load) {
        if (asset_) retired_.push_back(std::move(asset_));
        loaded_ = true;
        revision_ = Resources::rootRevision();
        asset_ = load();
    }

    bool loaded_ = false;
    uint64_t revision_ = 0;
    std::unique_ptr<T> asset_;
    std::vector<std::unique_ptr<T>> retired_;
};

}  // namespace eng
