/*
 * Turns taps and keys into moves on the board and runs what follows from them. MUpdate reads the
 * input, TapTile acts on the decision of TapRules, RunMatchingAnim removes and shows a matched
 * pair, and routines carry out the chains a removal can set off. animCount_ counts running pair
 * animations and chainCount_ running chains; AfterMatch and SettleAfterChain consult them before
 * ReportOver announces a win or a dead end. isBlock_ and isAnim_ share one overlay that holds back
 * taps. Init comes first, then Setup for each level.
 */
#include "gameplay/GameController.h"

#include <cmath>
#include <utility>

#include "board/BotController.h"
#include "board/Config.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "gameplay/AudioManager.h"
#include "gameplay/CrvPrefabPool.h"
#include "gameplay/TapRules.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TutorialManager.h"
#include "gameplay/Vectors.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/Input.h"
#include "platform/Tweens.h"
#include "platform/UiSystem.h"

namespace Mahjong {

using Platform::Routine;
using V3 = Platform::Vec3;
using Platform::WaitForSeconds;
namespace Tweens = Platform::Tweens;

namespace {

// Seconds of pause after a pair's animation, before its group is hidden, and around
// self-destructing tiles.
constexpr float WaitTime = 0.1f;

Platform::Transform* RootOf(const Tile& tile) {
  auto* holder = TileAssetHolder::Of(tile);
  return holder ? &holder->Root() : nullptr;
}

}  // namespace

GameController::GameController(CrvPrefabPool& fxPrefabPool, TutorialManager& tutorialManager,
                               Platform::GameObject* block)
    : fxPrefabPool_(fxPrefabPool), tutorialManager_(tutorialManager), block_(block) {}

GameController::~GameController() = default;

// Needed before Setup: without cam_ MoveCamera does nothing, so the level would not be framed.
void GameController::Init() {
  cam_ = scene().MainCamera();
  userInput_ = std::make_unique<UserInput>(engine());
  focus_.Init(scene());
}

void GameController::Setup(TileController& board, int maxLayer, bool isTut) {
  isTutorial_ = isTut;
  tileController_ = &board;
  botController_ = std::make_unique<BotController>();
  currentTile_ = nullptr;
  layer_ = maxLayer;
  isOver_ = false;
  availableTiles_.clear();
  MoveCamera(false);
  isAnim_ = false;
  // The overlay goes too: left up from the last level's win, it would take every tap of this one.
  SetIsBlock(false);
  isWon_ = false;
  chainCount_ = 0;
  framing_.ResetExtent();
  animCount_ = 0;
  pending_ = {};
  focus_.Clear();
}

// While isBlock_ is set the overlay belongs to it, so the end of an animation cannot take it down.
void GameController::SetIsAnim(bool value) {
  isAnim_ = value;
  if (!isBlock_ && block_) block_->SetActive(value);
}

// Has the last word on the overlay: clearing it hides the overlay even while isAnim_ is still
// true, so isAnim_ alone does not mean that the overlay is up.
void GameController::SetIsBlock(bool value) {
  isBlock_ = value;
  if (block_) block_->SetActive(value);
}

// Carries out at most one tile action a frame: a select key first, then a new press, then a kept
// one. Input that arrives while the overlay is up goes into pending_, where the latest replaces
// the one before, and is played when the overlay has gone.
void GameController::MUpdate() {
  if (isOver_ || !tileController_ || !cam_) {
    pending_ = {};
    focus_.Clear();
    return;
  }
  if (ReadKeys()) {
    const bool overlay = isBlock_ || (isAnim_ && block_ && block_->ActiveInHierarchy());
    if (!overlay) {
      pending_ = {};
      SelectFocused();
    } else if (!isWon_ && focus_.Focused()) {
      // After a win nothing is kept, as this board takes no more moves.
      pending_ = {Pending::Kind::Focus, {}};
    }
    return;
  }
  userInput_->MUpdate();
  const bool tutorial = tutorialManager_.IsActive();
  const bool began = userInput_->IsMouseDownOnCanvas();
  const auto pos = userInput_->MousePosition();
  if (isBlock_ || (isAnim_ && began && !userInput_->IsMouseDown() && !tutorial && OnOverlay(pos))) {
    // A quick player taps while the pair still flies: keep the latest tap for when the overlay goes.
    if (began && !isWon_) pending_ = {Pending::Kind::Screen, pos};
    return;
  }
  // Leaves pending_ untouched, so kept input waits for a later frame.
  if (isAnim_ && !tutorial && block_ && block_->ActiveInHierarchy()) return;
  if (!began && pending_.kind != Pending::Kind::None) {
    // Emptied before use, so the input is played once. A screen tap is tested against the UI now,
    // since something may have opened over that spot in the meantime.
    const Pending kept = std::exchange(pending_, {});
    if (kept.kind == Pending::Kind::Focus) {
      SelectFocused();
    } else if (!engine().ui().IsPointerOverUI(kept.pos)) {
      TapAt(kept.pos);
    }
    return;
  }
  if (began) pending_ = {};
  // While a tutorial is active, a press that began on the canvas counts even when IsMouseDown is
  // false.
  if (!userInput_->IsMouseDown() && !(tutorial && began)) return;
  TapAt(pos);
}

// Moves the focus by the arrow keys and answers whether a select key went down. Follow runs after
// the moves, with or without a key.
bool GameController::ReadKeys() {
  auto& in = engine().input();
  using Platform::Key;
  in.ClaimArrows();
  constexpr std::pair<Key, FocusDirection> arrows[] = {{Key::Left, FocusDirection::Left},
                                                       {Key::Right, FocusDirection::Right},
                                                       {Key::Up, FocusDirection::Up},
                                                       {Key::Down, FocusDirection::Down}};
  for (auto [key, dir] : arrows)
    if (in.GetKeyDown(key)) {
      focus_.Move(*tileController_, dir, currentTile_);
      in.SetButtonFocusShown(false);  // back on the board
    }
  focus_.Follow(*tileController_);
  // Return presses a button while the button focus shows; Space always selects.
  return (!in.ButtonFocusShown() && (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter))) ||
         in.GetKeyDown(Key::Space);
}

