/*
 * Runs a level from loading its map to reporting its end. Setup loads the map and frames the
 * camera at once, then hands over to the SetupPlay coroutine, which deals on a worker thread, lays
 * the tiles and calls Play. From then on Update passes each frame to the controller, recounts the
 * board and moves the clock, while the controller's events come back through OnMatch and GameOver.
 * The deal objects and isPlaying are the shared state: a live deal owns mapData and the board, so
 * it has to end before either changes, and helps and frames do nothing while isPlaying is false.
 */
#include "gameplay/GameManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "board/BoardController.h"
#include "board/Config.h"
#include "board/GameUtils.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/Utils.h"
#include "data/GameConfig.h"
#include "data/MapFile.h"
#include "data/UserData.h"
#include "gameplay/AudioManager.h"
#include "gameplay/GameController.h"
#include "gameplay/SkinManager.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TileSprites.h"
#include "gameplay/TutorialManager.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/TextRenderer.h"
#include "platform/Tweens.h"

namespace Mahjong {

using V3 = Platform::Vec3;
namespace Tweens = Platform::Tweens;

GameManager::GameManager(GameController& gameController, TutorialManager& tutorialManager, SkinManager& skinManager,
                         General::UserData& userData, Platform::GameObject* block, Platform::Transform* worldCanvas)
    : gameController(gameController),
      tutorialManager(tutorialManager),
      skinManager(skinManager),
      userData(userData),
      block(block),
      worldCanvas(worldCanvas) {}

// mapData and the boards can't be left to the default member order: mapData is declared after both
// deals, so it would be destroyed while a search could still be reading it.
GameManager::~GameManager() {
  // The searches still running read mapData and the board on their threads: they end first.
  shuffleDeal.reset();
  deal.reset();
}

// The order matters: the tile controller is built on the board and the pool, and the tutorial
// manager is given the finished tile controller. Call it before Setup, because SetupPlay uses
// these objects without a null check.
void GameManager::Init(TileViewFactory viewFactory) {
  shuffleManager = std::make_unique<ShuffleManager>();
  poolController = std::make_unique<PoolController>(true, false, std::move(viewFactory));
  boardController = std::make_unique<BoardController>(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer);
  tileController = std::make_unique<TileController>(*boardController, *poolController);
  gameController.Init();
  tutorialManager.Setup(*tileController);
  gameController.OnScreenTap.Join([this] { OnScreenTap.Raise(); });
  gameController.OnGameOver.Join([this](bool win) { GameOver(win); });
  gameController.OnMatchingTiles.Join([this](Platform::GameObject* text, V3 p) { OnMatch(text, p); });
}

// Everything that can fail happens here, synchronously, so the caller learns of a bad map from the
// return value; the dealing follows in a routine. The star info is copied, but info is kept by
// pointer and must outlive the level.
LevelStart GameManager::Setup(PlayInfo& info, const StarInfo& stars, int packId, int mapId, bool isDaily) {
  // A set-up still dealing reads mapData and the board on its worker: it ends before either changes.
  if (setupRoutine.IsRunning()) StopRoutine(setupRoutine);
  deal.reset();
  shuffleDeal.reset();
  // A tutorial of a level left before its end goes with it.
  tutorialManager.Clear();
  starInfo = stars;
  playInfo = &info;
  ready = false;
  isPlaying = false;
  if (block) block->SetActive(true);
  try {
    // Thrown inside the try so that it takes the same path as a map that fails to load: logged,
    // stopped and returned as Failed.
    if (packId == Config::EventPackId) throw DataUtils::MapFileError("the event pack has no maps in this build");
    mapData = DataUtils::LoadMap(packId, mapId);
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("GameManager: cannot start pack {} map {}: {}", packId, mapId, e.what()));
    Stop();
    return LevelStart::Failed(e.what());
  }
  layer = 0;
  for (const auto& t : mapData.tiles) layer = std::max(layer, t.gridL);
  // Each limit starts at the far end of the float range, left and bottom at the largest value,
  // right and top at the lowest, so that the first tile's edges replace them.
  float left = 3.4028235e38f, right = -3.4028235e38f, top = -3.4028235e38f, bottom = 3.4028235e38f;
  for (const auto& t : mapData.tiles)
    Utils::CheckLimit(left, right, top, bottom, t.gridX, t.gridY, t.width, t.height, layer);
  // Framed without a tween, since PixelsPerUnit is read just below and depends on the camera's
  // current size.
  gameController.MoveCamera(false, left, right, top, bottom);
  skinManager.SetPos(left, right, top, bottom);
  // Tile pictures from the atlas level nearest above the size they are drawn at: sharper than
  // shrinking the full-size ones, and lighter to draw.
  TileSprites::ChooseLevel(gameController.PixelsPerUnit());
  TileAssetHolder::FenceDoor = mapData.fenceDir;
  engine().assets().UnloadUnused();

