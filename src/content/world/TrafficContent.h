// The authored traffic of the race scenes: the traffic layers, the engine
// hum of the traffic cars, four traffic car templates (a car, a van, a truck
// and a bus, each of its own size and speed) and the traffic pool object a
// race scene builder places.
//
// The templates are built from procedural boxes and cylinders. Each one has
// its rigid body and Veloq_TrafficCar on the root; a solid box collider on
// the "Body" child that floats just clear of the road (the car's only
// collider, so touching the road never counts as a crash); spinning wheel
// models; and head, brake and turn-signal lamps whose lenses glow with them.
// Every part sits on the traffic layer; the car moves its look-ahead zone to
// the "TrafficCarVolume" layer when it is created.
//
// Drawn cheaply, as many cars are on screen at once: the body's parts take
// their colours from their vertices and are merged into one mesh (static
// batching); an axle's wheels are one mesh on the left wheel, which turns
// about the line through both; lamps that always light together (the head
// lights, the signals of one side) show their lenses from one of them. The
// brake lamps keep a lens each.
//
// Register() must run after every runtime reset and before a race scene is
// built: it names the layers the cars rely on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "profile/GameLayers.h"

namespace eng {
class Transform;
}
class Veloq_TrafficPooling;

class TrafficContent {
public:
    // The cars' layers are GameLayers::kTrafficCar and kTrafficCarVolume.
    static constexpr const char* EngineClipName = "Veloq_TrafficEngine";

    static constexpr const char* CarTemplate = "Veloq_TrafficCar_Car";
    static constexpr const char* VanTemplate = "Veloq_TrafficCar_Van";
    static constexpr const char* TruckTemplate = "Veloq_TrafficCar_Truck";
    static constexpr const char* BusTemplate = "Veloq_TrafficCar_Bus";

    // The four templates, smallest first.
    static std::vector<std::string> TemplateNames();
    // Centre x of the four lanes of the race road, left to right (3.5 units
    // wide each, the road centred on x = 0).
    static std::vector<float> DefaultLaneX();

    // Names the traffic layers (keeping a "TrafficCarVolume" layer already
    // named elsewhere; another free layer when 9 is taken), registers the
    // engine clip and the four templates. Calling it again re-registers the
    // same content. False (logged) when a layer could not be named.
    static bool Register();

    // Builds the race scene's "Traffic Pooling" object: the pool with one
    // entry per template and a lane marker child per lane ("Line 0", ...) at
    // (x, laneY, 0). Returns the pool.
    static Veloq_TrafficPooling* BuildTrafficPool(const std::vector<float>& laneX = DefaultLaneX(),
                                                  float laneY = 0.f);
    // The same on lane markers the scene already has (the road's), left to
    // right.
    static Veloq_TrafficPooling* BuildTrafficPool(const std::vector<eng::Ref<eng::Transform>>& lanes);
};
