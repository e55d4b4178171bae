/*
 * Packs booleans and colours into the int and string values of the preference store and unpacks
 * them again. Writes go through Prefs, while reads ask the store itself, so that a missing key can
 * be told apart from a stored value. A colour becomes a byte blob and then Base64 text;
 * EncodeColor and DecodeColor must agree on that layout, because stored preferences already use
 * it.
 */
#include "engine/prefs/TypedPrefs.h"

#include "engine/platform/Log.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/Prefs.h"

#include <array>
#include <cstring>
#include <vector>

namespace eng {
namespace {

constexpr size_t kFloatSize = 4;

void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Shifting the bits out low byte first gives the same bytes on any host: 1.0f is 0x3F800000
    // and is stored as 00 00 80 3F.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

// The caller must make sure that offset + 4 bytes exist, as the indexing is unchecked.
float GetFloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t bits = 0;
    for (size_t i = 0; i < kFloatSize; ++i) bits |= uint32_t{bytes[offset + i]} << (8 * i);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

void TypedPrefs::SetBool(std::string_view key, bool value) { Prefs::SetInt(key, value ? 1 : 0); }

bool TypedPrefs::GetBool(std::string_view key, bool defaultValue) {
    if (auto v = Prefs::Store().FindInt(key)) return *v == 1;
    return defaultValue;
}

std::string TypedPrefs::EncodeColor(const Color& value) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + 4 * kFloatSize);
    bytes.push_back(static_cast<uint8_t>(PrefArrayKind::Float));
    for (float f : {value.r, value.g, value.b, value.a}) PutFloat(bytes, f);
    return Base64::Encode(bytes);
}

std::optional<Color> TypedPrefs::DecodeColor(std::string_view key, std::string_view text) {
    auto bytes = Base64::Decode(text);
    if (!bytes || bytes->empty() || (bytes->size() - 1) % kFloatSize != 0) {
        Debug::LogError("Corrupt preference file for " + std::string(key));
        return std::nullopt;
    }
    if ((*bytes)[0] != static_cast<uint8_t>(PrefArrayKind::Float)) {
        Debug::LogError(std::string(key) + " is not a Float array");
        return std::nullopt;
    }
    // A blob of the type byte alone passes the length test above, since 0 % 4 is 0, and ends here
    // with no floats.
    if ((bytes->size() - 1) / kFloatSize < 4) return std::nullopt;
    std::array<float, 4> c{};
    for (size_t i = 0; i < 4; ++i) c[i] = GetFloatAt(*bytes, 1 + i * kFloatSize);
    return Color(c[0], c[1], c[2], c[3]);
}

void TypedPrefs::SetColor(std::string_view key, const Color& value) { Prefs::SetString(key, EncodeColor(value)); }

Color TypedPrefs::GetColor(std::string_view key, const Color& defaultValue) {
    PrefStore& store = Prefs::Store();
    // Without this return a missing key would reach the decoder as empty text and log an error on
    // each read.
    if (!store.HasKey(key)) return defaultValue;
    // A key holding an int or float is no colour: read it as empty text,
    // which the decoder reports as corrupt.
    std::string text = store.FindString(key).value_or("");
    return DecodeColor(key, text).value_or(defaultValue);
}

Color TypedPrefs::GetColor(std::string_view key) { return GetColor(key, Color(0, 0, 0, 0)); }

}  // namespace eng
