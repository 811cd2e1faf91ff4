/*
 * Runs one level at a time between the app flow and the game manager. Init joins the help buttons,
 * the game-over report and the table tap; Play then stores a level's callbacks and ids, looks up
 * its star thresholds and hands them to the game manager with the screen's one PlayInfo. During
 * play Update turns keys into button clicks. A pause or a win leaves through the stored callbacks,
 * while a board without moves is reshuffled. levelCount ties a waiting no-move note to the level
 * that began it.
 */
#include "app/GamePlayScreen.h"

#include <fmt/format.h>

#include "app/HelpPanelUI.h"
#include "app/PlayInfoPanelUI.h"
#include "app/Theme.h"
#include "app/UiKit.h"
#include "base/Log.h"
#include "board/Config.h"
#include "board/TileController.h"
#include "data/Database.h"
#include "data/StarTable.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayKeys.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

GamePlayScreen::GamePlayScreen(GameManager& gameManager, PlayInfoPanelUI& playInfoPanel, HelpPanelUI& helpPanel,
                               Platform::Button& pauseBtn)
    : gameManager(gameManager), playInfoPanel(playInfoPanel), helpPanel(helpPanel), pauseBtn(pauseBtn) {}

void GamePlayScreen::Init() {
  BaseScreen::Init();
  playInfo = std::make_unique<PlayInfo>();
  // The panel is given this object itself, so Play clears it for a new level instead of making
  // another.
  playInfoPanel.Init(*playInfo);
  helpPanel.OnFreeTileDisplay.Join([this] { gameManager.DisplayFreeTile(); });
  helpPanel.OnHint.Join([this] { gameManager.ActivateHintHelp(); });
  helpPanel.OnUndo.Join([this] { gameManager.ActivateUndoHelp(); });
  helpPanel.OnShuffle.Join([this] { gameManager.ActivateShuffleHelp(); });
  gameManager.OnGameOver.Join([this](bool win) { OnGameOver(win); });
  gameManager.OnScreenTap.Join([this] { OnTableTap(); });
  // A press just before a set-up began is dropped with it.
  pauseBtn.onClick.Join([this] {
    ToAction([this] {
      if (gameManager.IsReady()) Pause();
    });
  });
  notice = &UiKit::Rect(gameObject(), "NoMoveNotice", {0.5f, 0.5f}, {0, 0}, {900, 150});
  UiKit::Panel(*notice, Theme::HeaderBar).SetRaycastTarget(false);
  noticeText = &UiKit::Label(*notice, "Text", "", 56);
  noticeText->SetWrap(true);
  notice->SetActive(false);
}

std::string GamePlayScreen::NoticeShown() const {
  return notice && notice->ActiveSelf() ? noticeText->GetText() : std::string();
}

GamePlayScreen::StarLookup GamePlayScreen::LoadStarInfo(int pack, int map) {
  try {
    const StarValues v = DataUtils::LoadStar(pack, map);
    // Thrown so that a useless time budget ends in the same catch as a failed load: logged, and
    // returned as a failed start with a default StarInfo.
    if (v.max <= 0) throw std::runtime_error("the time budget is not positive");
    return {LevelStart::Started(), StarInfo(v.star1, v.star2, v.star3, v.max)};
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("GamePlayScreen: no star values for pack {} map {}: {}", pack, map, e.what()));
    return {LevelStart::Failed(fmt::format("no star values: {}", e.what())), StarInfo()};
  }
}

void GamePlayScreen::Show(std::shared_ptr<const BaseScreenParam> param) {
  auto p = std::dynamic_pointer_cast<const GamePlayScreenParam>(param);
  if (p && !p->isResuming) {
    Play(std::move(p));
    return;
  }
  BaseScreen::Show(param);
  // A null param or one of another type only shows the screen; a resuming one also sets the game
  // going again.
  if (!p) return;
  gameManager.Play();
  // The help bar and the banner take turns, so the banner returns only if the bar was away when
  // the level was paused.
  if (!helpPanel.IsActive()) admobManager.ShowBanner();
}

void GamePlayScreen::Hide() {
  admobManager.HideBanner();
  BaseScreen::Hide();
}

LevelStart GamePlayScreen::Play(std::shared_ptr<const GamePlayScreenParam> p) {
  BaseScreen::Show(p);
  onGameOver = p->onResult;
  onPause = p->onPause;
  onCheat = p->onCheat;
  packId = p->packId;
  mapId = p->mapId;
  isDaily = p->isDaily;
  playInfo->Clear();
  // Counted before anything can fail, so a failed start also makes an older note's routine out of
  // date.
  ++levelCount;
  if (noticeRoutine.IsRunning()) StopRoutine(noticeRoutine);
  notice->SetActive(false);
  if (packId == Config::EventPackId) {
    const char* why = "the event pack has no star values in this build";
    ErrorLog(std::string("GamePlayScreen: ") + why);
    gameManager.Stop();
    return LevelStart::Failed(why);
  }
  StarLookup lookup = LoadStarInfo(packId, mapId);
  if (!lookup.start) {
    gameManager.Stop();  // no level of before goes on under the error
    return lookup.start;
  }
  starInfo = lookup.stars;
  playInfoPanel.Setup(starInfo);
  helpPanel.Localize();
  helpPanel.Show(false);
  admobManager.HideBanner();
  LevelStart start = gameManager.Setup(*playInfo, starInfo, packId, mapId, isDaily);
  // Update repeats this each frame; set here as well, the button does not keep the state of the
  // level before until then.
  pauseBtn.SetInteractable(gameManager.IsReady());
  return start;
}

