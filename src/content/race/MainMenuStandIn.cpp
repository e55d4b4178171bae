/*
 * Start logs the reason first, then quits, so the scene runs no further.
 */
#include "content/race/MainMenuStandIn.h"

#include "engine/core/Application.h"
#include "engine/platform/Log.h"

void MainMenuStandIn::Start() {
    eng::Debug::Log("Main menu: this build has no menu scene yet; ending the run");
    eng::Application::Quit();
}
