#pragma once
// Stand-in for the tutorials until they are built: never active, allows every tap, shows
// nothing. The game manager and the controller already call it where the tutorials will act.

#include <array>
#include <functional>

namespace Mahjong {

class Tile;

class TutorialManager {
 public:
  using Action = std::function<void()>;

  bool IsActive() const { return false; }
  bool CheckTile(const Tile&) const { return true; }
  void ShowGameTutorial1() {}
  void ShowGameTutorial2(const std::array<Action, 4>&) {}
  void ShowChallegeTutorial1() {}
  void ShowTutorial2NextStep() {}
  // False: the tutorial does not take the no-move step, so the caller reports it at once.
  bool ShowTutorial1Step3(const Action&) { return false; }
  void Clear() {}
};

}  // namespace Mahjong
