// Checked references, templates and copies, layers, and the runtime reset.
#include "CoreTestSupport.h"
#include "engine/platform/Log.h"

using namespace coretest;
using ::testing::ElementsAre;
using eng::Quaternion;
using eng::Vector3;

namespace {

// Records, in Awake, what the copy looked like once placed.
class PlacementProbe : public eng::Behaviour {
public:
    // Static because Awake runs inside Instantiate, before the caller has a pointer to the copy.
    // The values are those of the latest Awake, and nothing sets them back between tests.
    static inline Vector3 positionInAwake;
    static inline int childrenInAwake = -1;
    static inline bool parentedInAwake = false;
    void Awake() override {
        positionInAwake = transform()->position();
        childrenInAwake = transform()->childCount();
        parentedInAwake = transform()->parent() != nullptr;
        Log().push_back("Awake " + name());
    }
};

// Called by each test that needs it, because a runtime reset drops the registered templates.
void RegisterCar() {
    eng::Templates::Register("Car", [] {
        auto* car = eng::GameObject::Create("Car");
        // Added before the body exists, so an Awake that ran at once would count no children. The
        // copies must report 1.
        car->AddComponent<PlacementProbe>();
        auto* body = eng::GameObject::Create("Body");
        body->transform()->SetParent(car->transform(), false);
        return car;
    });
}

}  // namespace

TEST_F(CoreTest, RefReadsEmptyOnceItsTargetIsDestroyed) {
    eng::Ref<eng::GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);

    auto* go = eng::GameObject::Create("A");
    auto* probe = go->AddComponent<Probe>("a");
    eng::Ref<eng::GameObject> ref(go);
    eng::Ref<Probe> probeRef(probe);
    // A reference to a derived type converts to one of its base and follows the same target, so it
    // also reads empty below.
    eng::Ref<eng::Behaviour> asBase = probeRef;
    EXPECT_EQ(ref.get(), go);
    EXPECT_EQ(asBase.get(), probe);
    EXPECT_TRUE(ref == eng::Ref<eng::GameObject>(go));

    eng::Destroy(go);
    EXPECT_TRUE(ref);  // until the end of the frame
    driver.StepFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(ref == nullptr);

    // New objects reuse the slot under a new generation.
    for (int i = 0; i < 10; ++i) eng::GameObject::Create("B");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
}

TEST_F(CoreTest, CopyWakesOnlyOnceBuiltAndPlaced) {
    RegisterCar();
    auto* parent = eng::GameObject::Create("Traffic")->transform();
    parent->SetPosition({0, 0, 100});
    auto* copy = eng::Instantiate(eng::TemplateRef{"Car"}, Vector3{5, 0, 0}, Quaternion::identity(), parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->templateName(), "Car");
    EXPECT_EQ(copy->transform()->parent(), parent);
    EXPECT_THAT(Log(), ElementsAre("Awake Car"));
    EXPECT_FLOAT_EQ(PlacementProbe::positionInAwake.x, 5.0f);
    // The parent stands at z = 100, so a 0 here means that the requested position was not shifted
    // by the parent.
    EXPECT_FLOAT_EQ(PlacementProbe::positionInAwake.z, 0.0f);
    EXPECT_EQ(PlacementProbe::childrenInAwake, 1);
    EXPECT_TRUE(PlacementProbe::parentedInAwake);

    // A copy of the copy runs the builder again, at the original's placement.
    copy->transform()->SetPosition({1, 2, 3});
    // Works because the copy remembers the template it came from, which the check on
    // templateName() above confirms.
    auto* second = eng::Instantiate(copy);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, copy);
    // One child and not two: the builder made a new body, and nothing was added to it from the
    // existing copy.
    EXPECT_EQ(second->transform()->childCount(), 1);
    EXPECT_FLOAT_EQ(PlacementProbe::positionInAwake.y, 2.0f);
}

TEST_F(CoreTest, InactiveTemplateRootGivesACopyTheCallerActivates) {
    eng::Templates::Register("Sleeper", [] {
        auto* go = eng::GameObject::Create("Sleeper");
        // Set inside the builder, so the copy keeps its own inactive flag when building is over,
        // and Instantiate does not wake it.
        go->SetActive(false);
        go->AddComponent<Probe>("s");
        return go;
    });
    auto* copy = eng::Instantiate(eng::TemplateRef{"Sleeper"});
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Log().empty());
    copy->SetActive(true);
    EXPECT_THAT(Log(), ElementsAre("s:Awake", "s:OnEnable"));
}

