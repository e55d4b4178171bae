// Scene 0, the boot scene: the start-up loading screen that opens the main
// menu (scene 1) once the interstitial it waits for has had its chance.
//
// The screen is a canvas laid out for 1920 x 1080 like the race canvas:
// a dark backdrop with a road of lane stripes running across it, the title
// "VELOQ" with its line "HIGHWAY RIDER", the loading bar
// ("LoadingBar", a gauge) with the percentage ("LoadText") above it and a
// hint line beneath. The "LoadScene" object carries the LoadScene component
// that drives them. The ad manager is made if it does not exist yet, so
// the interstitial starts loading with the first frame of the run.
#pragma once

class LoadScene;

namespace eng {
class GameObject;
}

namespace boot_content {

inline constexpr int kBootScene = 0;

struct BootScreen {
    eng::GameObject* canvas = nullptr;
    LoadScene* loader = nullptr;
};

// Builds the boot screen into the active scene (the scene being built, when
// called from a scene builder); its objects wake when the build is done.
BootScreen BuildBootScene();

// Registers the boot scene at build index 0. Safe to call again.
void RegisterBootScene();

}  // namespace boot_content
