#pragma once
// Follows the tutorial as a new player would, by synthetic taps: on the invisible button over a
// highlighted button, on the highlighted tiles in turn, and anywhere on a note once it may be
// closed. Beside the Autoplayer, which plays only while no tutorial holds the screen.

#include "platform/Component.h"
#include "platform/Math.h"

namespace Mahjong {

class TutorialManager;

class TutorialFollower : public Platform::Component {
 public:
  explicit TutorialFollower(TutorialManager& tutorial) : tutorial(tutorial) {}

  int Taps() const { return taps; }
  // The screen point of the next tap, if the tutorial shows something to tap.
  bool NextTap(Platform::Vec2& point) const;

 protected:
  void Update() override;

 private:
  TutorialManager& tutorial;
  int lastStep = -1;
  int tapsOnHoles = 0;  // since the step began
  int wait = 0;
  int taps = 0;
};

}  // namespace Mahjong
