/*
 * Draws a level's running state into a header: clock, tiles left, a progress bar with three star
 * marks, and the remaining collect goal. Build makes the objects, Init subscribes to the play
 * info's events, and Setup resets bar and stars and places the marks from a level's thresholds.
 * After that the events drive the display. Clock and progress events meet in the bar: small steps
 * are held back until the clock's text changes or a minimum interval passes, while jumps slide at
 * once. Bar, marks and goal row all take their spacing from one maximum width, which FitBar can
 * change.
 */
#include "app/PlayInfoPanelUI.h"

#include <cmath>

#include <fmt/format.h>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "board/Types.h"
#include "gameplay/StarInfo.h"
#include "gameplay/TileSprites.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Tweens.h"

namespace Mahjong {

using namespace Platform;
namespace Tweens = Platform::Tweens;

namespace {
constexpr float BarHeight = 34, StarIcon = 70;
// The Collect goal's row under the star bar: one slot per animal kind, at most nine kinds.
constexpr float GoalSlotWidth = 150, GoalIconHeight = 66;
// Also the number of slots Build creates; ShowGoal draws no kinds past this count.
constexpr int GoalKinds = 9;
// The flare's pulse when a level starts and when the stars change: to half opacity and back, each
// way FlareFadeSeconds in FlareSteps steps (a few pictures a second, not one every frame).
constexpr int FlarePulses = 2;
constexpr float FlareFadeSeconds = 0.8f, FlareSteps = 3;
// A change of the progress worth more of the clock than one frame can take (frames are long on a
// still screen, up to a tenth of a second) is a jump: a bonus or a price, not the clock's run.
constexpr float BarJumpSeconds = 0.25f;
}  // namespace

std::string PlayInfoPanelUI::ClockText(float seconds) {
  const long long ms = std::llround((static_cast<double>(seconds) + 0.5) * 1000.0);
  const long long total = ms / 1000;
  return fmt::format("{}:{:02}", (total / 60) % 60, total % 60);
}

// The marks all start at the bar's left end and the stars start visible; Setup spreads the marks
// and hides the stars, so it has to run before the panel is first seen.
PlayInfoPanelUI& PlayInfoPanelUI::Build(GameObject& header) {
  auto& panel = header.AddComponent<PlayInfoPanelUI>();
  // Clock and tiles left on the left, the star bar to their right (the pause button sits top right).
  GameObject& clock = UiKit::Rect(header, "Clock", {0, 0.5f}, {40, 20}, {250, 110});
  UiKit::RectOf(clock).SetPivot({0, 0.5f});
  panel.pointTxt = &UiKit::Label(clock, "Text", "0:00", 80, Color::White(), TextAlign::Left);
  // Wide enough for "x144"; in the two-row header the pause (and the developers') button follow it.
  GameObject& tiles = UiKit::Rect(header, "TilesLeft", {0, 0.5f}, {44, -80}, {140, 70});
  UiKit::RectOf(tiles).SetPivot({0, 0.5f});
  panel.tileLeftTxt = &UiKit::Label(tiles, "Text", "x0", 50, Theme::TextSoft, TextAlign::Left);

  GameObject& bar = UiKit::Rect(header, "StarBar", {0, 0.5f}, {330, -50}, {panel.progressBarMaxWidth, BarHeight});
  UiKit::RectOf(bar).SetPivot({0, 0.5f});
  UiKit::Panel(bar, Theme::BarTrack).SetRaycastTarget(false);
  GameObject& fill = bar.CreateChild("Fill");
  // Anchor and pivot are both at the left middle, so changing the width alone moves just the right
  // edge.
  fill.AddComponent<RectTransform>(Vec2{0, 0.5f}, Vec2{0, 0}, Vec2{0, BarHeight}, Vec2{0, 0.5f});
  UiKit::Panel(fill, Theme::Gold).SetRaycastTarget(false);
  panel.starProgressBar = fill.GetComponent<RectTransform>();
  GameObject& flare = fill.CreateChild("Flare");
  // Anchored to the fill's right end, so the flare rides along as the bar's width changes and
  // needs no positioning of its own.
  flare.AddComponent<RectTransform>(Vec2{1, 0.5f}, Vec2{0, 0}, Vec2{26, BarHeight + 18}, Vec2{0.5f, 0.5f});
  panel.flare = &UiKit::Panel(flare, Theme::StarFlare);
  panel.flare->SetRaycastTarget(false);
  for (int i = 0; i < 3; ++i) {
    GameObject& mark = bar.CreateChild(fmt::format("Mark{}", i + 1));
    mark.AddComponent<RectTransform>(Vec2{0, 0.5f}, Vec2{0, 0}, Vec2{8, BarHeight + 10}, Vec2{0.5f, 0.5f});
    UiKit::Panel(mark, Theme::StarMark).SetRaycastTarget(false);
    panel.marks[i] = mark.GetComponent<RectTransform>();
    GameObject& slot = UiKit::Rect(mark, "Slot", {0.5f, 1}, {0, 38}, {StarIcon, StarIcon});
    UiKit::Label(slot, "Empty", "\u2606", 62, Theme::StarEmpty);
    GameObject& star = UiKit::Rect(mark, "Star", {0.5f, 1}, {0, 38}, {StarIcon, StarIcon});
    UiKit::Label(star, "Icon", "\u2605", 66, Theme::Gold);
    panel.stars[i] = &star;
  }
  GameObject& goal = UiKit::Rect(header, "Goal", {0, 0.5f}, {330, -122}, {panel.progressBarMaxWidth, 70});
  UiKit::RectOf(goal).SetPivot({0, 0.5f});
  for (int i = 0; i < GoalKinds; ++i) {
    GameObject& slot = UiKit::Rect(goal, fmt::format("Goal{}", i + 1), {0, 0.5f}, {0, 0}, {GoalSlotWidth, 70});
    UiKit::RectOf(slot).SetPivot({0, 0.5f});
    GameObject& icon = UiKit::Rect(slot, "Icon", {0, 0.5f}, {0, 0}, {GoalIconHeight * 0.76f, GoalIconHeight});
    UiKit::RectOf(icon).SetPivot({0, 0.5f});
    auto& image = icon.AddComponent<Image>();
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    GameObject& count = UiKit::Rect(slot, "Count", {0, 0.5f}, {GoalIconHeight * 0.76f + 6, 0}, {90, 70});
    UiKit::RectOf(count).SetPivot({0, 0.5f});
    panel.goalSlots.push_back({&slot, &image, &UiKit::Label(count, "Text", "", 44, Color::White(), TextAlign::Left)});
    // The slots are made once and stay hidden until ShowGoal needs them.
    slot.SetActive(false);
  }
  return panel;
}

// The handlers use the texts, bar and slots that Build made. The goal is also drawn once here, so
// that one set before the subscription shows without waiting for a change.
void PlayInfoPanelUI::Init(PlayInfo& info) {
  playInfo = &info;
  info.OnScoreChange.Join([this](float s) {
    std::string text = ClockText(s);
    if (text == pointTxt->GetText()) return;
    pointTxt->SetText(std::move(text));
    clockTicked = true;  // the bar's gathered steps are shown with the clock's, in the same picture
  });
  info.OnStarProgressChange.Join([this](float p) { UpdateProgressBar(p); });
  info.OnStarChange.Join([this](int n) { OnStarChange(n); });
  info.OnTileLeftChange.Join([this](int n) { tileLeftTxt->SetText(fmt::format("x{}", n)); });
  info.OnGoalChange.Join([this](const PlayInfo::Goal& goal) { ShowGoal(goal); });
  ShowGoal(info.GoalLeft());
}

// The easing rounds to thirds, so the opacity goes 1, 0.83, 0.67, 0.5 instead of fading smoothly.
// Two pulses are four yoyo loops, 3.2 seconds in all, and the even count ends at full opacity.
// With reduced motion the flare simply stays at full.
void PlayInfoPanelUI::PulseFlare() {
  flareTween.Kill(false);
  flare->SetAlpha(1);
  if (Tweens::ReducedMotion()) return;
  flareTween = Tweens::Fade(*flare, 0.5f, FlareFadeSeconds)
                   .SetEase([](float p) { return std::round(p * FlareSteps) / FlareSteps; })
                   .SetLoops(FlarePulses * 2, LoopType::Yoyo);
}

void PlayInfoPanelUI::Setup(const StarInfo& starInfo) {
  for (auto* s : stars) s->SetActive(false);
  barTween.Kill(false);
  barProgress = 0;
  barPending = -1;
  // Turns a share of the bar back into seconds for the jump test in UpdateProgressBar.
  barSeconds = starInfo.maxPoint;
  starProgressBar->SetSizeDelta({0, starProgressBar->SizeDelta().y});
  const float thresholds[] = {starInfo.star1Point, starInfo.star2Point, starInfo.star3Point};
  // Thresholds are kept as shares of the full bar, so a new width only needs PlaceMarks. With a
  // maxPoint of 240, a star at 60 sits at 0.25. maxPoint must be above zero because it is the
  // divisor.
  for (size_t i = 0; i < 3; ++i) markShares[i] = std::clamp(thresholds[i] / starInfo.maxPoint, 0.0f, 1.0f);
  PlaceMarks();
  currentStar = 0;
  PulseFlare();
}

void PlayInfoPanelUI::PlaceMarks() {
  for (size_t i = 0; i < 3; ++i)
    marks[i]->SetAnchoredPosition({progressBarMaxWidth * markShares[i], marks[i]->AnchoredPosition().y});
}

// Takes the right limit measured from the header's left edge. Half a star icon is kept free
// because a mark at the bar's very end has its star centred on it: a limit of 900 leaves 900 - 330
// - 35 = 535, then clamped between half and full width.
void PlayInfoPanelUI::FitBar(float right) {
  RectTransform& bar = *marks[0]->transform().Parent()->gameObject().GetComponent<RectTransform>();
  const float width = std::clamp(right - bar.AnchoredPosition().x - StarIcon / 2, BarFullWidth / 2, BarFullWidth);
  if (width == progressBarMaxWidth) return;
  progressBarMaxWidth = width;
  bar.SetSizeDelta({width, bar.SizeDelta().y});
  PlaceMarks();
  // A running slide and a held step both aim at a width in the old scale, so they are dropped and
  // the fill is redrawn from the progress share.
  barTween.Kill(false);
  barPending = -1;
  starProgressBar->SetSizeDelta({width * barProgress, starProgressBar->SizeDelta().y});
  if (!goalShown.empty()) ShowGoal(goalShown);
}

void PlayInfoPanelUI::UpdateProgressBar(float progress) {
  // Measured against the last reported progress, not the last drawn one, so held-back steps don't
  // add up to a false jump. With 200 seconds on the bar, a change of 0.001 is 0.2 s and counts as
  // running; 0.05 is 10 s and slides.
  const bool jump = std::fabs(progress - barProgress) * barSeconds > BarJumpSeconds;
  barProgress = progress;
  const float width = progressBarMaxWidth * progress;
  if (jump || clockTicked || engine().time().realtime - barShownAt >= 1 / BarStepsPerSecond)
    ShowBar(width, jump);
  else
    barPending = width;
}

// Every drawn step passes here to clear the held width and the tick flag and restart the interval
// that spaces the next steps.
void PlayInfoPanelUI::ShowBar(float width, bool slide) {
  barTween.Kill(false);
  barPending = -1;
  clockTicked = false;
  barShownAt = engine().time().realtime;
  const Vec2 size{width, starProgressBar->SizeDelta().y};
  if (slide)
    barTween = Tweens::Size(*starProgressBar, size, 0.2f);
  else
    starProgressBar->SetSizeDelta(size);
}

// Draws a held step once its interval is over, even if no further progress event arrives. It waits
// for a slide to finish rather than cutting it short; -1 means nothing is held.
void PlayInfoPanelUI::Update() {
  if (barPending >= 0 && !barTween.IsActive() && engine().time().realtime - barShownAt >= 1 / BarStepsPerSecond)
    ShowBar(barPending, false);
}

void PlayInfoPanelUI::OnStarChange(int n) {
  if (n != currentStar) PulseFlare();
  if (n > currentStar) {
    // Starts from the first star because the count may rise by more than one: from 0 to 2 shows
    // both, and stars already visible are skipped without replaying their animation.
    for (int i = 0; i < n && i < 3; ++i) {
      if (stars[i]->ActiveSelf()) continue;
      stars[i]->SetActive(true);
      Transform& t = stars[i]->transform();
      // A star hidden in mid-animation could otherwise come back at the wrong size, notably with
      // reduced motion, where no tween resets it.
      t.SetLocalScale({1, 1, 1});
      if (Tweens::ReducedMotion()) continue;
      auto seq = Tweens::NewSequence();
      seq.Append(Tweens::Scale(t, 1.6f, 0.3f));
      seq.AppendInterval(0.1f);
      seq.Append(Tweens::Scale(t, 1.0f, 0.3f));
    }
  } else if (n < currentStar) {
    // Hides from the last star down to index n: falling from 3 to 1 hides indices 2 and 1.
    for (int i = 2; i >= n && i >= 0; --i) stars[i]->SetActive(false);
  }
  currentStar = n;
}

void PlayInfoPanelUI::ShowGoal(const PlayInfo::Goal& goal) {
  // Kept so that FitBar can space the row again for a new width.
  goalShown = goal;
  const int n = std::min<int>(static_cast<int>(goal.size()), GoalKinds);
  // More kinds than fit side by side close up; the row never grows past the star bar.
  const float step = n > 0 ? std::min(GoalSlotWidth, progressBarMaxWidth / static_cast<float>(n)) : GoalSlotWidth;
  for (int i = 0; i < GoalKinds; ++i) {
    GoalSlot& slot = goalSlots[i];
    slot.root->SetActive(i < n);
    if (i >= n) continue;
    UiKit::RectOf(*slot.root).SetAnchoredPosition({step * static_cast<float>(i), 0});
    slot.icon->SetSprite(TileSprites::GetSprite(goal[i].first));
    slot.count->SetText(fmt::format("x{}", goal[i].second));
    // A kind all freed stays in the row, dimmed, so the goal keeps its shape.
    const Color tint = goal[i].second > 0 ? Color::White() : Color{1, 1, 1, 0.35f};
    slot.icon->SetColor(tint);
    slot.count->SetColor(goal[i].second > 0 ? Color::White() : tint);
  }
}

// Pairs each kind's name with the count text its label currently holds, for the kinds that have a
// slot.
std::vector<std::string> PlayInfoPanelUI::GoalShown() const {
  std::vector<std::string> shown;
  for (size_t i = 0; i < goalShown.size() && i < goalSlots.size(); ++i)
    shown.push_back(fmt::format("{} {}", ToString(goalShown[i].first), goalSlots[i].count->GetText()));
  return shown;
}

bool PlayInfoPanelUI::StarShown(int i) const { return stars[i]->ActiveSelf(); }
const std::string& PlayInfoPanelUI::ClockShown() const { return pointTxt->GetText(); }
const std::string& PlayInfoPanelUI::TilesShown() const { return tileLeftTxt->GetText(); }
// The width as drawn, which can trail the reported progress while a step is held or a slide runs.
float PlayInfoPanelUI::BarWidth() const { return starProgressBar->SizeDelta().x; }

}  // namespace Mahjong