void GameController::SelectFocused() {
  if (Tile* t = focus_.Focused()) TapTile(*t);
}

void GameController::TapAt(Platform::Vec2 screen) {
  const V3 world = cam_->ScreenToWorldPoint({screen.x, screen.y, 0});
  Tile* tile = tileController_->FindTileAt(world.x, world.y, layer_);
  if (!tile) {
    // A tap that a tutorial's note takes is no tap on the table.
    if (!isTutorial_ && !tutorialManager_.IsActive()) OnScreenTap.Raise();
    return;
  }
  TapTile(*tile);
}

// The overlay itself must be the hit: a press on a button drawn above it is not kept as a tap on
// the board.
bool GameController::OnOverlay(Platform::Vec2 screen) const {
  if (!block_) return false;
  const Platform::Graphic* hit = engine().ui().Raycast(screen);
  return hit && &hit->gameObject() == block_;
}

// The tutorial can veto the tile first. Otherwise a lightning tile starts its removal, and the
// action decided for the tap is still carried out below.
void GameController::TapTile(Tile& tappedTile) {
  Tile* tile = &tappedTile;
  if (!tutorialManager_.CheckTile(*tile)) return;
  const auto decision = TapRules::Decide(*tile, currentTile_);
  if (decision.lightning) {
    tile->isMarkedForDestroy = true;  // goes off once, however often it is tapped
    StartRoutine(PowerupRemoval(tile));
  }
  if (decision.action == TapRules::Action::Blocked) {
    BlockedFeedback(*tile);
    return;
  }
  PlaySfx(&AssetHolder::select);
  switch (decision.action) {
    case TapRules::Action::Deselect:
      currentTile_->Deselect();
      currentTile_->ToggleAnim();
      currentTile_ = nullptr;
      return;
    case TapRules::Action::Match: {
      Tile* first = currentTile_;
      first->Deselect();
      tile->Deselect();
      // A frozen first tile takes the pair through RemoveFrozen without the matching animation, so
      // the flip tiles are turned here instead of in RunMatchingAnim.
      if (first->blockerType == BlockerType::Frozen) {
        if (auto info = tileController_->RemoveFrozen(tile, first))
          StartRoutine(HandleAfftected(*info, nullptr, nullptr));
        tileController_->Flip(true);
      } else {
        RunMatchingAnim(first, tile, false);  // turns the flip tiles itself
        tutorialManager_.ShowTutorial2NextStep();
      }
      currentTile_ = nullptr;
      return;
    }
    case TapRules::Action::Select:
      if (currentTile_ && !currentTile_->IsBlock()) currentTile_->Deselect();
      break;
    case TapRules::Action::Blocked: break;
  }
  currentTile_ = tile;
  tile->Select();
  tile->ToggleAnim();
}

