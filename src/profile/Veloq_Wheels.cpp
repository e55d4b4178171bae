/*
 * Serves the wheel catalog by index and decides which entries may be sold or fitted. FromJson()
 * marks a badly priced entry unavailable but keeps its slot. UsableWheel() later turns that mark,
 * a bad index or an unregistered template into nullptr and a log line. A reset clears the cache
 * and the record of logged reasons together, so faults are reported afresh afterwards; Reload()
 * replaces only the catalog.
 */
#include "profile/Veloq_Wheels.h"

#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"

#include <set>
#include <string>
#include <utility>

namespace {

// Reasons already logged, by catalog index: a garage refreshes its buttons
// every time it opens and would repeat the line each time.
std::set<std::pair<int, int>>& Logged() {
    static std::set<std::pair<int, int>> logged;
    return logged;
}

void LogOnce(int index, int reason, const std::string& line) {
    // insert() reports true only for a pair not yet in the set, so entry 3 can log reason 1 and
    // reason 2 once each.
    if (Logged().insert({index, reason}).second) eng::Debug::LogError(line);
}

eng::LoadedAsset<Veloq_Wheels>& TheCache() {
    static eng::LoadedAsset<Veloq_Wheels> cache;
    return cache;
}

const eng::ResetRegistration kReset{"wheel catalog", [] {
    TheCache().Clear();
    Logged().clear();
}};

}  // namespace

const Wheels* Veloq_Wheels::Wheel(int index) const {
    // The negative test must come before the cast: -1 as size_t would be a huge index.
    if (index < 0 || index >= Count()) return nullptr;
    return &wheels[static_cast<size_t>(index)];
}

// The null test must stay first because the later ones dereference the entry. Only the first
// failing test is logged. The numbers 0, 1 and 2 are the keys for LogOnce(), so a further test
// needs its own number or its message could be swallowed.
const Wheels* Veloq_Wheels::UsableWheel(int index) const {
    const Wheels* w = Wheel(index);
    const std::string where = "Wheel catalog entry " + std::to_string(index);
    if (!w) {
        LogOnce(index, 0, where + " does not exist");
        return nullptr;
    }
    if (!w->available) {
        LogOnce(index, 1, where + " has a negative price; it is not offered");
        return nullptr;
    }
    if (!w->wheel || !eng::Templates::Has(w->wheel.name)) {
        LogOnce(index, 2, where + " names no registered wheel template (\"" + w->wheel.name + "\"); it is not offered");
        return nullptr;
    }
    return w;
}

const Veloq_Wheels* Veloq_Wheels::Instance() {
    return TheCache().Get([] { return eng::Resources::Load<Veloq_Wheels>(ResourceName); });
}

const Veloq_Wheels* Veloq_Wheels::Reload() {
    return TheCache().Reload([] { return eng::Resources::Load<Veloq_Wheels>(ResourceName); });
}

std::unique_ptr<Veloq_Wheels> Veloq_Wheels::FromJson(eng::AssetReader& r) {
    auto catalog = std::make_unique<Veloq_Wheels>();
    r.Records("wheels", [&](eng::AssetReader& item) {
        Wheels w;
        item.Template("wheel", w.wheel);
        item.Bool("unlocked", w.unlocked);
        item.Int("price", w.price);
        // wheels.size() in the message is the index this entry is about to get, as it is appended
        // only at the end.
        if (w.price < 0) {
            // Read as "free" this would hand the wheel out for nothing.
            eng::Debug::LogError(r.File() + ": wheel " + std::to_string(catalog->wheels.size()) + " has price " +
                                 std::to_string(w.price) + "; the entry is kept out of the garage");
            w.available = false;
        }
        catalog->wheels.push_back(std::move(w));
    });
    return catalog;
}
