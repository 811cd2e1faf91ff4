#pragma once
// Small builders of the UI pieces the screens are made of: rectangles, texts, buttons.

#include <span>
#include <string>

#include "platform/Math.h"
#include "platform/Text.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace Platform

namespace Mahjong::UiKit {

// A UI object anchored at `anchor` of its parent, its pivot there too, offset by pos.
Platform::GameObject& Rect(Platform::GameObject& parent, const std::string& name, Platform::Vec2 anchor,
                           Platform::Vec2 pos, Platform::Vec2 size);
// A UI object filling its parent.
Platform::GameObject& Fill(Platform::GameObject& parent, const std::string& name);
Platform::Image& Panel(Platform::GameObject& object, Platform::Color color);
Platform::Text& Label(Platform::GameObject& parent, const std::string& name, const std::string& text, float size,
                      Platform::Color color = Platform::Color::White(),
                      Platform::TextAlign align = Platform::TextAlign::Center);
// A coloured button with a centred label.
Platform::Button& TextButton(Platform::GameObject& parent, const std::string& name, Platform::Vec2 anchor,
                             Platform::Vec2 pos, Platform::Vec2 size, const std::string& text, float textSize,
                             Platform::Color color);
Platform::RectTransform& RectOf(Platform::GameObject& object);
// Sets a label's text at `size`, shrunk so that its one line fits `maxWidth` canvas units: the
// texts of other languages run longer than the English ones the boxes were laid out for.
void SetFitted(Platform::Text& label, const std::string& text, float size, float maxWidth);
// As SetFitted for a label whose box has the room for more than one line: a text much too long for
// one line at `size` wraps between its words onto two lines within maxWidth and maxHeight, shrunk
// only as far as the larger of its one-line and two-line fits needs. The label wraps at its box's
// width, which must be maxWidth.
void SetFittedLines(Platform::Text& label, const std::string& text, float size, float maxWidth, float maxHeight);

// A row of buttons with a label each, centred on x 0 at height y of their parent.
struct RowButton {
  Platform::Button* button;
  float leastWidth;  // never narrower than this while the row has the room
};
struct ButtonRow {
  float width;  // the whole row's room, gaps included
  float gap, margin, labelSize, y;
};
// The active buttons share the row and their labels one size: each button as wide as its label
// (plus margin) needs, all shrunk together when the row has not the room.
void PlaceButtonRow(std::span<const RowButton> buttons, const ButtonRow& row);

}  // namespace Mahjong::UiKit
