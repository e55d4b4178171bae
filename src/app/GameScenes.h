// Every scene of the game by build index: 0 the boot screen, 1 the main
// menu, 2 to 10 the races. Windowed and headless runs register the same ones.
#pragma once

namespace app {

// Safe to call again.
void RegisterGameScenes();

}  // namespace app
