/*
 * Declares the page and the param it is opened with. The param brings the callbacks that differ
 * per opening, while the profile and the hooks are given once to Build, which must run before the
 * other methods because they use the pointers it fills.
 */
#pragma once
// The settings page of the home screen: the settings block, a rate button and the way back.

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

class SettingScreenParam : public BaseScreenParam {
 public:
  SettingScreenParam(std::function<void()> onExit, std::function<int(int)> updateSkin)
      : BaseScreenParam(std::move(onExit)), updateSkin(std::move(updateSkin)) {}
  // Const because the param is shared as read-only; Show copies it into the screen's own member.
  const std::function<int(int)> updateSkin;
};

class SettingScreen : public BaseScreen {
 public:
  static SettingScreen& Build(Platform::GameObject& canvas, General::UserData& userData, SettingElementUI::Hooks hooks);
  void Show(std::shared_ptr<const BaseScreenParam> param) override;
  void Hide() override;
  void Localize();
  SettingElementUI& Block() { return *settingUI; }

 protected:
  void Init() override;
  void LateUpdate() override;

 private:
  void RateUs();

  General::UserData* userData = nullptr;
  // The screen's own copy, used for saving after a rate press.
  SettingElementUI::Hooks hooks;
  FitToCanvas* pageFit = nullptr;
  SettingElementUI* settingUI = nullptr;
  Platform::Text* title = nullptr;
  Platform::Button* backBtn = nullptr;
  Platform::Button* rateUsBtn = nullptr;
  std::function<int(int)> updateSkin;
};

}  // namespace Mahjong
