// The traffic pool of a race scene: a fixed set of traffic cars built once
// when the scene starts and re-used for the whole race. Every car that falls
// more than 15 units behind the camera, or drifts more than 400 units ahead
// of it, is placed again on a random lane 90 to 374 units ahead. In two-way
// races the lanes at x <= 0 carry oncoming traffic. The pool also relays the
// player's nitro events to every car (they get heavier while nitro is on).
//
// Cars are only moved while the race controller's gameStarted flag is set, so
// during the countdown every copy stays inactive at the origin. The floating
// origin moves `container` back along z with the road; all comparisons are
// in world space, so recycling carries on unchanged.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"

namespace eng {
class BoxCollider;
class Transform;
}  // namespace eng
class Veloq_TrafficCar;

// One kind of pooled car: the template and how many copies to make. The
// pool makes `frequence` copies of the entry, as the scene authored it; the
// race scenes author CopiesPerTemplate() for every template.
struct TrafficCars {
    eng::TemplateRef trafficCar;
    int frequence = 5;
};

class Veloq_TrafficPooling : public eng::Behaviour {
public:
    // The traffic density: copies of every traffic template a race scene
    // pools. Read once from the data asset "Veloq_TrafficSettings"
    // ("copiesPerTemplate", 1 to MaxCopiesPerTemplate); 5 when the asset is
    // missing or the value is out of range (logged).
    static constexpr int DefaultCopiesPerTemplate = 5;
    static constexpr int MaxCopiesPerTemplate = 50;
    static constexpr std::string_view SettingsResource = "Veloq_TrafficSettings";
    static int CopiesPerTemplate();
    // Overrides the density for the scenes built from now on (benchmarks,
    // tests); out-of-range values are clamped.
    static void SetCopiesPerTemplate(int copies);
    static constexpr float RecycleBehind = 15.f;   // units behind the camera
    static constexpr float RecycleAhead = 400.f;   // units ahead of the camera
    static constexpr int PlaceMinAhead = 90;       // placement distance, inclusive
    static constexpr int PlaceMaxAhead = 374;

    // The scene's pool: the remembered one, or (while none is remembered) the
    // first found in the scene, then remembered. None outside race scenes.
    static Veloq_TrafficPooling* Instance();

    // --- authored --------------------------------------------------------
    // Lane markers, ordered left (smallest x) to right. A lane is the x and y
    // of its marker; the marker's z is ignored. The car's lane changes expect
    // four of them.
    std::vector<eng::Ref<eng::Transform>> lines;
    std::vector<TrafficCars> trafficCars;

    // --- run-time state ----------------------------------------------------
    // "Traffic Container": the parent of every pooled car, made at start-up.
    eng::Ref<eng::Transform> container;
    // Every copy, in creation order (the copies of one entry together).
    std::vector<eng::Ref<Veloq_TrafficCar>> spawnedTrafficCars;

    // The race controller's gameStarted (false without a race controller).
    bool animateNow() const;

    // Builds every copy, inactive at the origin under `container`. Runs once;
    // a second call logs a warning and builds nothing.
    void CreateTraffic();
    // The recycling pass (runs each frame while animateNow()).
    void AnimateTraffic();
    // Places one car anew on a random lane ahead of the camera.
    void ReAlignTraffic(Veloq_TrafficCar* realignableObject);
    // True when the given trigger volume overlaps the trigger volume of
    // another active pooled car.
    bool CheckIfClipping(eng::BoxCollider* trafficCarBound) const;

    // Nitro relay: every pooled car becomes heavier / returns to normal mass.
    void Veloq_PlayerHandler_OnStartNOs();
    void Veloq_PlayerHandler_OnStopNOs();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();

    eng::Subscription startNosToken_;
    eng::Subscription stopNosToken_;
    bool created_ = false;
    bool started_ = false;
    bool warnedNoLanes_ = false;
};
