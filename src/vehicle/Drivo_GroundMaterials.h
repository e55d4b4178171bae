// The table of ground kinds the package wheels stand on. One entry per
// physics surface material (matched by the material's name on the collider a
// wheel hits): its tyre grip, the wheel's damping on it, the skid threshold,
// and the effects a sliding or rolling wheel shows there (dust, skid marks,
// skid sound). Entry 0 is the fallback for any surface the table does not
// know, so it should be the ordinary road.
//
// Authored in "assets/Drivo Assets/Drivo_GroundMaterials.json", loaded on the
// first Instance() and again when the asset root changes. A missing or broken
// asset leaves one plain entry (grip 1, no effects) and is logged once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"
#include "engine/math/Color.h"

namespace eng {
class AssetReader;
}

class Drivo_GroundMaterials {
public:
    static constexpr std::string_view ResourceType = "Drivo_GroundMaterials";
    static constexpr std::string_view ResourceName = "Drivo Assets/Drivo_GroundMaterials";

    struct GroundMaterialFrictions {
        // Name of the physics surface material this entry is for.
        std::string groundMaterial;
        float forwardStiffness = 1.0f;
        float sidewaysStiffness = 1.0f;
        // A wheel skids on this ground once its smoothed total slip exceeds this.
        float slip = 0.25f;
        // The wheel's damping rate here.
        float damp = 0.25f;
        // Skid sound level at full skid.
        float volume = 1.0f;
        // Dust or spray thrown while skidding (a particle template), or none.
        eng::TemplateRef groundParticles;
        // Clip name of the skid sound.
        std::string groundSound;
        // The trail template a skidding wheel lays, or none.
        eng::TemplateRef skidmark;
        // The surface flattens tyres.
        bool deflate = false;
    };

    // Terrain texture layers mapped onto frictions entries. The game has no
    // terrains; the table is read and kept for the lookup's sake.
    struct SplatmapIndexes {
        int index = 0;
    };
    struct TerrainFrictions {
        std::string groundMaterial;
        std::vector<SplatmapIndexes> splatmapIndexes;
    };

    std::vector<GroundMaterialFrictions> frictions;
    std::vector<TerrainFrictions> terrainFrictions;

    // The index of the last entry for the surface material named `material`,
    // or 0 when none is for it (or the name is empty).
    int IndexOf(std::string_view material) const;
    // Entry `index`, or entry 0 when out of range; never null.
    const GroundMaterialFrictions& Entry(int index) const;

    static const Drivo_GroundMaterials* Instance();
    static std::unique_ptr<Drivo_GroundMaterials> FromJson(eng::AssetReader& reader);
};
