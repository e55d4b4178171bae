// The road of the race scenes as content: the highway's measurements that
// other code reads (lanes, edges), the road piece templates of each
// scenery theme, and the builders that put the road pool, the lane markers
// and the floating origin into the scene being built.
//
// The highway has four lanes of 3.5 m, two each way, numbered 0..3 from
// left (smallest x) to right. In two-way races the lanes at x <= 0 carry
// the oncoming traffic; the player starts on the right-hand side. The
// asphalt's top is at y = 0; concrete or steel barriers with their push-back
// triggers line both edges.
//
// Every road piece has its origin at its near (-z) end and runs along +z
// for its length, so the road pool can lay pieces end to end. Pieces carry
// static colliders (asphalt, verges, barriers), the barrier triggers, the
// painted lane markings and the theme's scenery; the scenery varies from
// copy to copy so the road does not repeat every pool length.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "profile/GameLayers.h"

namespace eng {
class GameObject;
class Transform;
class WorldBendController;
}  // namespace eng
class Veloq_FixFloatingOrigin;
class Veloq_RoadPooling;

namespace world_content {

// --- measurements ---------------------------------------------------------------
inline constexpr int kLaneCount = 4;
inline constexpr float kLaneWidth = 3.5f;
// Lane centres, left to right.
inline constexpr std::array<float, kLaneCount> kLaneCenters{-5.25f, -1.75f, 1.75f, 5.25f};
inline constexpr float kAsphaltHalfWidth = 7.5f;   // edge of the asphalt
inline constexpr float kBarrierInnerX = 7.6f;      // inner face of the barriers (+-)
inline constexpr float kBarrierWidth = 0.6f;
inline constexpr float kBarrierHeight = 1.1f;
// Lanes at or left of this x carry oncoming traffic in two-way races.
inline constexpr float kOncomingMaxX = 0.f;

// --- pieces -----------------------------------------------------------------------
enum class RoadTheme { City = 0, Coast = 1 };
inline constexpr float kShortPieceLength = 60.f;
inline constexpr float kLongPieceLength = 90.f;
inline constexpr std::array<float, 2> kPieceLengths{kShortPieceLength, kLongPieceLength};

// Names the road's layers (GameLayers: asphalt, barrier, scenery; safe to
// call again).
void RegisterRoadLayers();
// Registers every piece template of every theme with eng::Templates (and
// the layers). Safe to call again; templates already registered are kept.
void RegisterRoadTemplates();
// "Road_City_60", "Road_Coast_90", ...
std::string RoadTemplateName(RoadTheme theme, float length);
const char* ThemeName(RoadTheme theme);

// --- scene builders (call while a scene is being built, or at run time) -----------
struct RoadSceneParts {
    eng::Ref<Veloq_RoadPooling> pool;
    eng::Ref<eng::WorldBendController> bend;
    // The lane markers for the traffic pool's `lines`, left to right.
    std::vector<eng::Ref<eng::Transform>> lanes;
};

// The road of a race scene in the given theme: the scene's world-bending
// controller (made when the scene has none), the template pieces of the
// theme (short, then long) at the origin, the pool object "Road Pool" that
// copies them, and the lane markers. The pool builds itself when the scene
// starts.
RoadSceneParts BuildRoadPool(RoadTheme theme, int roadAmountInPool = 5);

// Four empty objects "Lane 0".."Lane 3" at the lane centres on the asphalt,
// under a new object "Lanes" (under parent when given), left to right.
std::vector<eng::Ref<eng::Transform>> BuildLaneMarkers(eng::Transform* parent = nullptr);

// An object "Floating Origin" with the floating-origin component.
Veloq_FixFloatingOrigin* BuildFloatingOrigin(float zLimit = 1000.f);

}  // namespace world_content
