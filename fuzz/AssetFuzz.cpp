// One data asset reader over an arbitrary file: the bytes are written as the
// asset's JSON file and loaded the way the game loads it. FUZZ_ASSET_HEADER
// and FUZZ_ASSET_TYPE pick the reader (set per target by CMake). A load
// either fails with a logged error or returns an asset; it never crashes.
#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include FUZZ_ASSET_HEADER

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static fuzz::Scratch scratch("asset");
    static const bool rooted = [] {
        eng::Resources::SetAssetRoot(scratch.Dir().string());
        return true;
    }();
    (void)rooted;
    scratch.Write("fuzz.json", data, size);
    auto asset = eng::Resources::Load<FUZZ_ASSET_TYPE>("fuzz");
    (void)asset;
    return 0;
}
