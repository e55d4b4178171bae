/*
 * Registers the game's scenes by calling the boot, menu and race content in turn, keeping no
 * state.
 */
#include "app/GameScenes.h"

#include "content/boot/BootScene.h"
#include "content/menu/MenuScene.h"
#include "content/race/RaceScenes.h"

namespace app {

void RegisterGameScenes() {
    boot_content::RegisterBootScene();
    menu_content::RegisterMenuScene();
    race_content::RegisterRaceScenes();
}

}  // namespace app
