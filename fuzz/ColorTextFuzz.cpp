// The typed layer's decoders over arbitrary text: Base64 and the stored
// colour blob. Decoding never crashes, and encoding what was decoded reads
// back the same bytes.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/TypedPrefs.h"

namespace {

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text = fuzz::Text(data, size);

    if (auto bytes = eng::Base64::Decode(text)) {
        if (eng::Base64::Decode(eng::Base64::Encode(*bytes)) != bytes) std::abort();
    }
    // The input itself as raw bytes survives a round trip.
    const std::vector<uint8_t> raw(data, data + size);
    if (eng::Base64::Decode(eng::Base64::Encode(raw)) != raw) std::abort();

    if (auto color = eng::TypedPrefs::DecodeColor("Fuzz", text)) {
        auto again = eng::TypedPrefs::DecodeColor("Fuzz", eng::TypedPrefs::EncodeColor(*color));
        if (!again || !SameFloat(again->r, color->r) || !SameFloat(again->g, color->g) ||
            !SameFloat(again->b, color->b) || !SameFloat(again->a, color->a))
            std::abort();
    }
    return 0;
}
