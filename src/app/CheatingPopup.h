#pragma once
// The developers' panel, built only when the game runs with --cheats: ends the level in play with
// a chosen star count, sets the furthest pack and map and the total stars, refills the daily
// plays, wipes every save, and shows the camera's size. Its texts are for developers, in English.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/BasePopup.h"

namespace General {
class UserData;
}
namespace Platform {
class GameObject;
class Text;
class TextInput;
class Toggle;
}  // namespace Platform

namespace Mahjong {

class CheatingPopupParam : public BasePopupParam {
 public:
  // onExit: the panel closed without a win.
  CheatingPopupParam(std::function<void(int star)> onGameOver, std::function<void()> onExit)
      : BasePopupParam(std::move(onExit)), onGameOver(std::move(onGameOver)) {}
  const std::function<void(int star)> onGameOver;
};

class CheatingPopup : public BasePopup {
 public:
  struct Hooks {
    std::function<float()> camSize;  // the main camera's orthographic size
    std::function<void()> quit;      // after a wipe
  };
  static CheatingPopup& Build(Platform::GameObject& canvas, General::UserData& userData, Hooks hooks);

  // Fills the pack, map and total star inputs from the profile; takes the param's onGameOver.
  void Show(std::shared_ptr<const BasePopupParam> param) override;

  // The buttons. Win: the star input (0 when not a number) clamped to 0..3, then the level ends
  // with it. Save: pack, map and total stars into the profile, all or nothing: false (said on
  // the panel) when one is not a whole number in its range or the file cannot be written.
  void Win();
  bool Save();
  // The daily plays back to MaxDailyCount, as on a new day.
  bool ResetDaily();
  // Every save of the game gone (the settings store, the files of "dat", the profile), then quit.
  void DeleteAll();

  // A whole number lo..hi written in plain digits, else none.
  static std::optional<int> ParseInRange(const std::string& text, int lo, int hi);

  Platform::TextInput* winStarInput = nullptr;
  Platform::TextInput* packInput = nullptr;
  Platform::TextInput* mapInput = nullptr;
  Platform::TextInput* totalStarInput = nullptr;
  Platform::Toggle* camSizeToggle = nullptr;
  const std::string& StatusShown() const;
  const std::string& CamSizeShown() const;

 protected:
  void Update() override;

 private:
  void Say(const std::string& text);
  bool SaveProfile();

  General::UserData* userData = nullptr;
  Hooks hooks;
  std::function<void(int)> OnWin;
  bool hasCamSize = false;
  Platform::Text* status = nullptr;
  Platform::GameObject* camBox = nullptr;
  Platform::Text* camText = nullptr;
};

}  // namespace Mahjong
