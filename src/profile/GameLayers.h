// The layers the game names, in one place. Layers 0-7 are the engine's own
// (eng::LayerMask: 0 "Default", 2 "Ignore Raycast", ...); the game uses 8-13.
// The content that builds the road and the traffic names these layers when
// it registers its templates; the game properties' trafficCarsLayer mask
// (256) points at kTrafficCar.
#pragma once

namespace GameLayers {

// Every part of a traffic car.
inline constexpr int kTrafficCar = 8;
inline constexpr const char* kTrafficCarName = "TrafficCar";
// The traffic cars' look-ahead zones, apart so the player's probes on the
// traffic layer never meet them. Another free layer is named when 9 is taken.
inline constexpr int kTrafficCarVolume = 9;
inline constexpr const char* kTrafficCarVolumeName = "TrafficCarVolume";
// The road pool measures pieces by the asphalt layer.
inline constexpr int kAsphalt = 10;
inline constexpr const char* kAsphaltName = "Asphalt";
// The barriers, so probes can tell them from the road.
inline constexpr int kBarrier = 11;
inline constexpr const char* kBarrierName = "RoadBarrier";
// Scenery: the chase camera's line-of-sight blockers.
inline constexpr int kScenery = 12;
inline constexpr const char* kSceneryName = "Scenery";
// What the rider sees from or through, drawn only from outside: the shell
// of his helmet (its collider stays on the head bone, on the rider's layer)
// and the bike's windscreen, which a tucked rider's eyes sit just behind.
// The first-person view leaves this layer out of its culling mask.
inline constexpr int kFirstPersonHidden = 13;
inline constexpr const char* kFirstPersonHiddenName = "FirstPersonHidden";

}  // namespace GameLayers
