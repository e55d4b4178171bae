/*
 * Runs a simulated ad as a modal screen from a hook called for each overlay frame. Frame asks the
 * network for the current ad, holds the UI and the game, handles the pointer, closes an ad whose
 * time is up, and draws what remains. When no ad is left, Release hands everything back; it may
 * run repeatedly, because its helpers act only on what they hold. Drawing and hit testing share
 * one Layout, so a button is pressed exactly where it is seen.
 */
#include "engine/ui_draw/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/ads/AdServices.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/overlay/Font.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui_draw/BuiltInSprites.h"
#include "engine/ui_draw/SpriteStore.h"
#include "engine/ui_draw/UiDrawParts.h"

namespace eng {

namespace {

Color FromHsv(float h, float s, float v) {
    // Hue is in turns and is split into six sectors. Hue 0.5 becomes 3.0, so sector 3 with f = 0
    // and q = v, which gives cyan.
    h = std::fmod(h, 1.f) * 6.f;
    const int i = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1.f - s), q = v * (1.f - s * f), t = v * (1.f - s * (1.f - f));
    switch (i) {
        case 0: return {v, t, p, 1.f};
        case 1: return {q, v, p, 1.f};
        case 2: return {p, v, t, 1.f};
        case 3: return {p, q, v, 1.f};
        case 4: return {t, p, v, 1.f};
        default: return {v, p, q, 1.f};
    }
}

// Each network gets its own colour, the same on every run.
Color NetworkColour(const std::string& name) {
    // Unsigned 32-bit arithmetic wraps the same way everywhere, whereas std::hash does not promise
    // equal values from one run to the next.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return FromHsv(static_cast<float>(h % 360u) / 360.f, 0.55f, 0.62f);
}

std::string WholeSeconds(float seconds) {
    // Rounds up, so 2.3 shows as 3 and 0 appears only at the very end. The small offset keeps
    // 3.0004 from showing as 4.
    return Format::Int(static_cast<int>(std::ceil(std::max(0.f, seconds) - 1e-3f)));
}

void Rounded(OverlayCanvas& out, const Rect& r, const Color& c, float unit) {
    if (const UiSprite* s = SpriteStore::Find(SpriteNames::RoundedFallback)) {
        uidraw::DrawSprite(out, r, *s, c, unit);
    } else {
        out.FillRect(r, c);
    }
}

// A line of text centred vertically on y.
void Line(OverlayCanvas& out, Font& font, const std::string& text, float x, float y, float size, const Color& c,
          TextAlign align) {
    const float baseline = std::round(y - (font.Ascent(size) + font.Descent(size)) * 0.5f);
    out.DrawText(font, text, {x, baseline}, size, c, align);
}

}  // namespace

AdOverlay::~AdOverlay() { Uninstall(); }

AdOverlay::Layout AdOverlay::LayoutFor(int width, int height) {
    // At least one pixel each way, so the unit stays above zero.
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    Layout l;
    l.unit = h / 720.f;
    const float u = l.unit;
    // The origin is the bottom-left corner, so things at the top subtract from h. At 1920 x 1080
    // the unit is 1.5 and the button lies at (1686, 966), 198 x 78 pixels.
    l.closeButton = Rect(w - 24.f * u - 132.f * u, h - 24.f * u - 52.f * u, 132.f * u, 52.f * u);
    l.adLabel = Rect(24.f * u, h - 24.f * u - 44.f * u, 60.f * u, 44.f * u);
    const float cardW = std::min(w - 96.f * u, 880.f * u), cardH = std::min(h - 230.f * u, 420.f * u);
    l.card = Rect((w - cardW) * 0.5f, (h - cardH) * 0.5f - 10.f * u, cardW, cardH);
    return l;
}

void AdOverlay::Install() {
    if (hook_) return;
    if (!SpriteStore::Has(SpriteNames::RoundedFallback)) RegisterBuiltInSprites();
    // Otherwise the network could close the ad before the countdown here has run.
    if (SimulatedAdNetwork* net = Network()) net->SetAutoCloseWhenFinished(false);
    hook_ = Overlays::Add([this](OverlayCanvas& canvas) { Frame(canvas); }, kOverlayOrder);
}

void AdOverlay::Uninstall() {
    if (!hook_) return;
    // The hook goes first, so no later frame can take the UI and the game again after Release.
    hook_.Reset();
    Release();
    if (SimulatedAdNetwork* net = Network()) net->SetAutoCloseWhenFinished(true);
}

void AdOverlay::Release() {
    showing_ = false;
    SuspendUi(false);
    FreezeGame(false);
}

