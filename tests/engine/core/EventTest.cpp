// Static events as behaviours use them: subscribe when enabled, drop the
// subscription when disabled, and changes to listeners during a raise.
#include "CoreTestSupport.h"

using namespace coretest;
using ::testing::ElementsAre;

namespace {

struct Scores {
    static inline eng::Event<int> OnScore;
};

class Listener : public eng::Behaviour {
public:
    void OnEnable() override {
        subscription_ = Scores::OnScore.Subscribe([](int s) { Log().push_back(std::to_string(s)); });
    }
    void OnDisable() override { subscription_.Reset(); }

private:
    eng::Subscription subscription_;
};

}  // namespace

TEST_F(CoreTest, BehaviourListensOnlyWhileEnabled) {
    auto* go = eng::GameObject::Create("L");
    auto* l = go->AddComponent<Listener>();
    Scores::OnScore.Raise(1);
    l->SetEnabled(false);
    Scores::OnScore.Raise(2);
    l->SetEnabled(true);
    Scores::OnScore.Raise(3);
    go->SetActive(false);
    Scores::OnScore.Raise(4);
    go->SetActive(true);
    Scores::OnScore.Raise(5);
    eng::Destroy(go);
    driver.StepFrames(1);
    EXPECT_FALSE(Scores::OnScore.HasSubscribers());
    Scores::OnScore.Raise(6);
    EXPECT_THAT(Log(), ElementsAre("1", "3", "5"));
}

TEST_F(CoreTest, ListenersChangedDuringARaise) {
    eng::Event<> ev;
    eng::Subscription second, added;
    eng::Subscription first = ev.Subscribe([&] {
        Log().push_back("first");
        second.Reset();  // not run yet: skipped in this raise
        if (!added) added = ev.Subscribe([] { Log().push_back("added"); });  // waits for the next raise
    });
    second = ev.Subscribe([] { Log().push_back("second"); });
    ev.Raise();
    EXPECT_THAT(Log(), ElementsAre("first"));
    ev.Raise();
    EXPECT_THAT(Log(), ElementsAre("first", "first", "added"));
}