TEST_F(CoreTest, FailedCopiesAreLoggedAndLeaveNothingBehind) {
    eng::LogCapture capture;
    // The return type is written out because a body that only throws would otherwise be deduced to
    // return void.
    eng::Templates::Register("Broken", [] () -> eng::GameObject* {
        // Made before the exception, so there is something half built that has to be cleared away.
        eng::GameObject::Create("Piece")->AddComponent<Probe>("piece");
        throw std::runtime_error("no wheels");
    });
    eng::Templates::Register("Empty", [] () -> eng::GameObject* { return nullptr; });
    auto* plain = eng::GameObject::Create("Plain");

    EXPECT_EQ(eng::Instantiate(eng::TemplateRef{"Broken"}), nullptr);
    EXPECT_EQ(eng::Instantiate(eng::TemplateRef{"Empty"}), nullptr);
    EXPECT_EQ(eng::Instantiate(eng::TemplateRef{"Unknown"}), nullptr);
    EXPECT_EQ(eng::Instantiate(eng::TemplateRef{}), nullptr);
    EXPECT_EQ(eng::Instantiate(plain), nullptr);
    // One error for each call above: a builder that throws, one that returns null, an unknown
    // name, an empty reference and an object without a template.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 5u);
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "no wheels"));
    EXPECT_TRUE(capture.ContainsPart(eng::LogLevel::Error, "'Plain' was not made from a template"));

    EXPECT_EQ(eng::GameObject::Find("Piece"), nullptr);
    EXPECT_EQ(eng::FindObjectsOfType<Probe>(true).size(), 0u);
    EXPECT_TRUE(Log().empty());  // the half-built piece never woke
}

TEST_F(CoreTest, NestedTemplatesWakeTogether) {
    RegisterCar();
    eng::Templates::Register("Convoy", [] {
        auto* convoy = eng::GameObject::Create("Convoy");
        for (int i = 0; i < 2; ++i) {
            auto* car = eng::Instantiate(eng::TemplateRef{"Car"}, convoy->transform());
            // The name is given after the inner Instantiate has returned, yet the Awake entries
            // below already show it. The inner copies therefore stay dormant until the outermost
            // builder is done.
            car->SetName("Car " + std::to_string(i));
        }
        return convoy;
    });
    auto* convoy = eng::Instantiate(eng::TemplateRef{"Convoy"});
    ASSERT_NE(convoy, nullptr);
    EXPECT_THAT(Log(), ElementsAre("Awake Car 0", "Awake Car 1"));
    EXPECT_EQ(convoy->transform()->childCount(), 2);
}

TEST_F(CoreTest, LayersByNameAndMask) {
    EXPECT_EQ(eng::LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(eng::LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(eng::LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(eng::LayerMask::NameToLayer("TrafficCarVolume"), -1);

    EXPECT_TRUE(eng::LayerMask::SetLayerName(9, "TrafficCarVolume"));
    // Layer 0 keeps its built-in name, and 32 on the next line lies just beyond the last valid
    // layer, 31.
    EXPECT_FALSE(eng::LayerMask::SetLayerName(0, "Mine"));
    EXPECT_FALSE(eng::LayerMask::SetLayerName(32, "Out"));
    EXPECT_EQ(eng::LayerMask::NameToLayer("TrafficCarVolume"), 9);
    EXPECT_EQ(eng::LayerMask::LayerToName(9), "TrafficCarVolume");
    // An unknown name adds no bit and spoils nothing: layers 0 and 9 give 1 + 512 = 513.
    EXPECT_EQ(eng::LayerMask::GetMask({"Default", "TrafficCarVolume", "Nope"}), (1 << 0) | (1 << 9));
    eng::LayerMask mask = eng::LayerMask::GetMask({"TrafficCarVolume"});
    EXPECT_TRUE(mask.Contains(9));
    EXPECT_FALSE(mask.Contains(0));

    auto* go = eng::GameObject::Create("G");
    go->SetLayer(9);
    go->SetLayer(40);  // refused
    // The refused call leaves the earlier value in place instead of clamping 40 or falling back to
    // 0.
    EXPECT_EQ(go->layer(), 9);
}

TEST_F(CoreTest, ResetLeavesAnEmptyWorld) {
    // The steps from here to the first frame each change a different piece of global state, and
    // the checks after the reset go through them one by one.
    RegisterCar();
    eng::SceneManager::RegisterScene(1, "Menu", [] {});
    eng::LayerMask::SetLayerName(12, "Temp");
    eng::Time::SetTimeScale(0.3f);
    auto* go = eng::GameObject::Create("Persistent");
    go->AddComponent<Probe>("p");
    // Protects the object from scene loads only; a reset destroys it like the rest, with the usual
    // callbacks.
    eng::DontDestroyOnLoad(go);
    eng::Ref<eng::GameObject> ref(go);
    driver.StepFrames(5);
    Log().clear();

    eng::Runtime::Get().Reset();
    EXPECT_THAT(Log(), ElementsAre("p:OnDisable", "p:OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(eng::Templates::Has("Car"));
    EXPECT_FALSE(eng::SceneManager::HasScene(1));
    EXPECT_EQ(eng::LayerMask::NameToLayer("Temp"), -1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_EQ(eng::Time::frameCount(), 0);
    EXPECT_EQ(eng::SceneManager::GetActiveScene()->rootCount(), 0);
}
