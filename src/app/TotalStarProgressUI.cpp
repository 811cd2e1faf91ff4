/*
 * Draws the rank name, star count and bar, either still or as a counting animation. The animated
 * Show starts from the still display of the old total, runs Step once for each rank that is filled
 * and once for the remainder, and reports a rank change a single time with the final rank. isBusy
 * is the link to the popup: the routine sets it, and the resume callback handed out with the rank
 * clears it.
 */
#include "app/TotalStarProgressUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/MessagePopup.h"
#include "app/Theme.h"
#include "app/UiKit.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Tweens.h"

namespace Mahjong {

using namespace Platform;

// 3 stars of 12 give 0.25; an amount of 0 or less gives a full bar instead of a division by zero.
float RankFraction(int stars, int amount) {
  if (amount <= 0) return 1;
  return std::clamp(static_cast<float>(stars) / static_cast<float>(amount), 0.f, 1.f);
}

TotalStarProgressUI& TotalStarProgressUI::Build(GameObject& parent, Vec2 barSize) {
  auto& ui = parent.AddComponent<TotalStarProgressUI>();
  ui.barMaxSize = barSize;
  GameObject& rank = UiKit::Rect(parent, "Rank", {0.5f, 1}, {0, -60}, {barSize.x + 200, 80});
  ui.rankTitleTxt = &UiKit::Label(rank, "Text", "", 58, Theme::TextTitle);
  GameObject& track = UiKit::Rect(parent, "StarBar", {0.5f, 1}, {-60, -150}, barSize);
  UiKit::Panel(track, Theme::BarTrack).SetRaycastTarget(false);
  ui.barObject = &track;
  GameObject& fill = track.CreateChild("Fill");
  // Anchored and pivoted at the track's left edge, so setting the width alone makes the fill grow
  // to the right.
  fill.AddComponent<RectTransform>(Vec2{0, 0.5f}, Vec2{0, 0}, Vec2{0, barSize.y}, Vec2{0, 0.5f});
  UiKit::Panel(fill, Theme::Gold).SetRaycastTarget(false);
  ui.bar = fill.GetComponent<RectTransform>();
  GameObject& stars = UiKit::Rect(parent, "Stars", {0.5f, 1}, {barSize.x / 2 + 70, -150}, {240, 70});
  ui.currentStarTxt = &UiKit::Label(stars, "Text", "", 46, Color::White(), TextAlign::Left);
  return ui;
}

void TotalStarProgressUI::SetState(const LevelInfo& rank, int stars, float fraction) {
  rankTitleTxt->SetText(RankName(rank));
  maxShown = rank.amount;
  currentStarTxt->SetText(fmt::format("\u2605 {}/{}", stars, rank.amount));
  bar->SetSizeDelta({barMaxSize.x * std::clamp(fraction, 0.f, 1.f), barMaxSize.y});
}

void TotalStarProgressUI::Show(int currentStar, const LevelInfo& levelInfo) {
  barObject->SetActive(true);
  SetState(levelInfo, currentStar, RankFraction(currentStar, levelInfo.amount));
  // The top rank has no next threshold, so the bar is hidden and the count loses its "/amount".
  // This must follow SetState, which writes the text with the amount.
  if (levelInfo.level == LevelUtils::MaxLevel().level) {
    barObject->SetActive(false);
    currentStarTxt->SetText(fmt::format("\u2605 {}", currentStar));
  }
}

Routine TotalStarProgressUI::Step(int from, int to, int max) {
  const float duration =
      Tweens::MotionTime(std::min(animTime * static_cast<float>(std::max(0, to - from)), maxAnimTime));
  const std::string rank = rankTitleTxt->GetText();
  float t = 0;
  while (t < duration) {
    co_await NextFrame{};
    t += engine().time().deltaTime;
    const float k = std::min(1.f, t / duration);
    // Rounded to whole stars: from 10 to 15 at half way, 2.5 rounds to 3 and 13 is shown, while
    // the bar moves smoothly.
    const int shown = from + static_cast<int>(std::lround(k * static_cast<float>(to - from)));
    currentStarTxt->SetText(fmt::format("\u2605 {}/{}", shown, max));
    const float f = Lerp(RankFraction(from, max), RankFraction(to, max), k);
    bar->SetSizeDelta({barMaxSize.x * f, barMaxSize.y});
  }
  // Writes the exact end values, which is also all that happens when the duration is 0 and the
  // loop never runs.
  currentStarTxt->SetText(fmt::format("\u2605 {}/{}", to, max));
  bar->SetSizeDelta({barMaxSize.x * RankFraction(to, max), barMaxSize.y});
}

// The callbacks are taken by value because the coroutine still needs them after it has been
// suspended.
Routine TotalStarProgressUI::Show(int total, int added, RankUp onRankUp, std::function<void()> unBlockView) {
  const LevelInfo target = LevelUtils::GetCurrentLv(total);
  // A total of 50 with 8 added starts at 42; a negative addition counts as none, and the start
  // never falls below 0.
  const int start = std::max(0, total - std::max(0, added));
  LevelInfo shown = LevelUtils::GetCurrentLv(start);
  const bool changed = shown.level != target.level;
  // Clears the callback after its call, so the several paths that end here run it once at most.
  auto unblock = [&] {
    if (unBlockView) unBlockView();
    unBlockView = nullptr;
  };
  // Without a rank change no popup will come, so the view is released before the counting starts.
  if (!changed) unblock();
  Show(start, shown);
  if (shown.level == LevelUtils::MaxLevel().level || added <= 0) {
    unblock();
    co_return;
  }
  isBusy = false;
  co_await WaitForSeconds{0.2f};
  int stars = start;
  while (shown.level < target.level) {
    isBusy = true;
    co_await Step(stars, shown.amount, shown.amount);
    stars = shown.amount;
    const LevelInfo next = LevelUtils::GetLv(shown.level + 1);
    if (next.level == shown.level) break;  // no higher rank in the table
    shown = next;
    // Stars are not reset between ranks: leaving a rank at 10 for one with an amount of 30 starts
    // the bar at a third.
    SetState(shown, stars, RankFraction(stars, shown.amount));
    isBusy = false;
  }
  auto resume = [this] { isBusy = false; };
  if (target.level == LevelUtils::MaxLevel().level) {
    Show(total, target);
    if (changed && onRankUp) {
      // Set before the call, so that a resume made inside onRankUp is not overwritten. This path
      // does not wait for it: the view is unblocked right away.
      isBusy = true;
      onRankUp(target, resume);
    }
    unblock();
    co_return;
  }
  isBusy = true;
  co_await Step(stars, total, shown.amount);
  if (changed && onRankUp)
    onRankUp(target, resume);
  else
    isBusy = false;
  while (isBusy) co_await NextFrame{};
  // Reached after resume when a popup was asked for; does nothing if the view was already released
  // above.
  unblock();
}

const std::string& TotalStarProgressUI::RankShown() const { return rankTitleTxt->GetText(); }
const std::string& TotalStarProgressUI::StarsShown() const { return currentStarTxt->GetText(); }
// Read back from the fill's current width, so it follows a running animation; a bar of no width
// reads as 0.
float TotalStarProgressUI::BarFraction() const { return barMaxSize.x > 0 ? bar->SizeDelta().x / barMaxSize.x : 0; }

}  // namespace Mahjong