  // Kept as a member, unlike the other two flags, because GameOver needs it long after the set-up.
  isTutorial1 = !userData.isTutorial1 && GameConfigValues::IsTutorial1(packId, mapId, isDaily);
  const bool isTutorial2 = !userData.isTutorial2 && GameConfigValues::IsTutorial2(packId, mapId, isDaily);
  const bool isTutorialDaily = isDaily && !userData.seeStartChallengeTutorial;
  // The first daily challenge played makes its end note due at its win (or at a later one).
  isDailyLevel = isDaily;
  if (isDaily && userData.challengeTutorialStep == static_cast<int>(ChallengeStep::None))
    tutorialManager.CheckChallenge();
  setupRoutine = StartRoutine(SetupPlay(isTutorial1, isTutorial2, isTutorialDaily));
  return LevelStart::Started();
}

// Polls deal after every frame without a null check, so whoever resets deal from outside must stop
// this routine first, as Setup and Stop do.
Platform::Routine GameManager::SetupPlay(bool tutorial1, bool tutorial2, bool tutorialDaily) {
  const bool tutorialLevel = tutorial1 || tutorial2;
  Clear();
  poolController->destructive = false;
  tileController->UpdateMode(PlayMode::Classic);
  co_await Platform::NextFrame{};

  const int n = static_cast<int>(mapData.tiles.size());
  playInfo->StarProgress(0);
  playInfo->totalTile = n;
  playInfo->TileLeft(n);
  playInfo->CurrentScore(starInfo.maxPoint);
  playInfo->CheckStar(starInfo);
  playInfo->Countdown(0, starInfo);

  // The search runs on its own thread; frames go on meanwhile and only poll it.
  deal = std::make_unique<LevelStartDeal>(mapData, *tileController, poolController.get(), !tutorialLevel);
  deal->Start(GameUtils::MaxTimeCheck, dealSeed);
  while (!deal->Poll()) co_await Platform::NextFrame{};
  deal->Finish();
  // Dealing() has to be false before the pending skin is applied; otherwise UpdateSkin would only
  // store the id again.
  deal.reset();
  ApplyPendingSkin();

  // Each kind is listed once, in the order it is first met: tiles of kinds A, B, A give A, B.
  // Outside Collect mode the list stays empty, and so does the goal that Recount reports.
  goalKinds.clear();
  if (tileController->playMode == PlayMode::Collect)
    for (const TileData& t : mapData.tiles)
      if (t.objectiveType != ObjectiveType::None && t.objectiveType != ObjectiveType::FenceTile &&
          std::find(goalKinds.begin(), goalKinds.end(), t.objectiveType) == goalKinds.end())
        goalKinds.push_back(t.objectiveType);
  Recount();
  gameController.Setup(*tileController, layer, tutorialLevel);
  std::vector<Tile*> tiles;
  auto& live = tileController->GetTiles();
  for (int i = 0; i < live.Count(); ++i) {
    live[i]->Show();
    tiles.push_back(live[i]);
  }
  co_await shuffleManager->FallingAnim(std::move(tiles));
  co_await Platform::NextFrame{};
  ready = true;
  // At most one tutorial starts, the first one taking precedence. The helps handed to the second
  // pass false, so pressing them costs no time.
  if (tutorial1)
    tutorialManager.ShowGameTutorial1();
  else if (tutorial2)
    tutorialManager.ShowGameTutorial2({[this] { DisplayFreeTile(false); }, [this] { ActivateHintHelp(false); },
                                       [this] { ActivateUndoHelp(false); }, [this] { ActivateShuffleHelp(false); }});
  else if (tutorialDaily)
    tutorialManager.ShowChallegeTutorial1();
  Play();
}

// Resume also drops a tap kept from before the pause, so it isn't carried out on the resumed
// board.
void GameManager::Play() {
  isPlaying = true;
  gameController.Resume();
  if (block) block->SetActive(false);
}

