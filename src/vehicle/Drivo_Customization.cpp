/*
 * Applies saved colours to a vehicle and swaps its wheel models. LoadStats reads two optional
 * colours from the preference store and leaves the smoke or the lights alone when a key is absent.
 * ChangeWheels hangs a copy of the template under each wheel model, hides what was there, shifts
 * and mirrors the copy by its side of the vehicle, can resize the physics wheel, and ends by
 * calling LoadStats. Package wheels need their wheelModel set beforehand, since those without one
 * are skipped.
 */
#include "vehicle/Drivo_Customization.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/TypedPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_Light.h"
#include "vehicle/Drivo_WheelCollider.h"

namespace {
constexpr float kWheelOutset = 0.075f;
// A wheel this close to the vehicle's centre line (a motorbike's) is neither
// moved outwards nor mirrored.
constexpr float kCentreLine = 0.01f;
}

void Drivo_Customization::LoadStats(Drivo_CarControllerV3* vehicle) {
    if (!vehicle) {
        eng::Debug::LogError("Vehicle is missing!");
        return;
    }
    // The object's name is the key prefix, so vehicles of the same name share their colours, and
    // renaming one cuts it off from those already stored.
    const std::string& N = vehicle->gameObject()->name();

    const std::string smokeKey = N + "_WheelsSmokeColor";
    if (eng::Prefs::HasKey(smokeKey)) {
        const eng::Color smoke = eng::TypedPrefs::GetColor(smokeKey);
        for (Drivo_WheelCollider* wheel : vehicle->allWheelColliders()) {
            for (eng::ParticleSystem* effect : wheel->GetComponentsInChildren<eng::ParticleSystem>(true))
                effect->main.startColor = smoke;
        }
    }

    const std::string lightsKey = N + "_HeadlightsColor";
    if (eng::Prefs::HasKey(lightsKey)) {
        vehicle->lowBeamHeadLightsOn = true;
        const eng::Color color = eng::TypedPrefs::GetColor(lightsKey);
        for (Drivo_Light* light : vehicle->GetComponentsInChildren<Drivo_Light>(true)) {
            if (light->lightType != Drivo_Light::LightType::HeadLight &&
                light->lightType != Drivo_Light::LightType::HighBeamHeadLight)
                continue;
            if (eng::Light* l = light->light()) l->color = color;
        }
    }
}

void Drivo_Customization::ChangeWheels(Drivo_CarControllerV3* vehicle, const eng::TemplateRef& wheel,
                                       bool applyRadius) {
    if (!vehicle) {
        eng::Debug::LogError("Vehicle is missing!");
        return;
    }
    if (!wheel) {
        eng::Debug::LogError("ChangeWheels: no wheel template");
        return;
    }
    eng::Transform* body = vehicle->transform();
    for (Drivo_WheelCollider* packageWheel : vehicle->allWheelColliders()) {
        eng::Transform* model = packageWheel->wheelModel.get();
        if (!model) continue;

        eng::GameObject* copy = eng::Instantiate(wheel, model->position(), model->rotation(), model);
        if (!copy) return;  // logged by Instantiate; every other wheel would fail the same way

        // Only the renderer is switched off, not the model object: the copy is its child and would
        // vanish with it.
        if (auto* renderer = model->gameObject()->GetComponent<eng::MeshRenderer>()) renderer->SetEnabled(false);
        for (int i = 0; i < model->childCount(); ++i) {
            eng::GameObject* child = model->GetChild(i)->gameObject();
            if (child == copy) continue;
            // An earlier change's copy (the model's own parts come from no
            // template): replaced, not piled up beside the new one.
            if (!child->templateName().empty()) {
                eng::Destroy(child);
            } else {
                child->SetActive(false);
            }
        }

        // Sideways offset in the vehicle's own space, so its heading does not matter. At 0.6 the
        // copy moves 0.075 along the wheel's right axis and is mirrored; at -0.6 it moves 0.075
        // the other way unmirrored; at 0.005 it does neither.
        const float across = body->InverseTransformPoint(model->position()).x;
        const bool rightSide = across > kCentreLine;
        const bool centred = eng::Mathf::Abs(across) <= kCentreLine;
        eng::Transform* copyTransform = copy->transform();
        const eng::Vector3 axis = packageWheel->transform()->right();
        if (!centred)
            copyTransform->SetPosition(copyTransform->position() + axis * (rightSide ? kWheelOutset : -kWheelOutset));
        if (rightSide) {
            eng::Vector3 scale = copyTransform->localScale();
            scale.x = -scale.x;
            copyTransform->SetLocalScale(scale);
        }

        if (applyRadius) {
            if (eng::WheelCollider* physicsWheel = packageWheel->wheelCollider()) {
                // The extents of the new wheel's meshes, with the scales inside
                // the template but not the mirroring or the vehicle's scale.
                float radius = 0.0f;
                // Dividing each mesh's world scale by the copy's cancels whatever lies above and
                // at the copy's root. With a root scale of 2 and a mesh scale of 1, an extent of
                // 0.6 counts as 0.3. Abs drops the sign left by mirroring, and a zero root scale
                // gives 0 instead of a division by zero.
                const eng::Vector3 rootScale = copyTransform->lossyScale();
                for (eng::MeshFilter* filter : copy->GetComponentsInChildren<eng::MeshFilter>(true)) {
                    if (!filter->sharedMesh()) continue;
                    const eng::Vector3 e = filter->sharedMesh()->bounds().extents;
                    const eng::Vector3 s = filter->transform()->lossyScale();
                    auto ratio = [](float a, float b) { return b != 0.0f ? eng::Mathf::Abs(a / b) : 0.0f; };
                    radius = eng::Mathf::Max({radius, e.x * ratio(s.x, rootScale.x), e.y * ratio(s.y, rootScale.y),
                                              e.z * ratio(s.z, rootScale.z)});
                }
                // Without any mesh the radius stays 0, and the physics wheel keeps the one it had.
                if (radius > 0.0f) physicsWheel->SetRadius(radius);
            }
        }
    }
    LoadStats(vehicle);
}
