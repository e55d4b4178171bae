/*
 * Loads the table of ground kinds through a cache and answers lookups against it. A caller turns a
 * surface name into an index with IndexOf and reads the grip and effects through Entry; both fall
 * back to entry 0, which LoadOrPlain makes sure exists in the cached table. FromJson builds the
 * table from the asset's records, and the reset registration empties the cache so that the next
 * Instance() loads afresh.
 */
#include "vehicle/Drivo_GroundMaterials.h"

#include "engine/assets/AssetReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace {

eng::LoadedAsset<Drivo_GroundMaterials>& TheCache() {
    static eng::LoadedAsset<Drivo_GroundMaterials> cache;
    return cache;
}

const eng::ResetRegistration kReset{"ground materials", [] { TheCache().Clear(); }};

// A table that loads but has no frictions is treated like a failed load, though its
// terrainFrictions are kept. The default entry pushed here has an empty name, so IndexOf answers 0
// for each material.
std::unique_ptr<Drivo_GroundMaterials> LoadOrPlain() {
    auto table = eng::Resources::Load<Drivo_GroundMaterials>(Drivo_GroundMaterials::ResourceName);
    if (!table || table->frictions.empty()) {
        eng::Debug::LogError("Drivo_GroundMaterials could not be loaded; every surface grips like plain road");
        if (!table) table = std::make_unique<Drivo_GroundMaterials>();
        table->frictions.push_back({});
    }
    return table;
}

}  // namespace

// The scan runs to the end instead of stopping at the first match, so a later duplicate wins: with
// road, grass, grass the name grass gives 2. A result of 0 may mean either a match on entry 0 or
// no match.
int Drivo_GroundMaterials::IndexOf(std::string_view material) const {
    if (material.empty()) return 0;
    int found = 0;
    for (size_t i = 0; i < frictions.size(); ++i) {
        if (frictions[i].groundMaterial == material) found = static_cast<int>(i);
    }
    return found;
}

const Drivo_GroundMaterials::GroundMaterialFrictions& Drivo_GroundMaterials::Entry(int index) const {
    static const GroundMaterialFrictions kPlain{};
    // Covers a table that did not come through LoadOrPlain; kPlain is static so that the returned
    // reference outlives the call.
    if (frictions.empty()) return kPlain;
    if (index < 0 || index >= static_cast<int>(frictions.size())) return frictions.front();
    return frictions[static_cast<size_t>(index)];
}

const Drivo_GroundMaterials* Drivo_GroundMaterials::Instance() {
    return TheCache().Get([] { return LoadOrPlain(); });
}

std::unique_ptr<Drivo_GroundMaterials> Drivo_GroundMaterials::FromJson(eng::AssetReader& r) {
    auto table = std::make_unique<Drivo_GroundMaterials>();
    r.Records("frictions", [&](eng::AssetReader& item) {
        GroundMaterialFrictions f;
        item.String("groundMaterial", f.groundMaterial);
        // Grip factors and thresholds are never negative: a designer's slip
        // of the sign would turn the tyre force round.
        item.FloatInRange("forwardStiffness", f.forwardStiffness, 0.0f, 10.0f);
        item.FloatInRange("sidewaysStiffness", f.sidewaysStiffness, 0.0f, 10.0f);
        item.FloatInRange("slip", f.slip, 0.0f, 10.0f);
        item.FloatInRange("damp", f.damp, 0.0f, 1000.0f);
        item.FloatInRange("volume", f.volume, 0.0f, 1.0f);
        item.Template("groundParticles", f.groundParticles);
        item.String("groundSound", f.groundSound);
        item.Template("skidmark", f.skidmark);
        item.Bool("deflate", f.deflate);
        // Entries keep the order of the asset, so its first record becomes index 0, the fallback.
        table->frictions.push_back(std::move(f));
    });
    r.Records("terrainFrictions", [&](eng::AssetReader& item) {
        TerrainFrictions t;
        item.String("groundMaterial", t.groundMaterial);
        item.Records("splatmapIndexes", [&](eng::AssetReader& layer) {
            SplatmapIndexes s;
            layer.Int("index", s.index);
            t.splatmapIndexes.push_back(s);
        });
        table->terrainFrictions.push_back(std::move(t));
    });
    return table;
}
