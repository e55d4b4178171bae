// The device's identifier for the ad SDK ("set user id"): a random id made
// once and kept in a small file beside the player's profile, so the same
// install keeps the same id across runs. It is not derived from the machine
// id or anything else about the machine, and it never goes to the log.
//
// The id is 32 lower-case hexadecimal characters from the system's random
// device. A missing or malformed file gets a new id; when the file cannot be
// written the id still serves this run (logged without the id).
#pragma once

#include <string>

namespace eng {

class DeviceId {
public:
    // The id stored in the file at path, created there when needed.
    static std::string LoadOrCreate(const std::string& path);
    // A fresh id (for a profile kept in memory).
    static std::string Generate();
    static bool IsWellFormed(const std::string& id);
};

}  // namespace eng
