// Object templates (named builders) and copies made from them.
//
// A builder creates a fresh object tree and returns its root. While it runs,
// the objects it makes are dormant: no Awake, OnEnable or frame callbacks.
// Instantiate then places the copy (parent, position, rotation) and wakes
// the whole tree as if it had just been created, so Awake sees a complete,
// placed copy. The copy keeps whatever active flags the builder left: a
// builder that leaves its root inactive makes inactive copies, which the
// caller activates. The copy keeps the name the builder gave it.
//
//   eng::Templates::Register("TrafficCar", [] {
//       auto* car = eng::GameObject::Create("TrafficCar");
//       car->AddComponent<Veloq_TrafficCar>();
//       return car;
//   });
//   auto* copy = eng::Instantiate(eng::TemplateRef{"TrafficCar"}, pos, rot);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

class GameObject;
class Transform;

class Templates {
public:
    // Registering a name again replaces the earlier builder.
    static void Register(std::string name, std::function<GameObject*()> builder);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    static void Clear();
};

// A copy of the template, local placement kept under parent (the builder's
// placement when there is no parent). An empty or unknown template, or a
// builder that fails or returns nothing, logs an error and gives nullptr.
GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
// A copy at this world position and rotation, then parented (world kept).
GameObject* Instantiate(const TemplateRef& templ, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// A copy of an object built from a template: the template's builder runs
// again (the copy has the template's state, not the original's current
// state), placed at the original's world position and rotation with its
// local scale. An original not built from a template logs an error and
// gives nullptr.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);

}  // namespace eng
