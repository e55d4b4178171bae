/*
 * Turns a back key press into the back button's own onClick, so its usual handlers do the closing.
 */
#include "garage/MenuBackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelFocus.h"

void MenuBackKey::Update() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::Escape) && !eng::Input::GetButtonDown("Cancel")) return;
    const int frame = eng::Time::frameCount();
    if (frame == lastFrame_) return;
    const auto& open = eng::PanelFocus::openPanels();
    const eng::PanelFocus* own = gameObject()->GetComponent<eng::PanelFocus>();
    if (open.empty() || open.back() != own) return;
    eng::Button* back = backButton.get();
    if (!back || !back->IsInteractable()) return;
    // Stored before the click: the field is shared by all instances, so a panel uncovered by this
    // click ignores the same press.
    lastFrame_ = frame;
    back->onClick.Invoke();
}