void GameManager::Pause() {
  isPlaying = false;
  if (block) block->SetActive(true);
}

void GameManager::Clear() {
  deal.reset();  // a search still running must stop before the board is touched
  shuffleDeal.reset();
  playInfo->Clear();
  if (tileController) tileController->Clear(true);
  ApplyPendingSkin();
}

void GameManager::Stop() {
  // The routine goes before Clear resets the deal it polls. Clear also works before any level was
  // set up, as playInfo then points at sparePlayInfo.
  if (setupRoutine.IsRunning()) StopRoutine(setupRoutine);
  Clear();
  ready = false;
  Pause();
}

// During a deal only the id is stored, and a later call overwrites it, so the last tile set asked
// for wins.
void GameManager::UpdateSkin(int id) {
  if (Dealing()) {
    pendingSkin = id;
    return;
  }
  TileSprites::RefreshData(id, gameController.PixelsPerUnit());
  skinManager.SetSkin(id);
  tileController->UpdateSkin(id);
  gameController.CheckCurrentTile();
}

void GameManager::ApplyPendingSkin() {
  if (!pendingSkin) return;
  const int id = *pendingSkin;
  // Emptied before the call, so that an id UpdateSkin might store again isn't wiped afterwards.
  pendingSkin.reset();
  UpdateSkin(id);
}

bool GameManager::IsInteractive() const {
  return !gameController.IsBlock() && !gameController.IsAnim() && !tutorialManager.IsActive();
}

void GameManager::Update() {
  if (!isPlaying) return;
  gameController.MUpdate();
  Recount();
  // The clock stands while a tutorial is showing, though taps and the recount go on.
  if (!tutorialManager.IsActive()) playInfo->Countdown(engine().time().deltaTime, starInfo);
}

void GameManager::Charge(float price) { playInfo->Charge(price); }

void GameManager::DisplayFreeTile(bool charged) {
  if (!isPlaying) return;
  PlaySfx(&AssetHolder::clickBtn);
  tileController->ToggleFreeTile();
  gameController.CheckCurrentTile();
  if (charged) Charge(static_cast<float>(GameConfigValues::DisplayCost));
}

void GameManager::ActivateHintHelp(bool charged) {
  if (!isPlaying) return;
  // A hint that finds no pair to shake plays no sound and costs nothing; undo works the same way.
  if (!gameController.ActivateHintHelp()) return;
  PlaySfx(&AssetHolder::hint);
  if (charged) Charge(static_cast<float>(GameConfigValues::HintCost));
}

void GameManager::ActivateUndoHelp(bool charged) {
  if (!isPlaying) return;
  if (!gameController.Undo()) return;
  PlaySfx(&AssetHolder::undo);
  if (charged) Charge(static_cast<float>(GameConfigValues::UndoCost));
  Recount();
}

void GameManager::ActivateShuffleHelp(bool charged) {
  if (!isPlaying) return;
  PlaySfx(&AssetHolder::clickBtn);
  // Play is called only by the completion callback, so isPlaying stays false throughout and a
  // second press, or another help, is ignored. The callbacks hold a weak reference and do nothing
  // if the manager is gone by then.
  Pause();
  Platform::Weak<GameManager> self(this);
  auto doAnim = [self](Platform::Routine r) -> Platform::RoutineHandle {
    GameManager* m = self.Get();
    return m ? m->StartRoutine(std::move(r)) : Platform::RoutineHandle{};
  };
  StartRoutine(shuffleManager->Shuffle(
      *tileController, doAnim, [this] { return BoardShuffle(); },
      [self] {
        GameManager* m = self.Get();
        if (!m) return;
        m->gameController.MoveCamera(true);
        m->gameController.ClearCurrentTile();
        m->Play();
      }));
  if (charged) Charge(static_cast<float>(GameConfigValues::ShuffleCost));
}

Platform::Routine GameManager::BoardShuffle() {
  // The pool works without views while the worker deals, and gets them back once the result is
  // laid and any waiting skin applied.
  poolController->withView = false;
  co_await Platform::NextFrame{};
  // The deal runs on its thread while the tiles are off screen, so no frame waits for it.
  shuffleDeal = std::make_unique<ShuffleDeal>(mapData, *tileController);
  shuffleDeal->Start();
  while (shuffleDeal != nullptr && !shuffleDeal->Poll()) co_await Platform::NextFrame{};
  if (shuffleDeal == nullptr) co_return;  // the level was set up again meanwhile
  shuffleDeal->Finish();
  shuffleDeal.reset();
  ApplyPendingSkin();
  poolController->withView = true;
}

