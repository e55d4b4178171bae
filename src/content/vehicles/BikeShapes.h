// What each bike of the catalog looks like: the proportions its template is
// built with, so the bikes tell apart by outline (fairing, tank, seat, tail,
// exhausts, handlebar height, tyres) and not only by paint.
//
// Only the look: the wheel positions, the chassis collider and the seat
// the rider sits on are the same for every bike, so the handling is all in
// the tuning files. The handlebar's height and width move the grips, and
// the rider's hands follow them.
#pragma once

#include <string_view>

struct BikeShape {
    enum class Fairing { None, Half, Full };
    enum class Exhaust { LowSide, HighSide, UnderTail, TwinLow, TwinHigh };

    // Fuel tank: length, height and width (m).
    float tankLength = 0.5f, tankHeight = 0.22f, tankWidth = 0.3f;
    // Seat: length and how far its top sits above the stock seat.
    float seatLength = 0.55f, seatRise = 0.f;
    // Tail: length and how high its end rises over the seat.
    float tailLength = 0.35f, tailRise = 0.f;
    // Handlebar: the bar's height above the steering pivot and its half width.
    float barHeight = 0.1f, barHalfWidth = 0.32f;
    Fairing fairing = Fairing::None;
    // Height of the windscreen over the headlamp (0: none).
    float screenHeight = 0.f;
    Exhaust exhaust = Exhaust::LowSide;
    float exhaustRadius = 0.05f;
    // Tyre width; front and rear may differ (fat rear tyres).
    float frontTyreWidth = 0.12f, rearTyreWidth = 0.12f;
    // Engine block scale (1: stock).
    float engineScale = 1.f;
    // Side cases on the tail (touring).
    bool sideCases = false;
    // A rack with a top box behind the seat (commuting).
    bool topBox = false;
    // A round headlamp instead of the square lens.
    bool roundLamp = false;
    // Aero wings on the sides of the cowl.
    bool winglets = false;
    // A streamliner's extras: a fin on the tail and a spat over the rear
    // wheel's upper half.
    bool tailFin = false;
    bool rearSpat = false;
};

namespace BikeShapes {

// The shape of a catalog bike by its template name; the stock shape for a
// name without one.
const BikeShape& For(std::string_view templateName);

}  // namespace BikeShapes
