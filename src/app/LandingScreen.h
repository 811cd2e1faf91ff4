#pragma once
// The first page: the title and a loading bar that grows while the game's objects are built.
// The bar grows over showTime but never past the building's progress; the page hides itself when
// the bar is full and the game says it is ready for the player.

#include <functional>

#include "platform/Component.h"

namespace Platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace Platform

namespace Mahjong {

class LandingScreen : public Platform::Component {
 public:
  // Builds the page on its own canvas above everything else.
  static LandingScreen& Build(Platform::Scene& scene);

  // The share of the game built, 0 to 1.
  void SetProgress(float progress) { this->progress = progress; }
  // Asked once the bar is full: true when the page may go (unset: at once).
  std::function<bool()> readyToLeave;
  float barWidth = 700;
  float showTime = 1.5f;
  bool Showing() const;
  Platform::GameObject& Page() { return *page; }

 protected:
  void Start() override;

 private:
  Platform::Routine Run();

  Platform::GameObject* page = nullptr;
  Platform::RectTransform* loadingBar = nullptr;
  Platform::Text* loadingTxt = nullptr;
  float progress = 0;
};

}  // namespace Mahjong