// A win recounts first, so listeners see the final numbers, and stops play before the event is
// raised. A loss leaves isPlaying alone.
void GameManager::GameOver(bool win) {
  if (win) {
    Recount();
    tutorialManager.Clear();
    if (isDailyLevel && tutorialManager.CheckChallenge()) tutorialManager.ShowChallegeTutorial2();
    isPlaying = false;
    OnGameOver.Raise(true);
    return;
  }
  // When the tutorial step takes over it returns true, and the event is raised later from its
  // callback. noMoveExplained is true only during that Raise, so listeners must read it inside
  // their handler.
  if (isTutorial1 && tutorialManager.ShowTutorial1Step3([this] {
        noMoveExplained = true;
        OnGameOver.Raise(false);
        noMoveExplained = false;
      }))
    return;
  OnGameOver.Raise(false);
}

void GameManager::Recount() {
  // Counted off the board, not by the reports: an animal or a power-up leaves alone, and an undo
  // may bring back one tile or two.
  PlayInfo::Goal goal;
  // Every goal kind starts at 0, so one with no tiles left is still reported, as 0, rather than
  // dropping out.
  for (ObjectiveType kind : goalKinds) goal.emplace_back(kind, 0);
  int count = 0;
  auto& live = tileController->GetTiles();
  for (int i = 0; i < live.Count(); ++i) {
    const Tile& t = *live[i];
    // Tiles on their way out no longer count: with 6 live tiles, 2 of them marked, the count is 4.
    if (t.isMarkedForDestroy) continue;
    ++count;
    for (auto& [kind, n] : goal) n += t.objectiveType == kind;
  }
  if (count != playInfo->TileLeft()) playInfo->TileLeft(count);
  playInfo->GoalLeft(goal);
}

void GameManager::OnMatch(Platform::GameObject* text, V3 position) {
  Recount();
  // Update feeds elapsed seconds into the same call, so a negative amount gives time back.
  playInfo->Countdown(-Config::MatchedTilesScore, starInfo);
  ShowAddedPoint(text, fmt::format("+{}", Config::MatchedTilesScore), position, 0.6f);
  // The clock stops at the last match, before its animation ends.
  if (tileController->GetTiles().Count() == 0) isPlaying = false;
}

// Pops the text up, lifts it and fades it out, then hides the object. With an animTime of 0.6 it
// grows until 0.3 s and rises until 0.6 s, while the fade runs from 0.36 s to 0.6 s.
void GameManager::ShowAddedPoint(Platform::GameObject* object, const std::string& text, V3 position, float animTime) {
  if (!object) return;
  Platform::Transform& t = object->transform();
  if (worldCanvas) t.SetParent(worldCanvas, false);
  t.SetLocalScale({1, 1, 1});
  t.SetPosition({position.x, position.y + 0.8f, 0});
  object->SetActive(true);
  auto* label = object->GetComponentInChildren<Platform::TextRenderer>();
  if (label) {
    label->SetText(text);
    label->SetAlpha(1);
    engine().tweens().KillTarget(*label);
  }
  // Tweens left from an earlier showing of the same object would otherwise compete with the new
  // ones.
  engine().tweens().KillTarget(*object);
  Platform::Weak<Platform::GameObject> handle(object);
  auto seq = Tweens::NewSequence();
  if (Tweens::ReducedMotion()) {
    // Reduced motion: the text shows at its full size where it appears, and fades there.
    t.SetLocalScale({1.32f, 1.32f, 1.32f});
    // The pause lasts exactly until the fade below begins, 0.36 s for an animTime of 0.6, so both
    // modes end together when there is a label.
    seq.AppendInterval(animTime * 0.6f);
  } else {
    seq.Append(Tweens::Scale(t, {1.32f, 1.32f, 1.32f}, animTime * 0.5f));
    seq.Append(Tweens::MoveY(t, position.y + 1.8f, animTime * 0.5f));
  }
  if (label) seq.Insert(animTime * 0.5f + animTime * 0.1f, Tweens::Fade(*label, 0, animTime * 0.4f));
  // The object may be destroyed before the sequence ends, hence the weak handle.
  seq.OnComplete([handle] {
    if (auto* o = handle.Get()) o->SetActive(false);
  });
}

}  // namespace Mahjong
