// Booleans and colours over the preference store.
//
// Booleans are ints: 1 for true, 0 for false. A stored int reads as true only
// when it is exactly 1 (any other number is false); a missing key or a value
// of another kind reads as the default.
//
// A colour is one string value: the Base64 text (standard alphabet, padded)
// of a typed array blob, one type byte (PrefArrayKind, Float = 0) followed by
// r, g, b, a as 32-bit IEEE floats in little-endian order, 17 bytes in all.
// Reading logs an error and returns the default for text that is not Base64
// or whose length after the type byte is not a whole number of floats
// ("Corrupt preference file for <key>"), and for another array kind
// ("<key> is not a Float array"). Fewer than four floats read as the default
// without a line; more than four use the first four. A missing key reads as
// the default silently.
#pragma once

#include "engine/math/Color.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The type byte of a stored array blob. Stored on disk: never renumber.
enum class PrefArrayKind : uint8_t {
    Float = 0,
    Int32 = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7,
};

class TypedPrefs {
public:
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetColor(std::string_view key, const Color& value);
    static Color GetColor(std::string_view key, const Color& defaultValue);
    static Color GetColor(std::string_view key);  // default (0, 0, 0, 0)

    // The stored text of a colour, and its reading; key only names the value
    // in error lines. Exposed for tests and tools that inspect the store.
    static std::string EncodeColor(const Color& value);
    static std::optional<Color> DecodeColor(std::string_view key, std::string_view text);
};

}  // namespace eng
