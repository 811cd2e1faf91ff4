#pragma once
// The overlay shown instead of an empty board when a level cannot start (a missing or damaged
// map file, no line in the star table): which level, why, and the keys (or buttons) to go back
// to a level that plays or to quit.

#include <functional>
#include <memory>
#include <string>

#include "app/BasePopup.h"

namespace Platform {
class Button;
class GameObject;
class Text;
}  // namespace Platform

namespace Mahjong {

class LevelErrorPopupParam : public BasePopupParam {
 public:
  // onBack may be empty (nowhere to go back to): the back button is then hidden and the back
  // key quits.
  LevelErrorPopupParam(std::function<void()> onBack, std::function<void()> onQuit, int packId, int mapId,
                       std::string reason)
      : BasePopupParam(onBack ? onBack : onQuit),
        onBack(std::move(onBack)),
        onQuit(std::move(onQuit)),
        packId(packId),
        mapId(mapId),
        reason(std::move(reason)) {}

  const std::function<void()> onBack;
  const std::function<void()> onQuit;
  const int packId;
  const int mapId;
  const std::string reason;
};

class LevelErrorPopup : public BasePopup {
 public:
  // Key of the title; until the text table has it, the English text stands in.
  static constexpr const char* TitleKey = "level_error_title";

  // Builds the overlay under the popup's object (a child of a canvas).
  static LevelErrorPopup& Build(Platform::GameObject& canvas);

  void Show(std::shared_ptr<const BasePopupParam> param) override;
  const std::string& TitleShown() const;
  const std::string& LevelShown() const;
  const std::string& ReasonShown() const;
  bool CanGoBack() const;

 protected:
  void Init() override;
  void Update() override;

 private:
  void Choose(const std::function<void()>* action);
  Platform::Routine DelayedChoice(std::function<void()> action);

  Platform::Text* title = nullptr;
  Platform::Text* level = nullptr;
  Platform::Text* reason = nullptr;
  Platform::Button* backBtn = nullptr;
  Platform::Button* quitBtn = nullptr;
  std::shared_ptr<const LevelErrorPopupParam> current;
};

}  // namespace Mahjong
