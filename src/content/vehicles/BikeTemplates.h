// The player bike templates: one builder makes every bike of the catalog,
// each with the tuning of its own file under assets/vehicles/ (mass,
// colours, drivetrain and handling figures, top speed), so pricier bikes are
// faster without a builder of their own, and with the bodywork of its shape
// (BikeShapes: fairing, tank, seat, tail, exhausts, bar height, tyres).
//
// A bike is: a rigid body with a chassis collider and a centre-of-mass
// marker; the visual body that leans and wheelies, with the handlebar (and
// the fork, front axle and wheel under it), the rear axle and wheel, each
// wheel with a mesh collider for crashes; the rider with his IK points on
// the grips and pegs; engine, nitro, gear, crash and rider-crash sound
// sources; brake lights (glowing lamp plus light); nitro exhausts; fixed
// camera points; and, in this order, the bike controller and the car
// controller (the bike controller makes the wheel colliders at creation,
// before the car controller looks for them). The race's own parts (player
// handler, bomb) are fitted by the race content over these templates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace BikeTemplates {

inline constexpr std::string_view StockBike = "Bike_Sparrow";
// The per-wheel skid and dust effect the bikes copy under their wheels.
inline constexpr std::string_view WheelEffect = "BikeWheelSmoke";

// The template names the bikes are registered under: every player vehicle
// of the catalog (assets/Veloq_PlayerCars.json), the stock bike first. When
// the catalog cannot be read, the stock bike alone.
std::vector<std::string> Names();

// Registers the bike templates, the wheel effect and the bike's sounds.
// Safe to call again (after a runtime reset, for instance).
void Register();

}  // namespace BikeTemplates
