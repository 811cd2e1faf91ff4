/*
 * Runs the tutorials as a small state machine: type and step say where the player is, and isActive
 * whether the panel holds the screen. The game reports taps through CheckTile and matched pairs
 * through ShowTutorial2NextStep, which move the steps on; the invisible button and the help keys
 * do so through DoNextAction and nextAction. Most steps hide the overlay, wait and show it again,
 * and flowGeneration makes such a wait void once a newer step has begun. LateUpdate closes
 * finished notes and keeps holes and text in place. Build makes the objects the other methods use,
 * so it comes first.
 */
#include "gameplay/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "data/UserData.h"
#include "gameplay/PlayKeys.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"

namespace Mahjong {

using Platform::GameObject;
using Platform::RectTransform;
using Platform::Vec2;

namespace {

constexpr float StepPause = 0.8f;
// Until this has passed, isFinished stays false, so a touch that begins right as a note appears
// does not close a note that waits for it.
constexpr float FinishDelay = 0.1f;
constexpr float ShuffleNoteTime = 1.5f;

Platform::Image& Invisible(GameObject& object) {
  auto& image = object.AddComponent<Platform::Image>(Platform::Color::Clear());
  return image;  // drawn clear, but takes every touch
}

bool TouchBegan(const Platform::Input& input) {
  for (int i = 0; i < input.TouchCount(); ++i)
    if (input.GetTouch(i).phase == Platform::TouchPhase::Began) return true;
  return false;
}

// Unlike TouchBegan this also counts a finger that went down in an earlier frame and still rests
// or moves.
bool TouchHeld(const Platform::Input& input) {
  for (int i = 0; i < input.TouchCount(); ++i) {
    const auto phase = input.GetTouch(i).phase;
    if (phase != Platform::TouchPhase::Ended && phase != Platform::TouchPhase::Canceled) return true;
  }
  return false;
}

}  // namespace

TutorialManager& TutorialManager::Build(GameObject& canvasObject, General::UserData& userData, TextLookup texts) {
  GameObject& object = Platform::CreateUiObject(canvasObject, "Tutorial");
  object.GetComponent<RectTransform>()->Stretch();
  auto& m = object.AddComponent<TutorialManager>(userData);
  m.canvas = canvasObject.GetComponent<Platform::Canvas>();
  m.texts = std::move(texts);
  m.panel = &Platform::CreateUiObject(object, "Panel");
  m.panel->GetComponent<RectTransform>()->Stretch();

  m.root = &Platform::CreateUiObject(*m.panel, "Root");
  m.root->GetComponent<RectTransform>()->Stretch();
  m.blockImage = &m.root->AddComponent<Platform::HighlightOverlay>();

  // A dark band behind the text keeps it readable over the tiles and the popups.
  GameObject& back = Platform::CreateUiObject(*m.root, "TextBack");
  m.textBack = back.GetComponent<RectTransform>();
  m.textBack->SetAnchors({0.5f, 1}, {0.5f, 1});
  m.textBack->SetPivot({0.5f, 1});
  back.AddComponent<Platform::Image>(Platform::Color{0, 0, 0, 0.75f}).SetRaycastTarget(false);

  GameObject& text = Platform::CreateUiObject(*m.root, "Text");
  auto& textRect = *text.GetComponent<RectTransform>();
  textRect.SetAnchors({0, 1}, {1, 1});
  textRect.SetPivot({0.5f, 1});
  textRect.SetSizeDelta({-120, 420});
  m.tutorialTxt = &text.AddComponent<Platform::Text>("", TextSize, Platform::Color::White(), Platform::TextAlign::Top);
  m.tutorialTxt->SetWrap(true);
  m.tutorialTxt->SetBold(true);
  m.tutorialTxt->SetRaycastTarget(false);

  GameObject& button = Platform::CreateUiObject(*m.root, "tutorial-next");
  auto& buttonRect = *button.GetComponent<RectTransform>();
  buttonRect.SetAnchors({0, 1}, {0, 1});
  buttonRect.SetPivot({0, 1});
  buttonRect.SetSizeDelta({0, 0});
  Invisible(button);
  m.interactiveBtn = &button.AddComponent<Platform::Button>();
  // The handler holds a weak reference, so a press after the component is gone does nothing.
  Platform::Weak<TutorialManager> self(&m);
  m.interactiveBtn->onClick.Join([self] {
    if (auto* t = self.Get()) t->DoNextAction();
  });

  m.defaultBlocker = &Platform::CreateUiObject(*m.panel, "Blocker");
  m.defaultBlocker->GetComponent<RectTransform>()->Stretch();
  Invisible(*m.defaultBlocker);
  // Root and blocker start as Toggle(true) would leave them; the panel above them is off until
  // Show.
  m.defaultBlocker->SetActive(false);
  m.panel->SetActive(false);
  return m;
}

void TutorialManager::Init(bool tutorials) {
  if (!tutorials) {
    userData.seeSelectTutorial = true;
    userData.seeStartChallengeTutorial = true;
    userData.seeEndChallengeTutorial = true;
    userData.isTutorial1 = true;
    userData.isTutorial2 = true;
    // Ready makes CheckChallenge return false without changing the profile.
    userData.challengeTutorialStep = static_cast<int>(ChallengeStep::Ready);
  }
  Hide();
}

void TutorialManager::Clear() {
  type = TutorialType::None;
  step = 0;
  // Voids the waits still running, which would otherwise bring the overlay back after the tutorial
  // has ended.
  ++flowGeneration;
  shownTiles[0] = shownTiles[1] = nullptr;
  nextAction = nullptr;
  if (isActive) Hide();
}

void TutorialManager::Show() {
  isActive = true;
  panel->SetActive(true);
}

// Waits keep running, as flowGeneration is not raised here. Tutorial 2 relies on type and step
// surviving: it hides for the hint and goes on at the next matched pair.
void TutorialManager::Hide() {
  isActive = false;
  panel->SetActive(false);
}

bool TutorialManager::OverlayShown() const { return isActive && root->ActiveSelf(); }

const std::string& TutorialManager::TextShown() const { return tutorialTxt->GetText(); }

Platform::Button* TutorialManager::ActiveButton() const {
  return OverlayShown() && interactiveBtn->gameObject().ActiveSelf() ? interactiveBtn : nullptr;
}

// One of the two is always on after this call, so while the panel is shown the pauses between
// steps are covered by the blocker.
void TutorialManager::Toggle(bool show) {
  root->SetActive(show);
  defaultBlocker->SetActive(!show);
}

void TutorialManager::ShowButton(bool on) { interactiveBtn->gameObject().SetActive(on); }

void TutorialManager::DoNextAction() {
  // Before the action, so the button cannot be pressed twice. The blocker then stays up until the
  // action or a later step changes it.
  if (isActive) Toggle(false);
  // The button was pressed by Return under the focus ring: the ring leaves with the button, and
  // the board's own focus takes over rather than the ring moving on to another button.
  if ((type == TutorialType::Game1 || type == TutorialType::Game2) && engine().input().ButtonFocusShown())
    dropButtonFocus = true;
  // Copied: the action may set the next one.
  if (Action a = nextAction) a();
}

// The pointers are kept and used again in every LateUpdate, so the infos must outlive the step;
// the callers pass the static ones. A null b means one hole.
void TutorialManager::ShowTiles(const TutorialTileInfo& a, const TutorialTileInfo* b, const char* key) {
  shownTiles[0] = &a;
  shownTiles[1] = b;
  tileKey = key;
  blockImage->ClearHoles();
  PlaceTileHoles();
}

void TutorialManager::Skip(const char* why) {
  // Logged before Clear, which resets type to None.
  ErrorLog(fmt::format("TutorialManager: tutorial {} skipped: {}", static_cast<int>(type), why));
  Clear();
}

void TutorialManager::HelpHighlight(const RectTransform* element, const char* key) {
  Toggle(true);
  // Otherwise LateUpdate would put the holes back on the tiles of the step before.
  shownTiles[0] = shownTiles[1] = nullptr;
  highlighted = element;
  blockImage->ClearHoles();
  if (element) {
    const Bound b = ElementBound(*element);
    // The hole is a little larger than the element. With y up, top grows and bottom shrinks: left
    // 0.40, top 0.20, right 0.50, bottom 0.10 becomes 0.375, 0.2125, 0.52, 0.09. The button covers
    // the enlarged area.
    const Bound hole{b.left - 0.025f, b.top + 0.0125f, b.right + 0.02f, b.bottom - 0.01f};
    blockImage->SetHole(0, {hole.left, hole.top, hole.right, hole.bottom, Platform::HoleShape::Circle});
    PlaceButton(hole);
  }
  ShowButton(true);
  SetText(key, 0.5f);
}

// A failed save is logged and the tutorial goes on; the changed flags stay set in memory for the
// next save.
void TutorialManager::SaveProfile() {
  try {
    userData.Save();
  } catch (const std::exception& e) {
    ErrorLog(std::string("TutorialManager: profile not saved: ") + e.what());
  }
}

// Takes the generation at the time of the call, so a step has to raise flowGeneration before it
// calls Later, not after, or it voids its own wait.
void TutorialManager::Later(float seconds, Action then) {
  StartRoutine(After(seconds, 0, flowGeneration, std::move(then)));
}

// The parameters are taken by value because the coroutine outlives the call; references to the
// caller's temporaries would dangle at the first wait.
Platform::Routine TutorialManager::After(float seconds, int frames, int generation, Action then) {
  if (seconds > 0) co_await Platform::WaitForSeconds{seconds};
  for (int i = 0; i < frames; ++i) co_await Platform::NextFrame{};
  if (generation == flowGeneration) then();
}

// Leaves step and isFinished as they are; a tutorial that depends on them sets them itself.
void TutorialManager::Begin(TutorialType t) {
  ++flowGeneration;
  type = t;
  Show();
  Toggle(true);
  ShowButton(false);
  nextAction = nullptr;
  shownTiles[0] = shownTiles[1] = nullptr;
  highlighted = nullptr;
  blockImage->ClearHoles();
}

// Goes through Later, so a step begun within the delay keeps the note from being marked as
// finished.
void TutorialManager::DelayedFinish() {
  Later(FinishDelay, [this] { isFinished = true; });
}

// --- Game tutorial 1 ---

void TutorialManager::ShowGameTutorial1() {
  Begin(TutorialType::Game1);
  isFinished = false;
  step = 0;
  // Both tiles must be there before the first is shown.
  if (!LocateIds(firstTileInfo, &secondTileInfo)) return;
  ShowTiles(firstTileInfo, nullptr, "tutorial_select_tile1");
}

// With no tutorial on screen every tile may be taken. In tutorial 2 either tile of the pair shown
// is accepted, in any order, but none during the pause of step 1 or the help steps. Tutorial 1
// accepts its two tiles in order.
bool TutorialManager::CheckTile(const Tile& tile) {
  if (!isActive) return true;
  switch (type) {
    case TutorialType::Game2: return (step == 0 || step == 2) && (tile.id == tile1Id || tile.id == tile2Id);
    case TutorialType::Game1:
      if (step == 0) {
        if (tile.id != tile1Id) return false;
        step = 1;
        ShowTiles(secondTileInfo, nullptr, "tutorial_select_tile2");
        // Recorded at the first correct tap, before the pair is complete.
        userData.isTutorial1 = true;
        SaveProfile();
        return true;
      }
      if (step == 1) {
        if (tile.id != tile2Id) return false;
        step = 2;
        ++flowGeneration;
        // Stops LateUpdate from placing tile holes when the overlay returns for the star meter.
        shownTiles[0] = nullptr;
        Toggle(false);
        Later(StepPause, [this] {
          Toggle(true);
          blockImage->ClearHoles();
          if (elements.starIndicator) {
            const Bound b = ElementBound(*elements.starIndicator);
            blockImage->SetHole(0, {b.left, b.top, b.right, b.bottom, Platform::HoleShape::None});
          }
          SetText("tutorial_select_tile3", 0.5f);
          // Nested in the delayed step, so the delays add up: a tap can close this note from about
          // 0.8 + 0.1 = 0.9 seconds after the second tile.
          DelayedFinish();
        });
        return true;
      }
      return false;
    // The other types hold the whole screen, so no tile is accepted while they are active.
    default: return false;
  }
}

// Hide keeps type, so this also works after the star meter note was closed. Step 3 marks it as
// taken, and as LateUpdate closes tutorial 1 only in step 2, the next tap is left to WaitTapThen.
bool TutorialManager::ShowTutorial1Step3(const Action& action) {
  if (type != TutorialType::Game1 || step == 3) return false;
  Begin(TutorialType::Game1);
  step = 3;
  blockImage->SetHole(0, {0.1f, 0.7f, 0.9f, 0.3f, Platform::HoleShape::None});
  SetText("tutorial_shuffle", 0.25f);
  StartRoutine(WaitTapThen(flowGeneration, action));
  return true;
}

Platform::Routine TutorialManager::WaitTapThen(int generation, Action action) {
  // The tap that ended the last move is not this one.
  co_await Platform::NextFrame{};
  while (!TouchBegan(engine().input())) {
    co_await Platform::NextFrame{};
    // A newer step ends the wait here, so a tap meant for that step does not run this action.
    if (generation != flowGeneration) co_return;
  }
  // The blocker takes the touches while the action plays out; the panel is hidden afterwards
  // unless a newer step has taken the screen.
  Toggle(false);
  if (action) action();
  co_await Platform::WaitForSeconds{ShuffleNoteTime};
  if (generation == flowGeneration) Hide();
}

// --- Game tutorial 2 ---

void TutorialManager::ShowGameTutorial2(const std::array<Action, 4>& actions) {
  // The invisible button is not shown over the tiles: a tap on it would hide the highlight.
  Begin(TutorialType::Game2);
  step = 0;
  // Copied, as the actions run many steps later, in HelpTap and ShowTutorial2Step6.
  helpActions = actions;
  if (LocateIds(thirdTileInfo, &fourthTileInfo)) ShowTiles(thirdTileInfo, &fourthTileInfo, "tutorial_group_tile_1");
}

// The first pair leads from step 0 through the pause of step 1 to step 2, the second pair to the
// helps, and the pair after the hint, at step 6, to undo and shuffle. A match at any other step
// changes nothing.
void TutorialManager::ShowTutorial2NextStep() {
  if (type != TutorialType::Game2) return;
  if (step == 0 && isActive) {
    ++flowGeneration;
    step = 1;
    shownTiles[0] = shownTiles[1] = nullptr;
    Toggle(false);
    userData.isTutorial2 = true;
    SaveProfile();
    Later(StepPause, [this] {
      Toggle(true);
      // Set after the pause, not before it, so CheckTile refuses taps until the second pair is
      // being shown.
      step = 2;
      if (LocateIds(fifthTileInfo, &sixthTileInfo)) ShowTiles(fifthTileInfo, &sixthTileInfo, "tutorial_group_tile_2");
    });
  } else if (step == 2 && isActive) {
    Hide();
    ShowTutorial2Step3();
  } else if (step == 6) {
    ShowTutorial2Step6();
  }
}

void TutorialManager::ShowTutorial2Step3() {
  if (type != TutorialType::Game2 || step == 3) return;
  ++flowGeneration;
  step = 3;
  Show();
  shownTiles[0] = shownTiles[1] = nullptr;
  Toggle(false);
  // Set before the pause; the button is under the hidden root, so it cannot be pressed until
  // HelpHighlight shows it.
  nextAction = [this] { HelpTap(); };
  Later(StepPause, [this] { HelpHighlight(elements.highlightHelp, "tutorial_help_1_1"); });
}

// Three taps pass through here: at step 3 the free tiles are shown and the same help is explained
// further, at step 4 they are shown again and the hint help follows, and at step 5 the overlay
// goes and the hint runs.
void TutorialManager::HelpTap() {
  ++flowGeneration;
  if (step == 3 || step == 4) {
    ++step;
    Toggle(false);
    if (helpActions[0]) helpActions[0]();
    Later(StepPause, [this] {
      if (step == 4)
        HelpHighlight(elements.highlightHelp, "tutorial_help_1_2");
      else
        HelpHighlight(elements.hintHelp, "tutorial_help_2");
    });
  } else if (step == 5) {
    // Step 6 waits for the player's next pair. The panel is hidden before the hint runs, so
    // CheckTile lets the player take any tile.
    step = 6;
    nextAction = nullptr;
    Hide();
    if (helpActions[1]) helpActions[1]();
  }
}

void TutorialManager::ShowTutorial2Step6() {
  if (type != TutorialType::Game2 || step != 6) return;
  ++flowGeneration;
  Show();
  Toggle(false);
  // Two presses are chained: the first runs undo and installs the second, which hides the panel
  // and runs shuffle. Step 7 in between keeps this method from starting again.
  nextAction = [this] {
    ++flowGeneration;
    if (helpActions[2]) helpActions[2]();
    step = 7;
    Toggle(false);
    nextAction = [this] {
      nextAction = nullptr;
      Hide();
      if (helpActions[3]) helpActions[3]();
    };
    Later(StepPause, [this] { HelpHighlight(elements.shuffleHelp, "tutorial_help_4"); });
  };
  Later(StepPause, [this] { HelpHighlight(elements.undoHelp, "tutorial_help_3"); });
}

// --- Daily challenge notes ---

void TutorialManager::ShowChallegeTutorial1() {
  Begin(TutorialType::Challenge1);
  SetText("tutorial_challenge_1", 0.5f);
  userData.seeStartChallengeTutorial = true;
  SaveProfile();
  DelayedFinish();
}

void TutorialManager::ShowChallegeTutorial2() {
  Begin(TutorialType::Challenge2);
  // Cleared because a value left from an earlier note would let the very next press close this
  // one.
  isFinished = false;
  SetText("tutorial_challenge_2", 0.5f);
  DelayedFinish();
}

bool TutorialManager::CheckChallenge() {
  switch (static_cast<ChallengeStep>(userData.challengeTutorialStep)) {
    case ChallengeStep::None:
      userData.challengeTutorialStep = static_cast<int>(ChallengeStep::Wait);
      SaveProfile();
      return false;
    case ChallengeStep::Wait:
      userData.challengeTutorialStep = static_cast<int>(ChallengeStep::Ready);
      SaveProfile();
      return true;
    default: return false;
  }
}

// --- Selection hints ---

void TutorialManager::ShowPackInstruction(GameObject& packList, const Action& action) {
  ShowInstruction(packList, action, "tutorial_select_pack");
}

void TutorialManager::ShowMapInstruction(GameObject& mapList, const Action& action) {
  ShowInstruction(mapList, action, "tutorial_select_map");
}

// Does not open the panel itself: a caller must have made the tutorial active, or nothing happens
// and action is not kept.
void TutorialManager::ShowInstruction(GameObject& list, const Action& action, const char* key) {
  if (!isActive) return;
  ++flowGeneration;
  type = TutorialType::Selection;
  ShowButton(true);
  nextAction = action;
  shownTiles[0] = shownTiles[1] = nullptr;
  Toggle(false);
  // Weak, as the list may be destroyed during the frames waited.
  Platform::Weak<GameObject> target(&list);
  // The list lays its cells out over the next frames.
  StartRoutine(After(0, 3, flowGeneration, [this, target, key] {
    Toggle(true);
    GameObject* l = target.Get();
    // An empty or destroyed list ends up as a null cell, handled below.
    Platform::Transform* child = l ? l->transform().GetChild(0) : nullptr;
    const RectTransform* cell = child ? child->gameObject().GetComponent<RectTransform>() : nullptr;
    blockImage->ClearHoles();
    if (!cell) {
      ErrorLog("TutorialManager: the list to point at has no cell");
      return;
    }
    const Bound b = ElementBound(*cell);
    blockImage->SetHole(0, {b.left, b.top, b.right, b.bottom, Platform::HoleShape::None});
    SetText(key, b.bottom);
    PlaceButton(b);
  }));
}

// --- Every frame ---

void TutorialManager::Update() {
  if (!dropButtonFocus) return;
  // A frame after the press: the focus ring set itself shown again in the frame of the press.
  dropButtonFocus = false;
  engine().input().SetButtonFocusShown(false);
}

// Requires the active button, so keys do nothing during the pauses between steps, and the key of a
// help other than the highlighted one is ignored.
bool TutorialManager::HelpKeyPressed() const {
  if (type != TutorialType::Game2 || !highlighted || !ActiveButton()) return false;
  const Elements& e = elements;
  switch (ReadPlayKey(engine().input())) {
    case PlayKey::FreeTiles: return highlighted == e.highlightHelp;
    case PlayKey::Hint: return highlighted == e.hintHelp;
    case PlayKey::Undo: return highlighted == e.undoHelp;
    case PlayKey::Shuffle: return highlighted == e.shuffleHelp;
    case PlayKey::Pause:
    case PlayKey::None: return false;
  }
  return false;
}

void TutorialManager::LateUpdate() {
  // After every Update of the frame: the touch or key that closes a note or presses a help was
  // read by the game while the tutorial still held the screen, so the game did not take it too.
  const Platform::Input& input = engine().input();
  const bool down = TouchBegan(input) || input.AnyKeyDown();
  // Tutorial 1 closes here at its star meter note, and it and the end note need a fresh press
  // after FinishDelay. The first challenge note also accepts one that is merely held.
  if ((isFinished && type == TutorialType::Game1 && isActive && down && step == 2) ||
      (isFinished && type == TutorialType::Challenge2 && down) ||
      (type == TutorialType::Challenge1 && isActive && (TouchHeld(input) || input.AnyKey())))
    Hide();
  if (HelpKeyPressed()) DoNextAction();
  if (!OverlayShown()) return;
  // The camera may still be framing the board: the holes stay on their tiles.
  if (shownTiles[0]) PlaceTileHoles();
  // Without drawn text the dark band would stand alone, so it is switched off.
  const Vec2 drawn = tutorialTxt->DrawnSize();
  const bool shown = drawn.x > 0 && !tutorialTxt->GetText().empty();
  textBack->gameObject().SetActive(shown);
  if (!shown) return;
  // May move the text, so the band is fitted after it.
  ArrangeText();
  FitTextBack(drawn);
}

}  // namespace Mahjong
