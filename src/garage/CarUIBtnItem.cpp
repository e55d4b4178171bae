/*
 * Hands a press to the menu as two calls with the same Index, and leaves the background alone when
 * `which` is outside Bgs.
 */
#include "garage/CarUIBtnItem.h"

#include "engine/ui/Image.h"
#include "garage/Veloq_MainMenuHandler.h"

void CarUIBtnItem::OnClikSelect() {
    Veloq_MainMenuHandler* menu = Veloq_MainMenuHandler::Instance();
    if (!menu) return;
    menu->OnClickSwitchCar(Index);
    menu->OnItemClicked(Index);
}

void CarUIBtnItem::ShowBg(int which) {
    eng::Image* bg = Bg.get();
    if (bg && which >= 0 && which < static_cast<int>(Bgs.size())) bg->SetSprite(Bgs[static_cast<size_t>(which)]);
}
