#pragma once
// Small ImGui helpers of the designer's window. Buttons go through Button() so a scripted
// session can find where each one was drawn and click it like a designer.

#include <imgui.h>

#include <optional>
#include <string>

namespace Mahjong::EditorUi {

// A button that is greyed out and ignores clicks when not enabled. Returns whether it was clicked.
bool Button(const char* label, bool enabled = true);
// The centre (window pixels) of the button drawn last with this label (the part before "##"
// included), as of the frame before; none when it was not drawn.
std::optional<ImVec2> Where(const std::string& label);
// Starts a frame's record (the window calls it before the panels).
void NewFrame();

}  // namespace Mahjong::EditorUi
