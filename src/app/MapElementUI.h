#pragma once
// One map cell of the home screen's map page: the map's number set in the digit pictures, its
// icon and its three stars on the unlocked face, a padlock on the locked one. The number is also
// kept as text (not drawn while the digits are there) for the scripted `ui` and for a build
// whose digit art is missing, which then draws the text instead.

#include <array>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Platform

namespace Mahjong {

// The padlock of a locked cell (a map or a pack), centred at pos, 60 x 84 canvas units at scale 1.
void Padlock(Platform::GameObject& parent, Platform::Vec2 pos, float scale);

class MapElementUI : public Platform::Component {
 public:
  static constexpr int MaxDigits = 3;

  // The cell "map", size x size canvas units, centred in parent.
  static MapElementUI& Build(Platform::GameObject& parent, float size);

  // Shows map mapId of pack packId: its icon and digits from the live AssetHolder, star (0 to 3)
  // stars, or the locked face; a press runs action.
  void Set(int packId, int mapId, int star, bool unlocked, std::function<void()> action);
  bool DigitsShown() const;

  Platform::Text* nameTxt = nullptr;
  Platform::GameObject* lockedPanel = nullptr;
  Platform::GameObject* unlockedPanel = nullptr;
  std::array<Platform::Text*, 3> stars{};
  std::array<Platform::Image*, MaxDigits> numbers{};
  Platform::Image* mapIcon = nullptr;
  Platform::Button* onClick = nullptr;
  int packId = 0, mapId = 0;

 private:
  void SetNumber(int value);
  Platform::Image* background = nullptr;
};

}  // namespace Mahjong