void GameController::BlockedFeedback(Tile& tile) {
  TapRules::CollectBlockers(tile, scratch_);
  for (Tile* t : scratch_) t->PosShake(0.45f);
  tile.PosShake(0.3f);
  PlaySfx(&AssetHolder::stuck);
}

// Called after Undo, whose restored tiles may block the selected one. A blocked tile loses its
// selection; a free one has it shown again.
void GameController::CheckCurrentTile() {
  if (!currentTile_) return;
  if (currentTile_->CheckBlock()) {
    currentTile_->Deselect();
    currentTile_->ToggleBlockView();
    currentTile_ = nullptr;
  } else {
    currentTile_->Select();
  }
}

// The event is raised even without a text object, so listeners must accept null.
void GameController::RaiseAddedPoint(V3 position) {
  Platform::GameObject* text = nullptr;
  if (auto pool = fxPrefabPool_.GetPool("AddedPointText")) text = fxPrefabPool_.Spawn(*pool);
  OnMatchingTiles.Raise(text, position);
}

void GameController::BombEffect(V3 position) {
  auto pool = fxPrefabPool_.GetPool("tile_bomb");
  if (!pool) return;
  Platform::GameObject* bomb = fxPrefabPool_.Spawn(*pool);
  if (!bomb) return;
  bomb->SetActive(false);
  bomb->transform().SetPosition(position);
  Platform::Weak<Platform::GameObject> handle(bomb);
  // Shown one frame later, so the effect restarts from its beginning.
  Tweens::Delay(0).SetLink(*bomb).OnComplete([handle] {
    if (auto* b = handle.Get()) b->SetActive(true);
  });
}

