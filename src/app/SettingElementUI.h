#pragma once
// The settings block of the settings and pause screens: music and sound switches, the tile set
// and the music track with their arrows (and samples of the tile set), and the language. Every
// change is kept in the profile and saved at once; the language is kept by the flow. The block fills
// its parent's rect (the room the page leaves it): where a larger interface size cannot grow the
// page, the rows grow and scroll within that room, flat where the window has the width for them
// (in two columns where that shows them larger), else with their labels stacked above their controls.

#include <array>
#include <functional>
#include <string>

#include "platform/Component.h"

namespace General {
class UserData;
}
namespace Platform {
class Button;
class GameObject;
class Image;
class ScrollList;
class Text;
}  // namespace Platform

namespace Mahjong {

class ToggleController;

struct SettingInfo {
  bool sound = false;
  int theme = 0;
  std::string bgm;
  void Refresh(bool s, int t, std::string b) { sound = s, theme = t, bgm = std::move(b); }
  bool IsDiff(bool s, int t, const std::string& b) const { return s != sound || t != theme || b != bgm; }
};

class SettingElementUI : public Platform::Component {
 public:
  struct Hooks {
    std::function<void()> save;          // saves the profile (a failed save is logged there)
    std::function<void()> nextLanguage;  // steps the language and refreshes every text
    std::function<void(const std::string&)> playTrack;
    std::function<void()> updateMusic;
  };
  static SettingElementUI& Build(Platform::GameObject& parent, General::UserData& userData, Hooks hooks);

  // changeSkin(step) gives the new skin.
  void Init(std::function<int(int)> changeSkin);
  void Show();
  void Hide();
  void UpdateImages(int skin);
  void UpdateBgm(int step);
  // Steps the UI scale by UiScaleStep percent within its range; saves.
  void UpdateUiScale(int step);
  static constexpr int UiScaleStep = 25;
  void Localize();
  // The height the page leaves the rows (the parent's built height at first); the rows are arranged
  // anew when it changes.
  void SetRoom(float height) { room = height; }

  // The title shown for a track name: the text after the first "_", "None" without one.
  static std::string TrackTitle(const std::string& bgmName);
  const std::string& TileSetShown() const;
  const std::string& TrackShown() const;
  const std::string& LanguageShown() const;
  const std::string& UiScaleShown() const;
  bool SettingsChanged() const;

 protected:
  void LateUpdate() override;

 private:
  // Flat rows in one column, the same in two, or each label above its controls.
  enum class Layout { Flat, TwoColumns, Stacked };
  // Lays the rows out so, shown `scale` times larger.
  void Arrange(float scale, Layout layout);
  // The labels in the current language, on one line or two as their boxes have the room.
  void FitLabels();
  void ToggleMusic(bool on);
  void ToggleSound(bool on);
  void ToggleReduceMotion(bool on);
  // The samples of the tile set the game has loaded (the one chosen, once the game applied it).
  void ShowSamples();

  General::UserData* userData = nullptr;
  Hooks hooks;
  std::function<int(int)> changeSkin;
  ToggleController* musicToggle = nullptr;
  ToggleController* soundToggle = nullptr;
  ToggleController* motionToggle = nullptr;
  Platform::Text* tileSetTxt = nullptr;
  Platform::Text* bgmTxt = nullptr;
  Platform::Text* languageTxt = nullptr;
  Platform::Text* uiScaleTxt = nullptr;
  std::array<Platform::Text*, 7> labels{};
  std::array<Platform::GameObject*, 7> rows{};
  Platform::GameObject* samples = nullptr;
  Platform::ScrollList* list = nullptr;
  float room = 0;  // the height the page leaves the rows
  float arranged = 0, arrangedRoom = 0;
  Layout arrangedLayout = Layout::Flat;
  std::array<Platform::Image*, 4> tileSetImg{};  // the faces, on their bodies
  std::array<Platform::Image*, 4> tileBodyImg{};
  Platform::Image* bgSampleImg = nullptr;
  int samplesSet = -1;  // the tile set the samples show
  Platform::Button* nextTileSetBtn = nullptr;
  Platform::Button* prevTileSetBtn = nullptr;
  Platform::Button* nextBgmBtn = nullptr;
  Platform::Button* prevBgmBtn = nullptr;
  Platform::Button* languageBtn = nullptr;
  Platform::Button* nextUiScaleBtn = nullptr;
  Platform::Button* prevUiScaleBtn = nullptr;
  SettingInfo initialInfo;
  int currentBgmIdx = -1;
  bool isInit = false;
};

}  // namespace Mahjong
