#pragma once
// Sets up and runs one level: loads the map, deals it on a worker thread while frames keep
// running, lays the board with the falling-in animation, runs the clock, sells the helps for
// seconds of the clock, runs the shuffle flow and passes the controller's reports on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/MapData.h"
#include "board/PoolController.h"
#include "gameplay/LevelStart.h"
#include "gameplay/PlayInfo.h"
#include "gameplay/ShuffleManager.h"
#include "gameplay/StarInfo.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

namespace General {
class UserData;
}
namespace Platform {
class GameObject;
class Transform;
}  // namespace Platform

namespace Mahjong {

class BoardController;
class GameController;
class LevelStartDeal;
class ShuffleDeal;
class PoolController;
class SkinManager;
class TileController;
class TutorialManager;

class GameManager : public Platform::Component {
 public:
  // block: overlay shown while the level is set up or paused; worldCanvas receives the floating
  // texts of added seconds. Both may be null.
  GameManager(GameController& gameController, TutorialManager& tutorialManager, SkinManager& skinManager,
              General::UserData& userData, Platform::GameObject* block, Platform::Transform* worldCanvas);
  ~GameManager() override;

  // Once: the board, its pool (making the tiles' views with viewFactory) and the shuffle
  // animation; wires the controller.
  void Init(TileViewFactory viewFactory);
  // Starts a level. Without a loadable map the error is logged and returned.
  LevelStart Setup(PlayInfo& playInfo, const StarInfo& starInfo, int packId, int mapId, bool isDaily);
  void Play();
  void Pause();
  void Clear();
  // Ends the level in play or still being set up: the set-up stops, the board is emptied, the
  // clock stands and the board takes no touch.
  void Stop();
  // Changes the tile set. While a deal's thread owns the board the tiles are refreshed only once
  // it has finished (the tiles are off screen meanwhile).
  void UpdateSkin(int id);

  // The helps, each charged its price unless it is one the tutorial makes the player press.
  void DisplayFreeTile(bool charged = true);
  void ActivateHintHelp(bool charged = true);
  void ActivateUndoHelp(bool charged = true);
  void ActivateShuffleHelp(bool charged = true);
  void ShowAddedPoint(Platform::GameObject* object, const std::string& text, Platform::Vec3 position, float animTime);

  bool IsInteractive() const;
  bool IsPlaying() const { return isPlaying; }
  // True while a no-move report comes from the first tutorial's step, which has said why.
  bool NoMoveExplained() const { return noMoveExplained; }
  // The level's deal has been laid and the falling-in animation has ended.
  bool IsReady() const { return ready; }
  // A deal is running on its thread: the level start's or an in-game shuffle's. Waits that count
  // frames stop counting meanwhile, since the thread takes its time whatever the frames do.
  bool Dealing() const { return deal != nullptr || shuffleDeal != nullptr; }
  TileController& Tiles() { return *tileController; }
  GameController& Controller() { return gameController; }
  const MapData& Map() const { return mapData; }
  // Seeds the random source of the next level-start deal (repeatable runs); none: unseeded.
  void SetDealSeed(std::optional<uint64_t> seed) { dealSeed = seed; }

  Platform::Event<bool> OnGameOver;
  Platform::Event<> OnScreenTap;

 protected:
  void Update() override;

 private:
  Platform::Routine SetupPlay(bool isTutorial1, bool isTutorial2, bool isTutorialDaily);
  Platform::Routine BoardShuffle();
  void GameOver(bool win);
  void OnMatch(Platform::GameObject* text, Platform::Vec3 position);
  // The tiles left and the Collect goal, as the board holds them now.
  void Recount();
  void Charge(float price);
  // A tile set asked for while a deal ran, applied now that the board is the main thread's again.
  void ApplyPendingSkin();

  GameController& gameController;
  TutorialManager& tutorialManager;
  SkinManager& skinManager;
  General::UserData& userData;
  Platform::GameObject* block;
  Platform::Transform* worldCanvas;
  std::unique_ptr<ShuffleManager> shuffleManager;
  std::unique_ptr<PoolController> poolController;
  std::unique_ptr<BoardController> boardController;
  std::unique_ptr<TileController> tileController;
  std::unique_ptr<LevelStartDeal> deal;
  std::unique_ptr<ShuffleDeal> shuffleDeal;  // the in-game shuffle dealing on its thread
  PlayInfo sparePlayInfo;
  PlayInfo* playInfo = &sparePlayInfo;
  StarInfo starInfo;
  MapData mapData;
  std::vector<ObjectiveType> goalKinds;  // the Collect goal's animals, in map order
  int layer = 0;
  bool isPlaying = false;
  bool isTutorial1 = false;
  bool noMoveExplained = false;
  bool isDailyLevel = false;
  bool ready = false;
  std::optional<uint64_t> dealSeed;
  std::optional<int> pendingSkin;
  Platform::RoutineHandle setupRoutine;
};

}  // namespace Mahjong