void GamePlayScreen::Update() {
  // Not while the level sets up: resuming would start it under the pause screen.
  pauseBtn.SetInteractable(gameManager.IsReady());
  // The tutorial and the level start switch the display too, not only the button. Read only
  // while playing: a deal or a reshuffle works on the board from its own thread.
  if (!gameManager.IsPlaying()) return;
  const bool freeTilesOn = gameManager.Tiles().CanSeeFreeTile;
  // Compared first, so the lamp's text and colour are written only when the display has changed.
  if (freeTilesOn != helpPanel.FreeTilesOnShown()) helpPanel.ShowFreeTilesOn(freeTilesOn);
  if (!gameManager.IsInteractive()) return;
  if (BackKeyDown()) {
    Pause();
    return;
  }
  // The keys press the bar's own buttons, so they cost and sound the same as a tap.
  Platform::Button* pressed = nullptr;
  switch (ReadPlayKey(engine().input())) {
    case PlayKey::Pause: Pause(); return;
    case PlayKey::FreeTiles: pressed = helpPanel.helpLightBtn; break;
    case PlayKey::Hint: pressed = helpPanel.helpHintBtn; break;
    case PlayKey::Undo: pressed = helpPanel.helpUndoBtn; break;
    case PlayKey::Shuffle: pressed = helpPanel.helpShuffleBtn; break;
    case PlayKey::None: break;
  }
  if (pressed) pressed->Click();
}

void GamePlayScreen::SetCheatButton(Platform::Button& button, std::function<void()> open) {
  // onCheat is read at the press, not at the joining, so the callback of the level now played wins
  // and open is only the fallback.
  button.onClick.Join([this, open = std::move(open)] {
    ToAction([this, open] {
      gameManager.Pause();
      if (onCheat)
        onCheat();
      else if (open)
        open();
    });
  });
}

void GamePlayScreen::Pause() {
  // The game is stopped before the result is taken, and the result is marked unfinished.
  gameManager.Pause();
  if (onPause) onPause(GetResult(false));
}

ResultInfo GamePlayScreen::GetResult(bool finished) const {
  // Stays 0 when the database is not initialised or holds no record for this map.
  int finishedBefore = 0;
  if (Database::IsInit())
    if (const LevelData* record = Database::GetMapData(mapId)) finishedBefore = record->FinishedCount;
  return ResultInfo(packId, mapId, isDaily, playInfo->CurrentStar(),
                    ResultInfo::Speed(*playInfo, starInfo, Config::MatchedTilesScore), finished, finishedBefore);
}

void GamePlayScreen::OnGameOver(bool win) {
  if (win) {
    if (onGameOver) onGameOver(GetResult(true));
    return;
  }
  // No move left: the level is never lost, the board is reshuffled for its price.
  if (noticeRoutine.IsRunning()) return;
  if (gameManager.NoMoveExplained()) {
    gameManager.ActivateShuffleHelp();  // the tutorial's own step has said why
    return;
  }
  noticeRoutine = StartRoutine(ShuffleWithNotice(levelCount));
}

// Runs over several frames: it pauses, shows the note for 1.2 seconds, lets the game go on, asks
// for the reshuffle, and hides the note once the game manager reports playing again. OnGameOver
// starts no second one while this runs.
Platform::Routine GamePlayScreen::ShuffleWithNotice(int level) {
  // Held while the note shows: the clock stands and the board and the helps take no touch.
  gameManager.Pause();
  UiKit::SetFitted(*noticeText, Localization::LocalizeUtils::GetText("game_no_moves"), 56, 860);
  notice->SetActive(true);
  co_await Platform::WaitForSeconds{NoMoveNoticeSeconds};
  // A new level may have begun during the wait: started with level 3 and finding levelCount at 4,
  // the routine leaves without touching the new board. Play has hidden the note by then.
  if (level != levelCount) co_return;
  gameManager.Play();
  gameManager.ActivateShuffleHelp();
  co_await Platform::WaitUntil{[this] { return gameManager.IsPlaying(); }};
  notice->SetActive(false);
}

// With the bar away, a tap brings it back and hides the banner. With the bar shown, a tap asks for
// the banner, and the bar gives way only if ShowBanner returns more than 1; at 1 or less it stays.
void GamePlayScreen::OnTableTap() {
  if (!helpPanel.IsActive()) {
    helpPanel.Show(true);
    admobManager.HideBanner();
  } else if (admobManager.ShowBanner() > 1) {
    helpPanel.Hide();
  }
}

}  // namespace Mahjong
