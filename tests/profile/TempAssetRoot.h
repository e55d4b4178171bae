// A throw-away asset folder for tests: points the resource store at it, forgets
// every cached data asset, and removes both on destruction.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/assets/Resources.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "profile/Veloq_Wheels.h"

inline void ForgetDataAssets() {
    Veloq_PlayerCars::ResetForTests();
    Veloq_SkorvaneProperties::ResetForTests();
    Veloq_Wheels::ResetForTests();
}

class TempAssetRoot {
public:
    TempAssetRoot() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("veloq_profile_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(root_);
        eng::Resources::SetAssetRoot(root_.string());
        ForgetDataAssets();
    }
    ~TempAssetRoot() {
        eng::Resources::SetAssetRoot("");
        ForgetDataAssets();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    void Write(const std::string& name, const std::string& json) const {
        std::ofstream(root_ / (name + ".json"), std::ios::binary) << json;
    }

private:
    std::filesystem::path root_;
};
