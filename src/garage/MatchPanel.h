// The versus screen: a fake opponent search, then a race. When it opens the
// search mark shows, after 0.5 s the radar and the player's card; a countdown
// from `countdown` seconds runs until it falls to a random 0..6, when the
// opponent is "found" (radar hidden, VS and the opponent's card shown) and
// the race starts 1.5 s later with a random mode 0 or 1.
//
// The race is a random race scene 2..6: scene 1 is the menu itself, so a
// draw over 1..6 would now and then "start" the menu again.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

class MatchPanel : public eng::Behaviour {
public:
    static constexpr int kFirstScene = 2;
    static constexpr int kLastScene = 6;
    static constexpr float kCountdownSeconds = 10.f;

    eng::Ref<eng::GameObject> PKDIObj, VSObj, LeidaObj, MyInfoObj, OtherInfoObj;
    eng::Ref<eng::Text> PkTiem;
    float countdown = kCountdownSeconds;
    eng::Ref<eng::Image> MycarImg, OthercarImg, MyIconImg, OtherIconImg;
    eng::Ref<eng::Text> MyNameText, OtherNameText;

    void ShowLeidaObj();
    void StartGame();
    bool found() const { return found_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    eng::Coroutine StartAfterFound();
    bool found_ = false;
};
