// A throw-away asset folder for tests: points the resource store at it (data
// assets then load from it) and removes both on destruction. Make one after
// the fixture's SetUp: the runtime reset returns the store to its default.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/assets/Resources.h"

class TempAssetRoot {
public:
    TempAssetRoot() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("veloq_profile_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(root_);
        eng::Resources::SetAssetRoot(root_.string());
    }
    ~TempAssetRoot() {
        eng::Resources::SetAssetRoot("");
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
