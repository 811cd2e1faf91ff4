#pragma once
// Turns touches on the board into selections and matches, plays the match animation, carries out
// the effect chains a removal sets off, runs the helps that act on tiles, frames the camera, and
// decides when the level is won or has no move left. Reports to the game manager through events
// and never touches the clock itself.

#include <memory>
#include <vector>

#include "board/AffectedTilesInfo.h"
#include "gameplay/CameraFraming.h"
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
  // The per-frame tap step; the game manager calls it every frame while playing.
  void MUpdate();
  void Resume() { isOver = false; }
  // A selected tile that became blocked is let go; a free one is shown selected again.
  void CheckCurrentTile();
  void ClearCurrentTile() { currentTile = nullptr; }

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

  bool IsAnim() const { return isAnim; }
  bool IsBlock() const { return isBlock; }
  bool IsOver() const { return isOver; }
  Tile* CurrentTile() const { return currentTile; }
  CameraFraming& Framing() { return framing; }
  UserInput* Input() { return userInput.get(); }
  // The bars and safe area that the board must leave free (canvas units).
  void SetScreenLayout(const CameraFraming::Screen& screen) { screenLayout = screen; }

  Platform::Event<Platform::GameObject*, Platform::Vec3> OnMatchingTiles;
  Platform::Event<bool> OnGameOver;
  Platform::Event<> OnScreenTap;

  float posZ = -9;  // depth the tiles are brought to while they are matched

 private:
  void SetIsAnim(bool value);
  void SetIsBlock(bool value);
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

  CrvPrefabPool& fxPrefabPool;
  TutorialManager& tutorialManager;
  Platform::GameObject* block;
  Platform::Camera* cam = nullptr;
  std::unique_ptr<UserInput> userInput;
  std::unique_ptr<BotController> botController;
  TileController* tileController = nullptr;
  Tile* currentTile = nullptr;
  int layer = 0;
  bool isOver = false;
  bool isAnim = false;
  bool isBlock = false;
  bool isTutorial = false;
  bool isWon = false;  // the board was found won; taps stay blocked
  int animCount = 0;   // match animations in flight
  int chainCount = 0;  // effect chains running (self-destruction, automatic removal)
  std::vector<Tile*> availableTiles;
  std::vector<Tile*> scratch;
  CameraFraming framing;
  CameraFraming::Screen screenLayout{0, 1920, 0, 0};
  std::vector<Platform::Tween> cameraTweens;
};

}  // namespace Mahjong
