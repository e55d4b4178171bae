// The shared sound of the results labels (the slide whoosh, the counting
// tick): the scene object named after the clip, if there is one, else a new
// stereo source made on the main camera's object. Either way the source
// keeps playing through the listener's pause (the results come up in the
// pause menu); `ignoreVolume` also keeps it audible at any listener volume.
#pragma once

#include <string_view>

namespace eng {
class AudioSource;
}

namespace UiSound {

// `clipName` names both the object and the clip. None (logged) when the
// name is empty or there is neither such an object nor a main camera.
eng::AudioSource* FindOrCreate(std::string_view clipName, bool loop, bool playNow, bool ignoreVolume);

}  // namespace UiSound
