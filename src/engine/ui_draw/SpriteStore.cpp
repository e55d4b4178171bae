/*
 * Keeps every sprite in one map from name to picture, which is built on first use and emptied
 * again when the runtime resets.
 */
#include "engine/ui_draw/SpriteStore.h"

#include <map>

#include "engine/core/Runtime.h"

namespace eng {

namespace {

std::map<std::string, UiSprite, std::less<>>& Table() {
    static std::map<std::string, UiSprite, std::less<>> table;
    return table;
}

}  // namespace

void SpriteStore::Register(std::string name, UiSprite sprite) { Table()[std::move(name)] = std::move(sprite); }

const UiSprite* SpriteStore::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    // An entry registered without an image counts as not found here, though count() still includes
    // it.
    return it == t.end() || !it->second.image ? nullptr : &it->second;
}

size_t SpriteStore::count() { return Table().size(); }

void SpriteStore::Clear() { Table().clear(); }

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"sprite store", [] { SpriteStore::Clear(); }};
}  // namespace

}  // namespace eng
