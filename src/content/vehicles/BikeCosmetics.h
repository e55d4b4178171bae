// The garage's parts on every bike template, and the package wheels under
// the bike: spoilers (a duck tail, a wing, a tall fin), sirens (a light bar
// and a beacon, each with lights that flash), six neon strips under the bike
// (red, green, blue, yellow, orange, white), two decal slots on the tank with
// a few decal looks, the paint part on the body's painted batch, and the
// catalog's wheels (each of the bike's radius, so a change keeps the ride
// height). The bike's two physics wheels get a package wheel each, so they
// ride on the ground materials and take other wheel models; the bike
// controller keeps placing and driving them.
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
class Material;
class Transform;
}  // namespace eng

namespace BikeCosmetics {

// Wheel models of the catalog, skid-mark trails and ground dust.
void RegisterTemplates();

// Fits the parts and their managers under the visual body. `tailEnd` is the
// tail's rear top in the body's space; `paint` the body paint material whose
// batch the paint part colours; `bodyColor` the template's own colour.
// Call after the body has been batched, before the bike is activated.
void FitParts(eng::GameObject* bike, eng::Transform* body, const eng::Vector3& tailEnd,
              const std::shared_ptr<eng::Material>& paint, const eng::Color& bodyColor);

// Puts a package wheel on each physics wheel the bike controller made that
// has none yet.
void FitPackageWheels(eng::GameObject* bike);
// Adds the behaviour that does so when the bike wakes (add it after the bike
// and car controllers).
void AddPackageWheelFitter(eng::GameObject* bike);

}  // namespace BikeCosmetics
