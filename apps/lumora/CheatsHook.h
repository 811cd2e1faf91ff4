#pragma once
// lumora --cheats: gives the game its developers' panel as soon as the game is built (the main
// manager builds it while the landing page runs, or at once with --level).

#include "platform/Component.h"

namespace Mahjong {
class MainManager;
}
namespace Platform {
class Engine;
}

namespace Lumora {

class CheatsHook : public Platform::Component {
 public:
  explicit CheatsHook(Mahjong::MainManager& manager) : manager(manager) {}

 protected:
  void Update() override;

 private:
  Mahjong::MainManager& manager;
  bool done = false;
};

// Adds the hook to the engine's scene when the options ask for the cheats.
void AddCheatsHook(Platform::Engine& engine, Mahjong::MainManager& manager, bool cheats);

}  // namespace Lumora
