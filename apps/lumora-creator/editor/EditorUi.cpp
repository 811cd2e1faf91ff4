/*
 * Wraps ImGui buttons so that the centre of each one drawn is kept under its label in one static
 * map. NewFrame empties the map, so Where answers for the latest frame; a label drawn twice keeps
 * its last place.
 */
#include "EditorUi.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace Mahjong::EditorUi {
namespace {
// The buttons of the frame being drawn; between frames, those of the last one.
std::map<std::string, ImVec2>& Drawn() {
  static std::map<std::string, ImVec2> drawn;
  return drawn;
}
}  // namespace

bool Button(const char* label, bool enabled) {
  if (!enabled) ImGui::BeginDisabled();
  const bool clicked = ImGui::Button(label);
  if (!enabled) ImGui::EndDisabled();
  Record(label);
  return clicked && enabled;
}

void Record(const std::string& label) {
  // ImGui reports the item submitted last, so this has to follow the item directly.
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  Drawn()[label] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

std::optional<ImVec2> Where(const std::string& label) {
  auto found = Drawn().find(label);
  if (found == Drawn().end()) return std::nullopt;
  return found->second;
}

void CopyText(char* field, size_t size, const std::string& text) {
  if (size == 0) return;
  // One byte is kept for the NUL: "abcdef" in a field of 4 becomes "abc".
  const size_t n = std::min(size - 1, text.size());
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

void NewFrame() { Drawn().clear(); }

}  // namespace Mahjong::EditorUi
