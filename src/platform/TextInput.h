#pragma once
// A one-line text field: a click focuses it, typed text is appended (up to the character limit),
// Backspace removes the last character, Return or a click elsewhere ends the edit.

#include <string>

#include "platform/Event.h"
#include "platform/Selectable.h"

namespace Platform {

class Text;

class TextInput : public Selectable {
 public:
  // display shows the text (and the caret while focused); placeholder shows while it is empty.
  TextInput(Text* display = nullptr, Text* placeholder = nullptr, int characterLimit = 0)
      : display_(display), placeholder_(placeholder), limit_(characterLimit) {}

  const std::string& GetText() const { return text_; }
  // Sets the text without raising onValueChanged.
  void SetText(std::string text);
  bool IsFocused() const { return focused_; }
  void SetDisplay(Text* display, Text* placeholder) { display_ = display, placeholder_ = placeholder, Refresh(); }

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  // Called by the UI system.
  void Click() override;
  void Focus(bool on);
  void Type(const std::string& utf8);
  void Backspace();

 protected:
  void OnDisable() override;

 private:
  void Refresh();
  Text* display_;
  Text* placeholder_;
  int limit_;  // characters; 0 means no limit
  std::string text_;
  bool focused_ = false;
};

}  // namespace Platform
