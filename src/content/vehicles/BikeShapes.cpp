#include "content/vehicles/BikeShapes.h"

#include <string>
#include <unordered_map>

namespace {

using F = BikeShape::Fairing;
using E = BikeShape::Exhaust;

BikeShape Make(auto&& edit) {
    BikeShape s;
    edit(s);
    return s;
}

const std::unordered_map<std::string, BikeShape>& Table() {
    static const std::unordered_map<std::string, BikeShape> table = {
        // The starter: a commuter with a round lamp, a flat bench seat, a
        // top box on its rack and one low exhaust.
        {"Bike_Sparrow", Make([](BikeShape& s) {
             s.tankLength = 0.42f;
             s.tankHeight = 0.2f;
             s.seatLength = 0.7f;
             s.tailLength = 0.3f;
             s.barHeight = 0.1f;
             s.barHalfWidth = 0.32f;
             s.roundLamp = true;
             s.topBox = true;
         })},
        // A scrambler: tall wide bars, a slim tank, the pipe swept up high
        // beside the seat, narrow tyres.
        {"Bike_Kestrel", Make([](BikeShape& s) {
             s.tankLength = 0.4f;
             s.tankWidth = 0.24f;
             s.seatLength = 0.62f;
             s.seatRise = 0.03f;
             s.tailLength = 0.22f;
             s.barHeight = 0.26f;
             s.barHalfWidth = 0.38f;
             s.exhaust = E::HighSide;
             s.frontTyreWidth = 0.1f;
             s.rearTyreWidth = 0.11f;
             s.roundLamp = true;
         })},
        // A sport tourer: half fairing with a tall screen, side cases.
        {"Bike_Falcon", Make([](BikeShape& s) {
             s.tankLength = 0.52f;
             s.tankHeight = 0.24f;
             s.tankWidth = 0.34f;
             s.seatLength = 0.6f;
             s.tailLength = 0.38f;
             s.barHeight = 0.14f;
             s.fairing = F::Half;
             s.screenHeight = 0.3f;
             s.sideCases = true;
             s.exhaust = E::LowSide;
             s.exhaustRadius = 0.06f;
         })},
        // A café racer: long low tank, low bars, a humped seat cowl, twin
        // megaphones.
        {"Bike_Vortex", Make([](BikeShape& s) {
             s.tankLength = 0.6f;
             s.tankHeight = 0.18f;
             s.tankWidth = 0.28f;
             s.seatLength = 0.4f;
             s.tailLength = 0.3f;
             s.tailRise = 0.1f;
             s.barHeight = 0.02f;
             s.barHalfWidth = 0.28f;
             s.exhaust = E::TwinLow;
             s.exhaustRadius = 0.055f;
             s.roundLamp = true;
         })},
        // A streetfighter: no fairing, flat wide bars over a bare engine,
        // a sharp high tail with the pipe under it.
        {"Bike_Raptor", Make([](BikeShape& s) {
             s.tankLength = 0.5f;
             s.tankHeight = 0.26f;
             s.tankWidth = 0.36f;
             s.seatLength = 0.42f;
             s.seatRise = 0.04f;
             s.tailLength = 0.42f;
             s.tailRise = 0.18f;
             s.barHeight = 0.12f;
             s.barHalfWidth = 0.36f;
             s.exhaust = E::UnderTail;
             s.rearTyreWidth = 0.15f;
             s.engineScale = 1.12f;
         })},
        // A power cruiser: big engine, wide tank, low long seat, pulled-up
        // bars, two long low pipes and a fat rear tyre.
        {"Bike_Tempest", Make([](BikeShape& s) {
             s.tankLength = 0.55f;
             s.tankHeight = 0.26f;
             s.tankWidth = 0.4f;
             s.seatLength = 0.7f;
             s.seatRise = -0.04f;
             s.tailLength = 0.25f;
             s.barHeight = 0.3f;
             s.barHalfWidth = 0.4f;
             s.exhaust = E::TwinLow;
             s.exhaustRadius = 0.065f;
             s.frontTyreWidth = 0.14f;
             s.rearTyreWidth = 0.2f;
             s.engineScale = 1.25f;
             s.roundLamp = true;
         })},
        // A hyper sport: long full fairing with wings and a tall screen, a
        // long flat tail with twin pipes either side of it.
        {"Bike_Phantom", Make([](BikeShape& s) {
             s.tankLength = 0.56f;
             s.tankHeight = 0.26f;
             s.tankWidth = 0.36f;
             s.seatLength = 0.45f;
             s.seatRise = 0.03f;
             s.tailLength = 0.55f;
             s.tailRise = 0.0f;
             s.barHeight = 0.02f;
             s.barHalfWidth = 0.28f;
             s.fairing = F::Full;
             s.screenHeight = 0.2f;
             s.winglets = true;
             s.exhaust = E::TwinHigh;
             s.rearTyreWidth = 0.17f;
             s.engineScale = 1.1f;
         })},
        // A streamliner: full fairing, tall bubble screen, a long finned tail
        // over a covered rear wheel, one big pipe under it.
        {"Bike_Comet", Make([](BikeShape& s) {
             s.tankLength = 0.6f;
             s.tankHeight = 0.28f;
             s.tankWidth = 0.38f;
             s.seatLength = 0.4f;
             s.tailLength = 0.6f;
             s.tailRise = 0.15f;
             s.barHeight = 0.04f;
             s.barHalfWidth = 0.26f;
             s.fairing = F::Full;
             s.screenHeight = 0.3f;
             s.exhaust = E::UnderTail;
             s.exhaustRadius = 0.07f;
             s.rearTyreWidth = 0.18f;
             s.tailFin = true;
             s.rearSpat = true;
         })},
    };
    return table;
}

}  // namespace

const BikeShape& BikeShapes::For(std::string_view templateName) {
    static const BikeShape stock;
    const auto& table = Table();
    const auto it = table.find(std::string(templateName));
    return it == table.end() ? stock : it->second;
}
