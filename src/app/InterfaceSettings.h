#pragma once
// Applies the profile's interface settings every frame: the UI scale enlarges every canvas by
// its percentage (a canvas made later is caught in its first frame) and reduced motion stops the
// tiles' shakes and shortens their fades.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tracked.h"

namespace General {
class UserData;
}
namespace Platform {
class Canvas;
}

namespace Mahjong {

class InterfaceSettings : public Platform::Component {
 public:
  explicit InterfaceSettings(const General::UserData& userData) : userData(userData) {}

 protected:
  void LateUpdate() override;

 private:
  struct Known {
    Platform::Weak<Platform::Canvas> canvas;
    Platform::Vec2 reference;  // at scale 1, as the canvas was made or last laid out by others
    Platform::Vec2 applied;    // what this set last
  };
  const General::UserData& userData;
  std::vector<Known> known;
};

}  // namespace Mahjong
