// The nickname and avatar editor. The name field takes at most 10
// characters; DONE stores the avatar under "Six" and, when the field is not
// empty, the name under "NickName", closes and refreshes the player card.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class InputField;
}  // namespace eng

class PlayerInfoPanel;

class ChangeNamePanel : public eng::Behaviour {
public:
    static constexpr int kNameLimit = 10;

    eng::Ref<eng::InputField> nameField;
    // Child 0 of each is its selection mark.
    eng::Ref<eng::Button> ManBtn, WomenBtn;
    eng::Ref<PlayerInfoPanel> playerInfoPanel;
    int gender = 0;
    std::string enteredName;

    void OnInputValueChanged(const std::string& value);
    void OnClickMan();
    void OnClickWomen();
    void OnClickDone();

protected:
    void Start() override;
    void OnEnable() override;
};
