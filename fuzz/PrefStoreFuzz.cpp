// Opens an arbitrary file as the preference store, reads every value back
// through the store and the typed layer, and writes once more. Whatever the
// bytes, opening must end in a usable store (the file, a fresh file after
// moving the damaged one aside, or memory), never in a crash.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/prefs/TypedPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static fuzz::Scratch scratch("prefs");
    const auto path = scratch.Write("prefs.db", data, size);

    eng::SqlitePrefStore::OpenResult result;
    auto store = eng::SqlitePrefStore::OpenFile(path.string(), &result);
    if (!store) std::abort();  // documented as never null
    for (const std::string& key : store->Keys()) {
        if (!store->HasKey(key)) std::abort();  // a listed key must be there
        (void)store->FindInt(key);
        (void)store->FindFloat(key);
        if (auto text = store->FindString(key)) (void)eng::TypedPrefs::DecodeColor(key, *text);
    }
    store->SetInt("Currency", 1);
    if (store->FindInt("Currency") != 1) std::abort();
    store->Save();
    store.reset();
    scratch.Clear();
    return 0;
}
