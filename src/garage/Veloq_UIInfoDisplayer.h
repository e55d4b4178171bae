// The garage's shared popup: every purchase button reports a missing amount
// of currency through it. ShowInfo shows the panel of the type with the
// description (the title is accepted and not shown) and closes all three
// panels 3 s of game time later; a newer popup restarts that wait, so it
// always stays up its full 3 s.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

enum class InfoType { NotEnoughMoney = 0, Rewarded = 1, Info = 2 };

class Veloq_UIInfoDisplayer : public eng::Behaviour {
public:
    static constexpr float kCloseSeconds = 3.f;

    // The registered popup; while none is registered, the scene's one.
    static Veloq_UIInfoDisplayer* Instance();

    InfoType infoType = InfoType::NotEnoughMoney;
    eng::Ref<eng::GameObject> notEnoughMoney, reward, info;
    eng::Ref<eng::Text> notEnoughMoneyDescText, rewardDescText, infoDescText;
    eng::Ref<eng::Button> close;

    void ShowInfo(const std::string& title, const std::string& description, InfoType type);
    void CloseInfo();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Coroutine CloseInfoDelayed();
    eng::CoroutineHandle closing_;
    static inline eng::Ref<Veloq_UIInfoDisplayer> instance_;
};
