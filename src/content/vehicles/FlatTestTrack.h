// A headless test track: a long, flat, straight road tagged "street" (the
// ground kind the bikes know) with a barrier along each side, a sun and
// nothing else. The road's surface is at y = 0 and runs along +z from
// startZ; bikes are placed at (0, RestHeight, z) on it.
#pragma once

namespace eng {
class GameObject;
}

struct FlatTestTrackOptions {
    float length = 10000.0f;
    float width = 14.0f;
    float startZ = -100.0f;
    float barrierHeight = 1.0f;
};

namespace FlatTestTrack {

// Height of a bike's origin above the road when it rests on its wheels.
inline constexpr float RestHeight = 0.55f;
inline constexpr const char* RoadTag = "street";
// Length of one road tile.
inline constexpr float TileLength = 50.0f;

}  // namespace FlatTestTrack

// Builds the track in the active scene (or the scene being built) and
// returns its root object "FlatTestTrack".
eng::GameObject* BuildFlatTestTrack(const FlatTestTrackOptions& options = {});
