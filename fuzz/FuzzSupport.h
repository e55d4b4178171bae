// Shared by the fuzz targets: a quiet log and a private scratch folder.
//
// Every target defines LLVMFuzzerTestOneInput. Built with libFuzzer it is
// driven by the fuzzer; in the ordinary build ReplayMain.cpp calls it once
// per file of the committed corpus, so ctest replays every seed and every
// kept crash input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Error lines are the expected answer to most inputs; printing them would
// only slow the fuzzer down.
inline void QuietLog() {
    static const bool done = [] {
        eng::Debug::SetStderrEnabled(false);
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own below the temporary folder (RAM-backed
// where there is one), emptied on request.
class Scratch {
public:
    explicit Scratch(const std::string& name) {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        dir_ = base / ("veloq_fuzz_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    // Removes everything in the folder and writes one file into it.
    std::filesystem::path Write(const std::string& file, const uint8_t* data, size_t size) const {
        Clear();
        const auto path = dir_ / file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::filesystem::path dir_;
};

}  // namespace fuzz
