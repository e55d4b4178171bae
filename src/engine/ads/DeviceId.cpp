/*
 * Makes a random hexadecimal id and keeps it in a one-line file. LoadOrCreate returns the stored
 * id when it is well formed; otherwise it generates one, saves it through a temporary file and
 * returns it whether or not the save worked.
 */
#include "engine/ads/DeviceId.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/platform/Log.h"

namespace eng {
namespace {

constexpr size_t kIdLength = 32;

}  // namespace

std::string DeviceId::Generate() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    id.reserve(kIdLength);
    while (id.size() < kIdLength) {
        uint32_t bits = device();
        // Each 32-bit draw gives eight digits, lowest four bits first: 0x1234ABCD adds "dcba4321".
        // Four draws fill the id.
        for (int i = 0; i < 8 && id.size() < kIdLength; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

// Capitals are refused, and so is a line ending in CR LF, since the CR makes it 33 characters
// long.
bool DeviceId::IsWellFormed(const std::string& id) {
    return id.size() == kIdLength &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string DeviceId::LoadOrCreate(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::string stored;
        std::getline(in, stored);
        if (IsWellFormed(stored)) return stored;
        Debug::LogWarning("Device id file " + path + " is not readable or malformed; a new id replaces it");
    }

    const std::string id = Generate();
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Written beside the target and renamed over it, so a crash leaves the
    // old file or the new one, never half of one.
    const fs::path temp = target.string() + ".tmp";
    bool saved = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        out.flush();
        saved = out.good();
    }
    if (saved) {
        // Access is narrowed to the owner before the rename, so the id does not appear under its
        // final name with wider permissions.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
        fs::rename(temp, target, ec);
        saved = !ec;
    }
    if (!saved) {
        fs::remove(temp, ec);
        Debug::LogWarning("Cannot save the device id to " + path + "; this run uses a temporary one");
    }
    return id;
}

}  // namespace eng
