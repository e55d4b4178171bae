// The player's card on the main page: the avatar picture ("Six") and the
// nickname ("NickName"), refreshed when it opens and after a name change.
#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class PlayerInfoPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Text> NickName;
    eng::Ref<eng::Image> avatar;  // the panel's own image, unless set
    std::array<std::string, 2> headSprites;

    void RefreshUI();

protected:
    void OnEnable() override;
};