// Takes the pair off the board first, then plays its animation. The results won and noMove are
// computed now and carried to AfterMatch, which runs when the animation has ended. animCount_
// rises here and falls there, so each call must lead to one AfterMatch, also on the path for tiles
// without views.
void GameController::RunMatchingAnim(Tile* tile1, Tile* tile2, bool isAutoDestroy) {
  ++animCount_;
  SetIsAnim(true);
  Platform::Transform* t1 = RootOf(*tile1);
  Platform::Transform* t2 = RootOf(*tile2);
  const V3 p1 = ToPlatform(tile1->Pos());
  const V3 p2 = ToPlatform(tile2->Pos());
  const V3 center = (p1 + p2) * 0.5f;
  tile1->StopShake();
  tile2->StopShake();
  const bool firstIsRight = p1.x > p2.x;
  Tile* left = firstIsRight ? tile2 : tile1;
  Tile* right = firstIsRight ? tile1 : tile2;
  // Reduced motion: the pair fades where it stands, at its own place and order.
  const bool still = Tweens::ReducedMotion();
  if (!still) {
    left->SetupForMatching();
    right->SetupForMatching();
  }

  // The pair leaves the board at once; the animation only shows it.
  AffectedTilesInfo info = tileController_->Remove(tile1, tile2, false);
  RefreshFence();
  StartRoutine(HandleAfftected(std::move(info), nullptr, nullptr));
  // A tapped pair turns the flip tiles before the no-move test: tested on the faces before the
  // turn, a board left with face-down tiles only would never be reported.
  if (!isAutoDestroy) tileController_->Flip(true);
  const bool noMove = HasNoMove();
  const bool won = tileController_->IsWin();
  // Blocks the board already here, as the win is reported only after the animation.
  if (won) {
    isWon_ = true;
    SetIsBlock(true);
  }
  tileController_->AddUndoData(tile1, tile2);

  Platform::GameObject* group = nullptr;
  if (auto pool = fxPrefabPool_.GetPool("TileGroup")) group = fxPrefabPool_.Spawn(*pool);
  if (group) group->SetActive(false);

  Platform::Transform* lt = firstIsRight ? t2 : t1;
  Platform::Transform* rt = firstIsRight ? t1 : t2;
  if (!lt || !rt) {
    // View-less tiles (never in the game): nothing to show, finish at once.
    StartRoutine(AfterMatch(tile1, tile2, won, noMove, group));
    return;
  }
  const V3 lp = lt->Position();
  const V3 rp = rt->Position();
  const float lw = static_cast<float>(left->width) * Config::NodeWidth;
  const float rw = static_cast<float>(right->width) * Config::NodeWidth;
  // The time grows with the distance: a width of 3 and a depth difference of 4 have a root of 5,
  // giving 0.15 s. The right tile is joined with the same durations.
  const float spread = 0.03f * std::sqrt(lw * lw + (posZ - lp.z) * (posZ - lp.z));
  const float close = 0.01f * std::fabs((center.x - static_cast<float>(left->width) * 0.7f) - (lp.x - lw));

  auto seq = Tweens::NewSequence();
  if (still) {
    seq.Append(TileAssetHolder::Of(*left)->GetFadeOutSequence(0.3f));
    seq.Join(TileAssetHolder::Of(*right)->GetFadeOutSequence(0.3f));
  } else {
    seq.Append(Tweens::Move(*lt, {lp.x - lw, center.y, posZ}, spread));
    seq.Join(Tweens::Move(*rt, {rp.x + rw, center.y, posZ - 0.01f}, spread));
    // The tiles end side by side around the centre: with center.x at 20 and both widths 4, their
    // roots stop at 18 and 22.
    seq.Append(Tweens::MoveX(*lt, center.x - lw * 0.5f, close));
    seq.Join(Tweens::MoveX(*rt, center.x + rw * 0.5f, close));
    seq.AppendInterval(0.05f);
  }
  Platform::Weak<GameController> self(this);
  Platform::Weak<Platform::GameObject> groupHandle(group);
  seq.AppendCallback([self, lt, rt, center, isAutoDestroy, groupHandle, still] {
    GameController* c = self.Get();
    if (!c) return;
    if (still) {
      // Faded out: what the fade leaves (the selection's glow) goes with it.
      lt->SetLocalScale({0, 0, 0});
      rt->SetLocalScale({0, 0, 0});
    }
    if (isAutoDestroy) {
      c->BombEffect(lt->Position());
      c->BombEffect(rt->Position());
    }
    c->RaiseAddedPoint(center + V3{0, Config::NodeHeight, 0});
    PlaySfx(&AssetHolder::tileClapping);
    if (auto* g = groupHandle.Get()) {
      g->transform().SetPosition(center);
      g->SetActive(true);
    }
    c->MoveCamera(true);
  });
  if (!still) {
    seq.AppendInterval(0.2f);
    seq.Append(Tweens::Scale(*lt, {0, 0, 0}, 0.3f));
    seq.Join(Tweens::Scale(*rt, {0, 0, 0}, 0.3f));
  }
  seq.SetLink(*this);
  seq.OnComplete([self, tile1, tile2, won, noMove, group] {
    if (auto* c = self.Get()) c->StartRoutine(c->AfterMatch(tile1, tile2, won, noMove, group));
  });
}

