#pragma once
// The designer's file picker, drawn with Dear ImGui: one file (with an extension filter) or one
// folder, starting from the folder used last. Open() shows it; Draw() every frame answers once
// with the chosen path, or an empty path when the designer cancels.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Mahjong {

class FilePicker {
 public:
  using Chosen = std::function<void(const std::filesystem::path&)>;

  // extension: "csv", "bytes" or empty for any file; folder: pick a folder instead of a file
  // (the files of the filter are shown, greyed).
  // It starts in start, else in the folder shown last, else in the working folder.
  // onChosen gets the path; it is not called when the designer cancels.
  void Open(std::string title, std::string extension, bool folder, const std::filesystem::path& start, Chosen onChosen);
  bool IsOpen() const { return open_; }
  // Inside an ImGui frame.
  void Draw();
  // The folder shown last (kept by the caller between runs, given back with Remember).
  const std::filesystem::path& Folder() const { return folder_; }
  void Remember(const std::filesystem::path& folder) { folder_ = folder; }

  // What a folder lists: sub-folders first, then the files that pass the filter, by name.
  // Throws std::filesystem::filesystem_error when the folder cannot be read.
  static std::vector<std::filesystem::directory_entry> List(const std::filesystem::path& dir,
                                                            const std::string& extension, bool foldersOnly);

 private:
  void Enter(const std::filesystem::path& dir);
  void Finish(const std::filesystem::path& chosen);

  bool open_ = false;
  bool popupOpened_ = false;
  std::string title_;
  std::string extension_;
  bool pickFolder_ = false;
  std::filesystem::path folder_;
  std::vector<std::filesystem::directory_entry> entries_;
  std::string error_;
  std::string selected_;
  char pathField_[1024] = {};
  Chosen onChosen_;
};

}  // namespace Mahjong
