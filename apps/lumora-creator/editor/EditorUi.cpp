#include "EditorUi.h"

#include <map>

namespace Mahjong::EditorUi {
namespace {
std::map<std::string, ImVec2>& Drawn() {
  static std::map<std::string, ImVec2> drawn;
  return drawn;
}
std::map<std::string, ImVec2>& Shown() {
  static std::map<std::string, ImVec2> shown;
  return shown;
}
}  // namespace

bool Button(const char* label, bool enabled) {
  if (!enabled) ImGui::BeginDisabled();
  const bool clicked = ImGui::Button(label);
  if (!enabled) ImGui::EndDisabled();
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  Drawn()[label] = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  return clicked && enabled;
}

std::optional<ImVec2> Where(const std::string& label) {
  auto found = Shown().find(label);
  if (found == Shown().end()) return std::nullopt;
  return found->second;
}

void NewFrame() {
  Shown() = std::move(Drawn());
  Drawn().clear();
}

}  // namespace Mahjong::EditorUi