// Ends one pair animation and releases its tiles, which the sequence has finished moving by now.
// Another pair may still be flying, so isAnim_ falls only with the last one: with two running, the
// count goes 2, 1, 0.
Routine GameController::AfterMatch(Tile* tile1, Tile* tile2, bool won, bool noMove, Platform::GameObject* group) {
  Platform::Weak<Platform::GameObject> groupHandle(group);
  co_await WaitForSeconds{WaitTime};
  if (--animCount_ <= 0) SetIsAnim(false);
  tileController_->Release(tile1);
  tileController_->Release(tile2);
  if (!isOver_) {
    // A chain that ended meanwhile may have won the level; while one runs, its end decides,
    // as a report now would shuffle tiles that are still leaving.
    if (won || (chainCount_ == 0 && tileController_->IsWin())) {
      isWon_ = true;
      SetIsBlock(true);
      ReportOver(true);
    } else if (noMove && chainCount_ == 0 && HasNoMove()) {
      // noMove dates from the moment of the match; the test is repeated because the board may have
      // changed during the animation.
      ReportOver(false);
    }
  }
  co_await WaitForSeconds{WaitTime};
  if (auto* g = groupHandle.Get()) g->SetActive(false);
}

void GameController::RefreshFence() {
  if (!tileController_ || !tileController_->fence) return;
  if (auto* holder = TileAssetHolder::Of(*tileController_->fence)) holder->ShowFenceOpen(tileController_->isFenceOpen);
}

// isOver_ is set before the event. It keeps later checks from reporting again, and if a listener
// calls Setup, the reset made there is not overwritten afterwards.
void GameController::ReportOver(bool win) {
  isOver_ = true;
  StopCamera();
  OnGameOver.Raise(win);
}

bool GameController::HasNoMove() { return TapRules::HasNoMove(*tileController_, availableTiles_); }

// Runs as one chain: fades the lightning tile, removes it, carries out what that sets off, then
// destroys suggested pairs. The wait matches the 0.4 given to Fadeout.
Routine GameController::PowerupRemoval(Tile* tile) {
  ChainStarted();
  SetIsAnim(true);
  tile->Fadeout(0.4f);
  const V3 p = ToPlatform(tile->Pos());
  RaiseAddedPoint(p + V3{0, static_cast<float>(tile->height) * Config::NodeHeight, 0});
  co_await WaitForSeconds{0.4f};
  if (currentTile_ == tile) currentTile_ = nullptr;
  AffectedTilesInfo info = tileController_->Remove(tile, nullptr, true);
  RefreshFence();
  // A pair may still be flying, in which case the flag has to stay up.
  SetIsAnim(animCount_ > 0);
  // The removal may have freed animals that leave by themselves: carry that out first.
  co_await HandleAfftected(std::move(info), nullptr, nullptr);
  AffectedTilesInfo bomb;
  // Searched after the removal and its effects, so the suggestions fit the board as it is now.
  bomb.powerUpSuggestedTiles = tileController_->FindSuggestTilesForPowerup();
  co_await ActivateAffectedTiles(std::move(bomb));
  ChainEnded();
}

// Chains nest: PowerupRemoval starts one and ActivateAffectedTiles another inside it, so the count
// can go 1, 2, 1, 0, and only the last end lifts the block.
void GameController::ChainStarted() {
  ++chainCount_;
  SetIsBlock(true);
}

void GameController::ChainEnded() {
  if (--chainCount_ > 0) return;
  // Setup may have zeroed the count while a chain was running, which would leave -1 here.
  chainCount_ = 0;
  SetIsBlock(isWon_);
  StartRoutine(SettleAfterChain());
}

Routine GameController::SettleAfterChain() {
  // A chain may have emptied the board or collected the last objective: report it once every
  // animation has ended, as a pair's own report would be.
  co_await Platform::WaitUntil{[this] { return animCount_ <= 0 && chainCount_ == 0; }};
  // AfterMatch may have reported already, or a new chain may have begun, which then settles the
  // level at its own end.
  if (isOver_ || chainCount_ > 0) co_return;
  if (tileController_->IsWin()) {
    isWon_ = true;
    SetIsBlock(true);
    ReportOver(true);
  } else if (HasNoMove()) {
    ReportOver(false);
  }
}

