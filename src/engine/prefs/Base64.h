// Base64 text with the standard alphabet and '=' padding, as stored by the
// typed preference layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Base64 {
public:
    static std::string Encode(const uint8_t* data, size_t size);
    static std::string Encode(const std::vector<uint8_t>& bytes) { return Encode(bytes.data(), bytes.size()); }
    // Empty for text that is not padded Base64. ASCII whitespace between the
    // characters is skipped, as common decoders do; "" decodes to no bytes.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace eng
