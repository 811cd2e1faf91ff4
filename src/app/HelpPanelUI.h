#pragma once
// The help bar at the bottom of the gameplay screen: show the free tiles, hint, undo and shuffle,
// each with its price in the current language, on a bar that slides out of sight when the banner takes its place.

#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace Platform {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Platform

namespace Mahjong {

class HelpPanelUI : public Platform::Component {
 public:
  // Builds the bar inside footer and connects each button to its event.
  static HelpPanelUI& Build(Platform::GameObject& footer);

  // The button and price texts in the current language; the four names share one size, the
  // largest at which each fits its button on at most two lines.
  void Localize();
  // The free-tile button's lamp: lit while the free tiles are shown.
  void ShowFreeTilesOn(bool on);
  bool FreeTilesOnShown() const { return freeTilesOn; }
  // The font size of name `index`, and the box it must fit in (canvas units).
  float NameSizeShown(int index) const;
  Platform::Vec2 NameDrawnSize(int index) const;
  Platform::Vec2 NameBox() const;
  // The four buttons in a row (the bar under the board) or in two rows of two (the column
  // beside the board on a wide screen); Size() is the room the arrangement takes, canvas units.
  void SetGrid(bool twoRows);
  static Platform::Vec2 Size(bool twoRows);
  void Show(bool anim);
  void Hide();
  bool IsActive() const { return isActive; }
  // The texts of button `index` (free tiles, hint, undo, shuffle).
  const std::string& NameShown(int index) const;
  const std::string& PriceShown(int index) const;

  Platform::Event<> OnFreeTileDisplay, OnHint, OnUndo, OnShuffle;
  Platform::Button* helpLightBtn = nullptr;
  Platform::Button* helpHintBtn = nullptr;
  Platform::Button* helpUndoBtn = nullptr;
  Platform::Button* helpShuffleBtn = nullptr;
  float hidePosY = -320;
  float animTime = 0.1f;

 private:
  struct Label {
    const char* key = "";
    int cost = 0;
    Platform::Text* name = nullptr;
    Platform::Text* price = nullptr;
  };
  Label labels[4];
  Platform::Button* buttons[4] = {};
  Platform::RectTransform* panel = nullptr;
  Platform::Text* lamp = nullptr;
  Platform::Tween move;
  bool isActive = true;
  bool freeTilesOn = false;
};

}  // namespace Mahjong
