/*
 * Lists one folder at a time in a modal ImGui popup and hands the path picked to a callback. Open
 * stores the request and fills the list through Enter; Draw, called each frame, opens the popup on
 * its first pass and then turns clicks into another Enter or into Finish. Enter reloads the
 * listing, the shown folder and the path field together, and only after the folder could be read,
 * so the three stay in step.
 */
#include "FilePicker.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "EditorUi.h"

namespace Mahjong {

namespace fs = std::filesystem;

std::vector<fs::directory_entry> FilePicker::List(const fs::path& dir, const std::string& extension, bool foldersOnly) {
  std::vector<fs::directory_entry> folders, files;
  for (const auto& entry : fs::directory_iterator(dir, fs::directory_options::skip_permission_denied)) {
    // The error_code overloads make an entry whose type cannot be read count as neither folder nor
    // file; it is left out instead of ending the whole listing.
    std::error_code ec;
    if (entry.is_directory(ec)) {
      folders.push_back(entry);
    } else if (!foldersOnly && entry.is_regular_file(ec)) {
      // extension() includes the dot, so a filter of "csv" is compared as ".csv"; the match is
      // exact, and "A.CSV" is left out.
      if (extension.empty() || entry.path().extension() == "." + extension) files.push_back(entry);
    }
  }
  auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename() < b.path().filename();
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

void FilePicker::Open(std::string title, std::string extension, bool folder, const fs::path& start, Chosen onChosen) {
  title_ = std::move(title);
  extension_ = std::move(extension);
  pickFolder_ = folder;
  onChosen_ = std::move(onChosen);
  open_ = true;
  // Draw has to call OpenPopup once for this request, inside an ImGui frame; Open itself may run
  // outside one.
  popupOpened_ = false;
  std::error_code ec;
  if (!start.empty() && fs::is_directory(start, ec))
    Enter(start);
  else if (!folder_.empty() && fs::is_directory(folder_, ec))
    Enter(folder_);
  else
    Enter(fs::current_path(ec));
}

void FilePicker::Enter(const fs::path& dir) {
  try {
    // A folder choice still shows the files of its filter, so the designer sees what is there.
    entries_ = List(dir, extension_, pickFolder_ && extension_.empty());
    folder_ = fs::absolute(dir).lexically_normal();
    error_.clear();
    selected_.clear();
    const std::string text = folder_.string();
    std::strncpy(pathField_, text.c_str(), sizeof(pathField_) - 1);
  } catch (const fs::filesystem_error& e) {
    error_ = e.what();  // the folder shown stays
  }
}

void FilePicker::Finish(const fs::path& chosen) {
  open_ = false;
  ImGui::CloseCurrentPopup();
  if (onChosen_ && !chosen.empty()) onChosen_(chosen);
}

void FilePicker::Draw() {
  if (!open_) return;
  const std::string id = title_ + "##picker";
  if (!popupOpened_) {
    ImGui::OpenPopup(id.c_str());
    popupOpened_ = true;
  }
  ImGui::SetNextWindowSize({640, 520}, ImGuiCond_Appearing);
  if (!ImGui::BeginPopupModal(id.c_str(), nullptr)) return;
  ImGui::SetNextItemWidth(-70);
  if (ImGui::InputText("##path", pathField_, sizeof(pathField_), ImGuiInputTextFlags_EnterReturnsTrue))
    Enter(pathField_);
  ImGui::SameLine();
  if (EditorUi::Button("Up")) Enter(folder_.parent_path());
  if (!extension_.empty()) ImGui::TextDisabled("Files: *.%s", extension_.c_str());
  if (!error_.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", error_.c_str());
  ImGui::BeginChild("entries", {0, -ImGui::GetFrameHeightWithSpacing() * 1.4f}, true);
  // A folder to go to is only noted here: Enter replaces entries_, which the loop below is still
  // walking.
  fs::path enter;
  for (const auto& entry : entries_) {
    std::error_code ec;
    const bool dir = entry.is_directory(ec);
    const std::string name = entry.path().filename().string();
    const std::string label = (dir ? "[+] " : "    ") + name;
    if (pickFolder_ && !dir) {
      ImGui::TextDisabled("%s", label.c_str());
      continue;
    }
    const bool clicked = ImGui::Selectable(label.c_str(), selected_ == name, ImGuiSelectableFlags_AllowDoubleClick);
    EditorUi::Record(name);
    if (clicked) {
      selected_ = name;
      if (ImGui::IsMouseDoubleClicked(0)) {
        if (dir)
          enter = entry.path();
        else
          Finish(entry.path());
      }
    }
  }
  ImGui::EndChild();
  // A double-click above may have finished the choice already; the buttons are skipped then, so
  // the callback runs once.
  if (open_) {
    const bool canChoose = pickFolder_ || !selected_.empty();
    if (EditorUi::Button(pickFolder_ ? "Choose this folder" : "Open", canChoose)) {
      std::error_code ec;
      // With "maps" shown and "easy" selected this is maps/easy; with nothing selected it is the
      // shown folder, which only the folder choice allows.
      const fs::path chosen = selected_.empty() ? folder_ : folder_ / selected_;
      if (!pickFolder_ && fs::is_directory(chosen, ec))
        enter = chosen;
      else
        Finish(chosen);
    }
    ImGui::SameLine();
    if (EditorUi::Button("Cancel")) Finish({});
  }
  if (!enter.empty()) Enter(enter);
  ImGui::EndPopup();
}

}  // namespace Mahjong
