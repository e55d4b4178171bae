/*
 * Forwards a press to the menu with this item's Index, and changes the background only when
 * `which` is a valid index into Bgs.
 */
#include "garage/CarRefitBtnItem.h"

#include "engine/ui/Image.h"
#include "garage/Veloq_MainMenuHandler.h"

void CarRefitBtnItem::OnClikSelect() {
    if (Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance()) menu->OnClickRefitCar(Index);
}

void CarRefitBtnItem::ShowBg(int which) {
    eng::Image* bg = Bg.get();
    if (bg && which >= 0 && which < static_cast<int>(Bgs.size())) bg->SetSprite(Bgs[static_cast<size_t>(which)]);
}
