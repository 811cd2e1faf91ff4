#pragma once
// Turns touches on the board into selections and matches, plays the match animation, carries out
// the effect chains a removal sets off, runs the helps that act on tiles, frames the camera, and
// decides when the level is won or has no move left. Reports to the game manager through events
// and never touches the clock itself.

#include <memory>
#include <vector>

#include "board/AffectedTilesInfo.h"
#include "gameplay/CameraFraming.h"
#include "gameplay/KeyboardFocus.h"
#include "gameplay/UserInput.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace Platform {
class Camera;
class GameObject;
}  // namespace Platform

namespace Mahjong {

class BotController;
class CrvPrefabPool;
class Tile;
class TileController;
class TutorialManager;

class GameController : public Platform::Component {
 public:
  // block: the full-screen overlay shown while the controller animates or blocks (may be null).
  GameController(CrvPrefabPool& fxPrefabPool, TutorialManager& tutorialManager, Platform::GameObject* block);
  ~GameController() override;

  // Takes the main camera and makes the touch reader.
  void Init();
  // Per level, after the board was dealt: frames the camera at once.
  void Setup(TileController& tileController, int maxLayer, bool isTut);
  // The per-frame tap and key step; the game manager calls it every frame while playing. A tap or
  // a select key that meets the match animation's overlay is kept (the last one) and carried out
  // once the overlay is gone.
  void MUpdate();
  void Resume() {
    isOver_ = false;
    pending_ = {};
  }
  // A selected tile that became blocked is let go; a free one is shown selected again.
  void CheckCurrentTile();
  void ClearCurrentTile() { currentTile_ = nullptr; }

  // Helps. Hint: true when a pair was shaken. Undo: true when something was taken back.
  bool ActivateHintHelp();
  void ActivateBomHelp();
  void ActiveatePath();
  bool Undo();

  // Frames the live board (with a tween when hasAnim), or the given world rectangle.
  void MoveCamera(bool hasAnim);
  void MoveCamera(bool hasAnim, float leftX, float rightX, float topY, float bottomY);
  void StopCamera();
  // Screen pixels per world unit at the camera's current size (0 without a camera).
  float PixelsPerUnit() const;

  bool IsAnim() const { return isAnim_; }
  bool IsBlock() const { return isBlock_; }
  bool IsOver() const { return isOver_; }
  Tile* CurrentTile() const { return currentTile_; }
  CameraFraming& Framing() { return framing_; }
  UserInput* Input() { return userInput_.get(); }
  KeyboardFocus& Focus() { return focus_; }
  // The bars and safe area that the board must leave free (canvas units).
  void SetScreenLayout(const CameraFraming::Screen& screen) { screenLayout_ = screen; }
  // The screen changed shape: the board's share is worked out again and the board framed at once.
  void Reframe(const CameraFraming::Screen& screen);

  Platform::Event<Platform::GameObject*, Platform::Vec3> OnMatchingTiles;
  Platform::Event<bool> OnGameOver;
  Platform::Event<> OnScreenTap;

  float posZ = -9;  // depth the tiles are brought to while they are matched

 private:
  void SetIsAnim(bool value);
  void SetIsBlock(bool value);
  // A kept tap or select key, carried out when the overlay goes.
  struct Pending {
    enum class Kind { None, Screen, Focus } kind = Kind::None;
    Platform::Vec2 pos{};
  };
  // Arrows move the focus, Return or Space select: true when a select key went down.
  bool ReadKeys();
  void TapAt(Platform::Vec2 screen);
  void TapTile(Tile& tile);
  void SelectFocused();
  bool OnOverlay(Platform::Vec2 screen) const;
  void BlockedFeedback(Tile& tile);
  // Takes the pair off the board and animates it. A tapped pair (not isAutoDestroy) also turns
  // the flip tiles, before the no-move test.
  void RunMatchingAnim(Tile* tile1, Tile* tile2, bool isAutoDestroy);
  void RaiseAddedPoint(Platform::Vec3 position);
  void BombEffect(Platform::Vec3 position);
  bool HasNoMove();
  Platform::Routine AfterMatch(Tile* tile1, Tile* tile2, bool won, bool noMove, Platform::GameObject* group);
  Platform::Routine PowerupRemoval(Tile* tile);
  Platform::Routine HandleAfftected(AffectedTilesInfo info, Tile* tile1, Tile* tile2);
  Platform::Routine SelfDestruct(Tile* tile);
  Platform::Routine AutoDestroyTile(AffectedTilesInfo info);
  Platform::Routine ActivateAffectedTiles(AffectedTilesInfo info);
  Platform::Routine SettleAfterChain();
  void ChainStarted();
  void ChainEnded();
  void ReportOver(bool win);
  // The fence's gate shows open once the board has opened it.
  void RefreshFence();

  CrvPrefabPool& fxPrefabPool_;
  TutorialManager& tutorialManager_;
  Platform::GameObject* block_;
  Platform::Camera* cam_ = nullptr;
  std::unique_ptr<UserInput> userInput_;
  std::unique_ptr<BotController> botController_;
  TileController* tileController_ = nullptr;
  Tile* currentTile_ = nullptr;
  int layer_ = 0;
  bool isOver_ = false;
  bool isAnim_ = false;
  bool isBlock_ = false;
  bool isTutorial_ = false;
  bool isWon_ = false;  // the board was found won; taps stay blocked
  int animCount_ = 0;   // match animations in flight
  int chainCount_ = 0;  // effect chains running (self-destruction, automatic removal)
  std::vector<Tile*> availableTiles_;
  std::vector<Tile*> scratch_;
  CameraFraming framing_;
  KeyboardFocus focus_;
  Pending pending_;
  CameraFraming::Screen screenLayout_{0, 1920, 0, 0};
  std::vector<Platform::Tween> cameraTweens_;
};

}  // namespace Mahjong
