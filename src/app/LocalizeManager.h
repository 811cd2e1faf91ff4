#pragma once
// Fills the fixed texts of a scene from the text table. A fixed text names its key in its
// object's name: two words and the key, separated by single spaces ("Text title settings_title").
// Names with fewer than three pieces are left alone.

#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Tracked.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Mahjong {

class LocalizeManager : public Platform::Component {
 public:
  // The key a text object's name names, or empty.
  static std::string_view KeyOf(std::string_view objectName);

  // Adds every text under root whose object name carries a key, and fills it now.
  void Collect(Platform::GameObject& root);
  // Fills every collected text again (after the language changed).
  void Refresh();
  int Count() const { return static_cast<int>(staticTexts.size()); }

 private:
  std::vector<Platform::Weak<Platform::Text>> staticTexts;
};

}  // namespace Mahjong
