#pragma once
// Applies the profile's interface settings every frame: the UI scale enlarges every canvas by
// its percentage as far as the window has room for the screens' layout (a canvas made later is
// caught in its first frame), and reduced motion stops the tiles' shakes and shortens their fades.

#include "platform/Component.h"

namespace General {
class UserData;
}

namespace Mahjong {

class InterfaceSettings : public Platform::Component {
 public:
  explicit InterfaceSettings(const General::UserData& userData) : userData(userData) {}

 protected:
  void LateUpdate() override;

 private:
  const General::UserData& userData;
};

}  // namespace Mahjong
