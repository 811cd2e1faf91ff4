#pragma once
// Small ImGui helpers of the designer's window. Buttons go through Button() so a scripted
// session can find where each one was drawn and click it like a designer.

#include <imgui.h>

#include <optional>
#include <string>

namespace Mahjong::EditorUi {

// A button that is greyed out and ignores clicks when not enabled. Returns whether it was clicked.
bool Button(const char* label, bool enabled = true);
// Records where the item drawn last (a list entry) is, under that label, as Button does.
void Record(const std::string& label);
// The centre (window pixels) of the button drawn last with this label (the part before "##"
// included) in the last frame drawn; none when it was not drawn. Call between frames.
std::optional<ImVec2> Where(const std::string& label);
// Copies text into a fixed field, cut to fit, always ending in a NUL.
void CopyText(char* field, size_t size, const std::string& text);
// Starts a frame's record (the window calls it before the panels).
void NewFrame();

}  // namespace Mahjong::EditorUi
