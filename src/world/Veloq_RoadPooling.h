// The endless road of a race scene: a fixed set of road pieces, copies of
// a few template pieces placed in the scene, laid end to end along +z and
// moved forward again one at a time once the camera has left them behind.
// The road's curvature is not geometry: each time a piece is moved the
// scene's world-bending controller gets new random bend parameters, so the
// bend of the road ahead keeps changing.
//
// Lifecycle:
//  - Start (before the component's first frame) finds the bend controller,
//    measures every template, builds the pool under "All Roads" and hides
//    the templates. Building happens in Start rather than Awake so that a
//    pool added by code and configured after AddComponent builds with its
//    configuration. Without a bend controller nothing is built.
//  - Update recycles (AnimateRoads). Nothing is created or destroyed after
//    start-up; recycling only moves the existing copies.
//  - The floating origin may move allRoadsRoot back at any frame; all tests
//    compare world positions, so recycling carries on unchanged.
//
// Template pieces must have their origin at the near (-z) end of the piece:
// each copy is placed where the previous one ends. A recycled piece jumps
// forward by the length of the whole pool, so pieces of different lengths
// stay end to end.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class WorldBendController;
}  // namespace eng

// One template piece of the road: an object placed in the scene, built from
// a registered object template (copies are made by its builder).
struct RoadObjects {
    eng::Ref<eng::GameObject> roadObject;
};

class Veloq_RoadPooling : public eng::Behaviour {
public:
    Veloq_RoadPooling();
    ~Veloq_RoadPooling() override;

    // The scene's road pool: the registered one, or (while none is
    // registered) the first found in the scene, then remembered.
    static Veloq_RoadPooling* Instance();

    // --- authored --------------------------------------------------------------
    int roadAmountInPool = 5;          // copies of each template
    bool automaticRoadLength = true;   // measure each template; else manualRoadLength
    float manualRoadLength = 60.f;
    // The layer of the drivable asphalt: only renderers on exactly this
    // layer (mask == 1 << layer) extend a measured length.
    eng::LayerMask asphaltLayer;
    std::vector<RoadObjects> roadObjects;  // in the order they repeat
    eng::Ref<eng::WorldBendController> bendController;  // found in the scene when unset
    float minHorizontalOffset = -1.f;
    float maxHorizontalOffset = 1.f;
    float minVerticalSize = -1.f;
    float maxVerticalSize = 1.f;

    // --- run-time state ----------------------------------------------------------
    std::vector<float> roadLengths;                   // one per template
    std::vector<eng::Ref<eng::GameObject>> pooledRoads;  // entry k copies template k mod n
    eng::Ref<eng::GameObject> allRoadsRoot;           // "All Roads", parent of every copy
    int roadTypeIndex = 0;                            // 0 between frames

    // Builds the pool (once; a second call logs a warning and does nothing).
    void CreateRoads();
    // The per-frame recycling pass.
    void AnimateRoads();
    // Draws new bend parameters, applies them at once and logs them.
    void SetRandomBendParameters();
    // The z extent of the asphalt of one template, measured on a temporary
    // copy at the origin. 0 when the template is missing or draws nothing.
    float GetRoadLength(const eng::GameObject* roadTemplate) const;

    // The distance a recycled piece jumps: the summed length of every entry.
    float poolLength() const { return poolLength_; }
    // True once CreateRoads has built the pool.
    bool created() const { return created_; }
    // Restarts the bend generator from a seed, for repeatable runs.
    void SeedBendRandom(uint64_t seed) { bendRandom_.seed(seed); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Drops entries without a usable template (logged) so that entry k of
    // the pool always copies template k mod n.
    void DropUnusableTemplates();
    bool ComputeLengths();

    std::mt19937_64 bendRandom_;
    std::uniform_real_distribution<double> unit_{0.0, 1.0};
    float poolLength_ = 0.f;
    bool created_ = false;
    bool setUpDone_ = false;
};
