#pragma once
// The page over a paused level: resume, replay (not in a daily challenge), home, and the
// settings block. Every way of leaving it passes through Hide.

#include <functional>
#include <memory>

#include "app/BaseScreen.h"
#include "app/SettingElementUI.h"

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

namespace Mahjong {

class FitToCanvas;

class PauseScreenParam : public BaseScreenParam {
 public:
  PauseScreenParam(std::function<void()> onResume, bool isDaily, std::function<void()> onReplay,
                   std::function<void()> onHome, std::function<int(int)> updateSkin)
      : BaseScreenParam(std::move(onResume)),
        isDaily(isDaily),
        onReplay(std::move(onReplay)),
        onHome(std::move(onHome)),
        updateSkin(std::move(updateSkin)) {}
  const bool isDaily;
  const std::function<void()> onReplay;
  const std::function<void()> onHome;
  const std::function<int(int)> updateSkin;
};

class PauseScreen : public BaseScreen {
 public:
  static PauseScreen& Build(Platform::GameObject& canvas, General::UserData& userData, SettingElementUI::Hooks hooks);
  void Show(std::shared_ptr<const BaseScreenParam> param) override;
  void Hide() override;
  void Localize();

 protected:
  void Init() override;
  void LateUpdate() override;

 private:
  // The row of buttons, their labels in one size.
  void PlaceButtons();
  FitToCanvas* pageFit = nullptr;
  SettingElementUI* settingUI = nullptr;
  Platform::Text* title = nullptr;
  Platform::Button* resumeBtn = nullptr;
  Platform::Button* replayBtn = nullptr;
  Platform::Button* homeBtn = nullptr;
  std::shared_ptr<const PauseScreenParam> current;
};

}  // namespace Mahjong
