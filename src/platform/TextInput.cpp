/*
 * Keeps the edited string and mirrors it into a display text and a placeholder. Typing and
 * deleting work only while focused; each change is stored, then shown by Refresh, then announced,
 * so handlers see the field up to date.
 */
#include "platform/TextInput.h"

#include <SDL_keyboard.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Text.h"

namespace Platform {
namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9 and counts as
// one.
int CountCodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

void TextInput::SetText(std::string text) {
  text_ = std::move(text);
  Refresh();
}

void TextInput::Click() {
  if (IsInteractable()) Focus(true);
}

void TextInput::Focus(bool on) {
  // Without this, losing focus twice would raise onEndEdit twice.
  if (on == focused_) return;
  focused_ = on;
  if (engine().graphics().Mode() == Backend::Window) {
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  Refresh();
  if (!on) onEndEdit.Raise(text_);
}

void TextInput::Type(const std::string& utf8) {
  if (!focused_ || utf8.empty()) return;
  std::string next = text_;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = 1;
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (c < 0x20 || c == 0x7F) {  // control characters never enter the text
      ++i;
      continue;
    }
    // Checked for each character against the copy, so a long paste is cut at the limit and still
    // raises one event.
    if (limit_ > 0 && CountCodePoints(next) >= limit_) break;
    next.append(utf8, i, len);
    i += len;
  }
  if (next == text_) return;
  text_ = std::move(next);
  Refresh();
  onValueChanged.Raise(text_);
}

void TextInput::Backspace() {
  if (!focused_ || text_.empty()) return;
  // Steps back to the character's lead byte: in "aé" (61 C3 A9) i goes from 2 to 1, leaving "a".
  std::size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.erase(i);
  Refresh();
  onValueChanged.Raise(text_);
}

void TextInput::OnDisable() {
  Selectable::OnDisable();
  // Ends the edit as a click elsewhere would, onEndEdit included.
  if (focused_) Focus(false);
}

void TextInput::Refresh() {
  // The caret exists only in the display, never in text_.
  if (display_) display_->SetText(focused_ ? text_ + "|" : text_);
  if (placeholder_) placeholder_->gameObject().SetActive(text_.empty() && !focused_);
}

}  // namespace Platform
