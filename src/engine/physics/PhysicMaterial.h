// The surface of a collider: friction and bounciness, and how two surfaces
// in contact combine theirs.
//
// Colliders share materials through std::shared_ptr, so a material is also an
// identity: ground lookups compare the material a wheel stands on with a table
// of known ones. Changing a material's values affects contacts that start
// after the change.
//
// Combining: each contact uses the two surfaces' combine modes; when they
// differ, the later one in the list Average < Minimum < Multiply < Maximum
// wins. Bullet has a single friction coefficient, so contacts use the
// dynamic friction; the static value is kept for callers that read it.
#pragma once

#include <string>

namespace eng {

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string materialName) : name(std::move(materialName)) {}

    // The combined value of two surfaces (a and b with their modes).
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
        const PhysicMaterialCombine mode = modeA > modeB ? modeA : modeB;
        switch (mode) {
            case PhysicMaterialCombine::Minimum: return a < b ? a : b;
            case PhysicMaterialCombine::Multiply: return a * b;
            case PhysicMaterialCombine::Maximum: return a > b ? a : b;
            case PhysicMaterialCombine::Average: break;
        }
        return 0.5f * (a + b);
    }
};

}  // namespace eng
