#pragma once
// Plays the level in the gameplay screen by synthetic taps, choosing each pair with the automatic
// player's hint, as a player would: one tap per tile, only while the board takes taps.

#include <functional>
#include <memory>

#include "platform/Math.h"

#include "platform/Component.h"

namespace Platform {
class Camera;
}

namespace Mahjong {

class BaseUIMain;
class BotController;
class GameManager;
class Tile;

class Autoplayer : public Platform::Component {
 public:
  Autoplayer(GameManager& gameManager, BaseUIMain& uiMain, Platform::Camera& camera);
  ~Autoplayer() override;

  int Taps() const { return taps; }
  // Called after each pair was tapped (both taps done), with the number of pairs so far.
  std::function<void(int)> onPair;
  bool enabled = true;

  // The screen point of a tile's picture centre.
  static Platform::Vec2 ScreenPoint(const Platform::Camera& camera, const Tile& tile);
  void Tap(const Tile& tile);

 protected:
  void Update() override;

 private:
  GameManager& gameManager;
  BaseUIMain& uiMain;
  Platform::Camera& camera;
  std::unique_ptr<BotController> bot;
  Tile* first = nullptr;
  Tile* second = nullptr;
  int wait = 0;
  int taps = 0;
  int pairs = 0;
};

}  // namespace Mahjong
