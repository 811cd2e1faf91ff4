#pragma once
// The first page: the title and a loading bar that grows while the game's objects are built;
// it hides itself when the bar is full, whether or not the home screen is ready.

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

  // Runs once, 0.4 s after the start, while the bar grows: builds the game.
  std::function<void()> onLoad;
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
};

}  // namespace Mahjong
