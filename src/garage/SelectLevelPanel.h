// The level screen before a race: the chosen bike's picture and name, the
// player's level and one of the two race scenes (2 or 3, drawn when the
// panel opens) with its picture. NEXT starts that scene; close hides it.
#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class SelectLevelPanel : public eng::Behaviour {
public:
    eng::Ref<eng::Image> CarImage;
    eng::Ref<eng::Text> CarName;
    eng::Ref<eng::Text> LevelCount;
    eng::Ref<eng::Image> SceneImage;
    eng::Ref<eng::Text> SceneName;  // the drawn scene's name, when set
    std::array<std::string, 2> SceneSprites;
    int sceneIndex = 2;

    void OnClickBtnNext();
    void OnClickColse();

protected:
    void OnEnable() override;
};