// Carries out the effects of a removal in order: hidden tiles show their content, self-destructive
// ones go one by one, and the chameleon type passes to the next tile. SelfDestruct calls back into
// this routine, so chains can recurse. info is taken by value because the routine goes on after
// the call that started it.
Routine GameController::HandleAfftected(AffectedTilesInfo info, Tile* tile1, Tile* tile2) {
  for (Tile* t : info.hiddenTiles) t->ShowContent();
  if (info.HasSelfDestructive()) {
    ChainStarted();
    for (Tile* t : info.selfDestructiveTiles) {
      co_await WaitForSeconds{WaitTime};
      co_await SelfDestruct(t);
    }
    ChainEnded();
  }
  for (const auto& entry : info.charmeleonTiles) {
    if (!entry.next) continue;
    entry.next->objectiveType = ObjectiveType::CharmeleonTile;
    entry.next->RefreshView();
  }
  const bool lightningPair = (tile1 && tile1->powerupType == PowerupType::Lightning) ||
                             (tile2 && tile2->powerupType == PowerupType::Lightning);
  if (info.HasPowerupSuggested() && lightningPair) co_await AutoDestroyTile(info);
}

Routine GameController::SelfDestruct(Tile* tile) {
  tile->RotShake();
  if (Platform::Transform* root = RootOf(*tile)) {
    auto* holder = TileAssetHolder::Of(*tile);
    const V3 p = root->Position();
    const V3 s = root->LocalScale();
    auto seq = Tweens::NewSequence();
    seq.Append(Tweens::Move(*root, {p.x, p.y, posZ}, 0.35f));
    seq.Append(Tweens::Scale(*root, s * 2.0f, 0.35f).SetEase(Platform::Ease::OutCirc));
    // The fade starts at 0.56 s and lasts 0.14 s, so it ends together with the scaling at 0.35 +
    // 0.35 = 0.70 s.
    seq.Insert(0.35f + 0.21f, holder->GetFadeOutSequence(0.14f));
    co_await seq;
  }
  RaiseAddedPoint(ToPlatform(tile->Pos()) + V3{0, static_cast<float>(tile->height) * Config::NodeHeight, 0});
  co_await WaitForSeconds{WaitTime};
  // The selection must not point at a tile that leaves the board.
  if (currentTile_ == tile) currentTile_ = nullptr;
  AffectedTilesInfo next = tileController_->Remove(tile, nullptr, true);
  RefreshFence();
  co_await HandleAfftected(std::move(next), nullptr, nullptr);
}

// Plays the pairs one after another, waiting for isAnim_ to fall in between. A skipped pair still
// uses up one of the n places, and the first entry without a positive point value ends the run.
Routine GameController::AutoDestroyTile(AffectedTilesInfo info) {
  const int n = std::min<int>(Config::PowerUpMatchNb, static_cast<int>(info.powerUpSuggestedTiles.size()));
  for (int i = 0; i < n; ++i) {
    const auto& entry = info.powerUpSuggestedTiles[i];
    if (entry.point <= 0) break;
    // An earlier pair's chain may have taken one of these tiles already.
    if (entry.tile1->isMarkedForDestroy || !entry.tile2 || entry.tile2->isMarkedForDestroy) continue;
    entry.tile1->isMarkedForDestroy = true;
    entry.tile2->isMarkedForDestroy = true;
    if (currentTile_ == entry.tile1 || currentTile_ == entry.tile2) currentTile_ = nullptr;
    RunMatchingAnim(entry.tile1, entry.tile2, true);
    co_await Platform::WaitUntil{[this] { return !isAnim_; }};
  }
}

Routine GameController::ActivateAffectedTiles(AffectedTilesInfo info) {
  ChainStarted();
  co_await AutoDestroyTile(std::move(info));
  ChainEnded();
}

// True when at least one tile was shaken, so false tells the caller that there was no hint to
// give.
bool GameController::ActivateHintHelp() {
  if (!tileController_) return false;
  auto suggestions = tileController_->FindSuggestTilesForPowerup();
  bool shaken = false;
  const int n = std::min<int>(Config::PowerUpHintNb, static_cast<int>(suggestions.size()));
  for (int i = 0; i < n; ++i) {
    const auto& entry = suggestions[i];
    if (entry.point <= 0) break;
    entry.tile1->RotShake();
    if (entry.tile2) entry.tile2->RotShake();
    shaken = true;
  }
  return shaken;
}

