/*
 * Shows the loading page and drives its bar from one routine that lasts from Start until the page
 * hides. SetProgress and readyToLeave are the inputs from outside, and the routine reads them as
 * it goes, frame by frame.
 */
#include "app/LandingScreen.h"

#include <algorithm>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Tween.h"

namespace Mahjong {

using namespace Platform;

LandingScreen& LandingScreen::Build(Scene& scene) {
  GameObject& canvas = scene.CreateObject("LandingCanvas");
  canvas.AddComponent<Canvas>(Vec2{1080, 1920}, 0.5f, 20).SetScaleMode(Canvas::Scale::Expand);
  // The component sits on the canvas rather than on the page, so hiding the page does not
  // deactivate the object that runs the routine.
  auto& landing = canvas.AddComponent<LandingScreen>();
  GameObject& page = UiKit::Fill(canvas, "LandingScreen");
  UiKit::Panel(page, Theme::Landing);
  GameObject& title = UiKit::Rect(page, "Title", {0.5f, 0.5f}, {0, 260}, {1000, 220});
  UiKit::Label(title, "Text", "Lumora", 190, Theme::Gold);
  GameObject& stars = UiKit::Rect(page, "Stars", {0.5f, 0.5f}, {0, 60}, {1000, 160});
  UiKit::Label(stars, "Text", "\u2605 \u2605 \u2605", 110, Theme::TextTitle);
  // The track takes barWidth once, here, while the routine reads it every frame: changing it after
  // Build would leave the bar and its track at different lengths.
  GameObject& track = UiKit::Rect(page, "Track", {0.5f, 0.5f}, {0, -260}, {landing.barWidth, 36});
  UiKit::Panel(track, Theme::BarTrack);
  GameObject& bar = track.CreateChild("Bar");
  // Anchored and pivoted at the left edge, so a larger width grows the bar to the right only.
  bar.AddComponent<RectTransform>(Vec2{0, 0.5f}, Vec2{0, 0}, Vec2{0, 36}, Vec2{0, 0.5f});
  UiKit::Panel(bar, Theme::Gold);
  landing.loadingBar = bar.GetComponent<RectTransform>();
  GameObject& text = UiKit::Rect(page, "Loading", {0.5f, 0.5f}, {0, -340}, {900, 80});
  // A fixed text: the localizer fills it from the key its name carries.
  landing.loadingTxt = &UiKit::Label(text, "Text static loading_text", "", 46, Theme::TextSoft);
  landing.page = &page;
  return landing;
}

bool LandingScreen::Showing() const { return page->ActiveSelf(); }

void LandingScreen::Start() { StartRoutine(Run()); }

Routine LandingScreen::Run() {
  co_await WaitForSeconds{0.1f};
  const float height = loadingBar->SizeDelta().y;
  constexpr float startWidth = 50;
  loadingBar->SetSizeDelta({startWidth, height});
  // The tweens' default curve over showTime, held back where the building is behind.
  const Ease curve = engine().tweens().defaultEase;
  float elapsed = 0;
  while (true) {
    co_await NextFrame{};
    elapsed += engine().time().deltaTime;
    // A showTime of zero or less counts as already over, which also avoids the division.
    const float timeShare = showTime > 0 ? std::min(1.0f, elapsed / showTime) : 1.0f;
    const float shown = std::min(Evaluate(curve, timeShare), std::clamp(progress, 0.0f, 1.0f));
    // With the curve at 1 and progress at 0.4 the bar is 50 + (700 - 50) * 0.4 = 310 wide.
    loadingBar->SetSizeDelta({startWidth + (barWidth - startWidth) * shown, height});
    if (timeShare >= 1 && progress >= 1 && (!readyToLeave || readyToLeave())) break;
  }
  page->SetActive(false);
}

}  // namespace Mahjong