void AdOverlay::FreezeGame(bool freeze) {
    if (freeze) {
        // Frame calls this on each frame of an ad. Saving again would record the frozen values,
        // and the game would then stay frozen after the ad.
        if (frozen_) return;
        frozen_ = true;
        timeScaleBefore_ = Time::timeScale();
        listenerPausedBefore_ = AudioListener::pause();
        Time::SetTimeScale(0.f);
        AudioListener::SetPause(true);
        return;
    }
    if (!frozen_) return;
    frozen_ = false;
    // A time scale other than 0 was set by the game during the ad and is kept; the audio pause
    // follows the same rule.
    if (Time::timeScale() == 0.f) Time::SetTimeScale(timeScaleBefore_);
    if (AudioListener::pause()) AudioListener::SetPause(listenerPausedBefore_);
}

SimulatedAdNetwork* AdOverlay::Network() const { return network_ ? network_ : AdServices::SimulatedNetwork(); }

void AdOverlay::Frame(OverlayCanvas& canvas) {
    SimulatedAdNetwork* net = Network();
    const std::optional<SimulatedAdNetwork::ShowingAd> ad = net ? net->Showing() : std::nullopt;
    if (!ad) {
        finishedAt_.reset();
        Release();
        return;
    }
    if (!showing_) {
        // A new ad: presses from before it do not count.
        pressOnClose_ = pressOnCard_ = false;
        finishedAt_.reset();
    }
    showing_ = true;
    SuspendUi(true);
    FreezeGame(true);

    const Layout layout = LayoutFor(canvas.width(), canvas.height());
    // Unscaled, because the time scale is 0 during an ad and scaled time would never reach the end
    // of the countdown.
    const double now = Time::unscaledTimeAsDouble();
    // Remembers the first frame that saw the ad finished. An unfinished ad clears it, so an ad
    // that follows directly does not inherit the old countdown.
    if (!ad->finished) finishedAt_.reset();
    else if (!finishedAt_) finishedAt_ = now;

    HandlePointer(*net, layout);
    // The pointer may just have closed the ad, and the copy in `ad` would still draw it.
    if (!net->IsShowingAd()) {
        Release();
        return;
    }
    float closesIn = -1.f;
    if (finishedAt_) {
        // Finished at 10.0 and now 12.5 leaves 0.5 s; from 13.0 on the ad closes.
        closesIn = kCloseAfterFinishSeconds - static_cast<float>(now - *finishedAt_);
        if (closesIn <= 0.f) {
            net->Close();
            // After Close, so that a time scale set while closing is seen by FreezeGame and kept.
            Release();
            return;
        }
    }
    Draw(canvas, *ad, layout, closesIn);
}

void AdOverlay::HandlePointer(SimulatedAdNetwork& network, const Layout& layout) {
    auto press = [&](Vector2 p) {
        pressOnClose_ = layout.closeButton.Contains(p);
        pressOnCard_ = !pressOnClose_ && layout.card.Contains(p);
    };
    // Returns false once the ad is closed.
    auto release = [&](Vector2 p) {
        // Press and release must hit the same target; sliding off before letting go does nothing.
        const bool close = pressOnClose_ && layout.closeButton.Contains(p);
        const bool click = pressOnCard_ && layout.card.Contains(p);
        // Cleared before the network is called, so one press acts at most once.
        pressOnClose_ = pressOnCard_ = false;
        if (close) {
            Debug::Log("Ad closed by the player");
            network.Close();
            return false;
        }
        if (click) network.Click();
        return true;
    };
    // The mouse carries the first finger too while touches drive it.
    if (Input::GetMouseButtonDown(0)) press(Input::mousePosition());
    if (Input::GetMouseButtonUp(0) && !release(Input::mousePosition())) return;
    // With the emulation on, the mouse lines above have already handled the finger, and going on
    // would count it twice.
    if (Input::simulateMouseWithTouches()) return;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == Input::kMouseFingerId) continue;
        if (t.phase == TouchPhase::Began) press(t.position);
        if (t.phase == TouchPhase::Ended && !release(t.position)) return;
        if (t.phase == TouchPhase::Canceled) pressOnClose_ = pressOnCard_ = false;
    }
}

void AdOverlay::SuspendUi(bool suspend) {
    if (suspend) {
        if (suspended_) return;
        EventSystem* es = EventSystem::current();
        // Only an enabled event system is taken, so one the game had disabled is not switched on
        // after the ad.
        if (es && es->enabled()) {
            es->SetEnabled(false);
            suspended_ = es;
        }
        return;
    }
    // Null when the event system was destroyed during the ad; there is then nothing to enable.
    if (EventSystem* es = suspended_.get()) es->SetEnabled(true);
    suspended_ = nullptr;
}

