/*
 * Shows one of three message panels and hides it again through a single delayed coroutine.
 * ShowInfo picks panel and text by type, and closing_ holds the one running wait, which all types
 * share. The object registers itself in Awake, and Instance searches the scene when nothing is
 * registered.
 */
#include "garage/Veloq_UIInfoDisplayer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

Veloq_UIInfoDisplayer* Veloq_UIInfoDisplayer::Instance() {
    if (Veloq_UIInfoDisplayer* d = instance_.get()) return d;
    instance_ = eng::FindObjectOfType<Veloq_UIInfoDisplayer>(true);
    return instance_.get();
}

void Veloq_UIInfoDisplayer::Awake() {
    instance_ = this;
    if (eng::Button* b = close.get()) b->onClick.AddListener(this, [this] { CloseInfo(); });
}

void Veloq_UIInfoDisplayer::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void Veloq_UIInfoDisplayer::ShowInfo(const std::string& title, const std::string& description, InfoType type) {
    (void)title;
    eng::GameObject* panel = nullptr;
    eng::Text* desc = nullptr;
    switch (type) {
        case InfoType::NotEnoughMoney: panel = notEnoughMoney.get(); desc = notEnoughMoneyDescText.get(); break;
        case InfoType::Rewarded: panel = reward.get(); desc = rewardDescText.get(); break;
        case InfoType::Info: panel = info.get(); desc = infoDescText.get(); break;
        // An unlisted type leaves before infoType and the running wait are touched.
        default: return;
    }
    infoType = type;
    if (panel) panel->SetActive(true);
    if (desc) desc->SetText(description);
    // The sequence lives on this (always active) object, so hiding a panel
    // never stops it; a newer popup restarts the wait.
    if (IsCoroutineRunning(closing_)) StopCoroutine(closing_);
    closing_ = StartCoroutine(CloseInfoDelayed());
}

void Veloq_UIInfoDisplayer::CloseInfo() {
    if (eng::GameObject* p = notEnoughMoney.get()) p->SetActive(false);
}

eng::Coroutine Veloq_UIInfoDisplayer::CloseInfoDelayed() {
    co_await eng::WaitForSeconds{kCloseSeconds};
    // Hides all three, because a popup of another type may still be up: the newer one cancelled
    // the wait that would have closed it.
    for (eng::GameObject* p : {notEnoughMoney.get(), reward.get(), info.get()}) {
        if (p) p->SetActive(false);
    }
}