// With no suggestion the chain starts and ends empty, and SettleAfterChain still tests the board.
void GameController::ActivateBomHelp() {
  if (!tileController_) return;
  AffectedTilesInfo info;
  info.powerUpSuggestedTiles = tileController_->FindSuggestTilesForPowerup();
  StartRoutine(ActivateAffectedTiles(std::move(info)));
}

// Sends the one pair found by FindSmart down the same path as the suggested pairs; without a pair
// nothing starts.
void GameController::ActiveatePath() {
  if (!tileController_ || !botController_) return;
  Tile* a = nullptr;
  Tile* b = nullptr;
  if (!botController_->FindSmart(*tileController_, a, b)) return;
  AffectedTilesInfo info;
  info.SetupSuggestion(a, b);
  StartRoutine(ActivateAffectedTiles(std::move(info)));
}

bool GameController::Undo() {
  if (!tileController_) return false;
  std::vector<Tile*> restored;
  if (!tileController_->Undo(restored)) return false;
  // Shared by the callbacks, which may run after this method has returned. The last one to finish
  // moves the camera, so it moves once for the whole undo.
  auto remaining = std::make_shared<int>(0);
  Platform::Weak<GameController> self(this);
  for (Tile* t : restored) {
    Platform::Transform* root = RootOf(*t);
    if (!root) continue;
    const V3 place = root->Position();
    // Lifted 60 units and shifted by -0.5 in z per layer (layer 2 gives -1), then moved back to
    // its place.
    root->SetPosition(place + V3{0, 60, static_cast<float>(t->layer) * -0.5f});
    ++*remaining;
    Tweens::Move(*root, place, 0.2f).SetEase(Platform::Ease::OutCirc).OnKill([self, remaining] {
      if (--*remaining == 0)
        if (auto* c = self.Get()) c->MoveCamera(true);
    });
  }
  if (*remaining == 0) MoveCamera(true);
  CheckCurrentTile();
  return true;
}

void GameController::MoveCamera(bool hasAnim) {
  if (!tileController_) return;
  float left, right, top, bottom;
  tileController_->GetLimit(left, right, top, bottom);
  MoveCamera(hasAnim, left, right, top, bottom);
}

void GameController::MoveCamera(bool hasAnim, float leftX, float rightX, float topY, float bottomY) {
  if (!cam_) return;
  Platform::Transform& ct = cam_->transform();
  framing_.ComputeOffsets(screenLayout_, cam_->OrthographicSize());
  const V3 p = ct.Position();
  const bool hasTiles = tileController_ != nullptr && tileController_->GetTiles().Count() > 0;
  auto move = framing_.Frame(hasAnim, leftX, rightX, topY, bottomY,
                             {p.x, p.y, p.z, cam_->Aspect(), cam_->OrthographicSize()}, hasTiles);
  if (!move) return;
  if (!hasAnim) {
    ct.SetPosition({move->x, move->y, move->z});
    cam_->SetOrthographicSize(move->orthoSize);
    return;
  }
  StopCamera();
  cameraTweens_.push_back(
      Tweens::Move(ct, {move->x, move->y, move->z}, move->duration).SetEase(Platform::Ease::InOutSine));
  cameraTweens_.push_back(Tweens::OrthoSize(*cam_, move->orthoSize, move->duration).SetEase(Platform::Ease::InOutSine));
}

void GameController::Reframe(const CameraFraming::Screen& screen) {
  screenLayout_ = screen;
  framing_.isCheckingOffset = false;
  if (!cam_ || !tileController_ || tileController_->GetTiles().Count() == 0) return;
  // A running tween would pull the camera away from the new frame, and MoveCamera without
  // animation does not stop it.
  StopCamera();
  MoveCamera(false);
}

// The orthographic size is half the visible height, hence the factor 2: 1920 pixels at size 60
// give 16 per unit. Without a usable camera the result is 0, so test it before dividing by it.
float GameController::PixelsPerUnit() const {
  if (!cam_ || cam_->OrthographicSize() <= 0) return 0;
  return cam_->ScreenSize().y / (2 * cam_->OrthographicSize());
}

void GameController::StopCamera() {
  for (auto& t : cameraTweens_) t.Kill(false);
  cameraTweens_.clear();
}

}  // namespace Mahjong