void AdOverlay::Draw(OverlayCanvas& out, const SimulatedAdNetwork::ShowingAd& ad, const Layout& l,
                     float closesIn) const {
    const float w = static_cast<float>(out.width()), h = static_cast<float>(out.height());
    const float u = l.unit;
    const bool rewarded = ad.format == AdFormat::Rewarded;
    const std::shared_ptr<Font> font = Font::Default();
    const std::shared_ptr<Font> bold = Font::DefaultBold();
    const Color white{1.f, 1.f, 1.f, 1.f}, grey{0.75f, 0.77f, 0.8f, 1.f};

    out.SetBlend(OverlayBlend::Alpha);
    out.FillRect(Rect(0.f, 0.f, w, h), Color(0.02f, 0.02f, 0.04f, 0.97f));

    // The card: the network's colour, lighter at the top.
    const Color base = NetworkColour(ad.networkName);
    Rounded(out, l.card, base, u);
    // The gradient quad has square corners; the inset keeps them inside the card's rounded ones.
    const float inset = 18.f * u;
    const Vector2 corners[4] = {{l.card.xMin() + inset, l.card.yMin() + inset},
                                {l.card.xMax() - inset, l.card.yMin() + inset},
                                {l.card.xMax() - inset, l.card.yMax() - inset},
                                {l.card.xMin() + inset, l.card.yMax() - inset}};
    const Color shade = base * 0.6f, light = Color::LerpUnclamped(base, white, 0.35f);
    // Same order as the corners: the two bottom ones dark, the two top ones light. Alpha is set to
    // 1 since scaling the colour may have scaled it too.
    const Color colours[4] = {shade.WithAlpha(1.f), shade.WithAlpha(1.f), light.WithAlpha(1.f), light.WithAlpha(1.f)};
    out.DrawQuadGradient(corners, colours);
    const Vector2 c = l.card.center();
    const std::string name = ad.networkName.empty() ? std::string("Ad network") : ad.networkName;
    Line(out, *bold, name, c.x, c.y + 46.f * u, 46.f * u, white, TextAlign::Center);
    Line(out, *font, rewarded ? "Rewarded video" : "Interstitial", c.x, c.y - 10.f * u, 26.f * u, white,
         TextAlign::Center);
    Line(out, *font, "Tap to learn more", c.x, l.card.yMin() + 44.f * u, 20.f * u, white.WithAlpha(0.85f),
         TextAlign::Center);

    // The "Ad" label and the countdown beside it.
    Rounded(out, l.adLabel, Color(1.f, 0.78f, 0.1f, 1.f), u * 0.6f);
    Line(out, *bold, "Ad", l.adLabel.center().x, l.adLabel.center().y, 24.f * u, Color(0.08f, 0.06f, 0.f, 1.f),
         TextAlign::Center);
    std::string status;
    if (!ad.finished) {
        status = (rewarded ? "Reward in " : "Ad ends in ") + WholeSeconds(ad.secondsLeft) + " s";
    } else {
        status = rewarded ? "Reward granted" : "Ad finished";
    }
    Line(out, *bold, status, l.adLabel.xMax() + 16.f * u, l.adLabel.center().y, 26.f * u, white, TextAlign::Left);

    std::string hint;
    // closesIn is negative until the ad has finished, so the forfeit warning shows only while the
    // reward can still be lost.
    if (closesIn >= 0.f) hint = "Closing in " + WholeSeconds(closesIn) + " s";
    else if (rewarded) hint = "Closing now forfeits the reward";
    if (!hint.empty()) Line(out, *font, hint, w * 0.5f, l.card.yMin() - 34.f * u, 22.f * u, grey, TextAlign::Center);

    // How much has played.
    const float played = ad.lengthSeconds > 0.f ? std::clamp(1.f - ad.secondsLeft / ad.lengthSeconds, 0.f, 1.f) : 1.f;
    out.FillRect(Rect(0.f, 0.f, w, 6.f * u), Color(1.f, 1.f, 1.f, 0.15f));
    out.FillRect(Rect(0.f, 0.f, w * played, 6.f * u), Color(1.f, 0.78f, 0.1f, 1.f));

    // The close button.
    Rounded(out, l.closeButton, Color(1.f, 1.f, 1.f, 0.92f), u * 0.6f);
    // The escaped bytes are the multiplication sign in UTF-8.
    Line(out, *bold, "Close \xC3\x97", l.closeButton.center().x, l.closeButton.center().y, 24.f * u,
         Color(0.05f, 0.05f, 0.07f, 1.f), TextAlign::Center);
}

}  // namespace eng
