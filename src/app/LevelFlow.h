#pragma once
// The game's scene and its flow until the home screen exists: the board camera, the game manager
// and controller with their effect pool, the gameplay screen, a pause overlay, the plain "won"
// overlay from which the next map (or the same one again) is played, and the overlay that says
// why a level cannot start and leads back to one that plays (or quits).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "gameplay/LevelStart.h"
#include "gameplay/ResultInfo.h"
#include "platform/Math.h"

namespace General {
class UserData;
}
namespace Platform {
class Button;
class Camera;
class Engine;
class GameObject;
class Text;
}  // namespace Platform

namespace Mahjong {

class AssetHolder;
class AudioManager;
class BaseUIMain;
class CheatingPopup;
class CrvPrefabPool;
class GameController;
class GameManager;
class GamePlayScreen;
class HelpPanelUI;
class LevelErrorPopup;
class PlayInfoPanelUI;
class SkinManager;
class TutorialManager;
class WinningPopup;

class LevelFlow {
 public:
  // Builds the scene into the engine's scene. userData must outlive the flow.
  LevelFlow(Platform::Engine& engine, General::UserData& userData);
  ~LevelFlow();
  LevelFlow(const LevelFlow&) = delete;
  LevelFlow& operator=(const LevelFlow&) = delete;

  // Opens the gameplay screen on the map. When the level cannot start: the reason (logged), and
  // the error overlay opens with it, leading back to the last level that started (or pack 1
  // map 1) or to quitting the engine.
  LevelStart PlayLevel(int packId, int mapId, bool isDaily = false);
  // The map after this one: the next of the pack, else the first of the next pack, else pack 1 map 1.
  static std::pair<int, int> NextMap(int packId, int mapId);
  // Seeds every level-start deal from now on (repeatable runs).
  void SetSeed(std::optional<uint64_t> seed);

  // Called with each win before the "won" overlay opens.
  std::function<void(const ResultInfo&)> onWon;

  // The app's routes: once set, a pause, a win and the way back from a level that cannot start
  // go to them instead of the plain pause and "won" overlays.
  struct Routes {
    std::function<void(const ResultInfo&)> onPause;
    std::function<void(const ResultInfo&)> onResult;
    std::function<void()> onHome;
  };
  void SetRoutes(Routes routes) { this->routes = std::move(routes); }
  // Where the app's own screens and popups go: a canvas under the popups (screens) and the popups' own.
  Platform::GameObject& ScreenCanvas() { return *screenCanvas; }
  Platform::GameObject& PopupCanvas() { return *popupCanvas; }
  GamePlayScreen* ScreenPtr() { return screen; }
  AudioManager& Audio() { return *audioManager; }

  GameManager& Manager() { return *gameManager; }
  // The effects' pools, made ready one a frame after the set-up.
  CrvPrefabPool& Effects() { return *fxPool; }
  GameController& Controller() { return *gameController; }
  TutorialManager& Tutorial() { return *tutorialManager; }
  GamePlayScreen& Screen() { return *screen; }
  WinningPopup& Won() { return *winningPopup; }
  LevelErrorPopup& StartFailure() { return *errorPopup; }
  BaseUIMain& Ui() { return *uiMain; }
  Platform::Camera& Camera() { return *camera; }
  // Developers only (lumora --cheats): a button on the level's header pauses the level and opens
  // the developers' panel, whose win ends the level with the stars chosen there; quit runs after
  // the panel wiped the saves.
  void EnableCheats(std::function<void()> quit);
  CheatingPopup* Cheats() { return cheats; }
  int PackId() const { return packId; }
  int MapId() const { return mapId; }
  bool Paused() const;

 private:
  void OnResult(const ResultInfo& result);
  void OnStartFailed(int pack, int map, const std::string& reason);
  void OnPause();
  void Resume();
  // The board's share of the screen from the game canvas as it is now; frames the board again.
  void FitToScreen(bool reframe);
  void ShowCheat();

  Platform::Engine& engine;
  General::UserData& userData;
  TutorialManager* tutorialManager = nullptr;
  Platform::Camera* camera = nullptr;
  GameController* gameController = nullptr;
  GameManager* gameManager = nullptr;
  SkinManager* skinManager = nullptr;
  CrvPrefabPool* fxPool = nullptr;
  AudioManager* audioManager = nullptr;
  AssetHolder* assetHolder = nullptr;
  BaseUIMain* uiMain = nullptr;
  GamePlayScreen* screen = nullptr;
  WinningPopup* winningPopup = nullptr;
  LevelErrorPopup* errorPopup = nullptr;
  Platform::GameObject* pauseOverlay = nullptr;
  Platform::GameObject* header = nullptr;
  PlayInfoPanelUI* infoPanel = nullptr;
  CheatingPopup* cheats = nullptr;
  Platform::GameObject* screenCanvas = nullptr;
  Platform::GameObject* popupCanvas = nullptr;
  std::optional<Routes> routes;
  Platform::Text* pauseTitle = nullptr;
  Platform::Text* pauseHint = nullptr;
  std::optional<std::pair<int, int>> lastStarted;
  int packId = 1;
  int mapId = 1;
  Platform::GameObject* gameCanvas = nullptr;
  Platform::GameObject* footerBar = nullptr;
  Platform::GameObject* sideColumn = nullptr;  // behind the bars on a wide screen
  HelpPanelUI* helpBar = nullptr;
  Platform::Vec2 fittedCanvas{};  // the game canvas's size at the last FitToScreen
  float fittedExtra = 1;          // and the part of the interface size it could not take
  std::uint32_t resizeListener = 0;
};

}  // namespace Mahjong
