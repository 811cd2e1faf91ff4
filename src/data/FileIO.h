#pragma once
// Whole-file reads and crash-safe whole-file writes for map, progress and profile files.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Mahjong::DataUtils {

// A file that could not be read or written. what() is "<path>: <reason>", one line.
class FileError : public std::runtime_error {
 public:
  FileError(const std::filesystem::path& path, const std::string& reason);
  const std::filesystem::path& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  std::string reason_;
};

// The whole content of a regular file. Throws FileError (missing, no permission, a folder, a
// read error).
std::vector<uint8_t> LoadFile(const std::filesystem::path& path);

// Replaces the file at path with bytes, atomically: the bytes go to a temporary file in the same
// folder, are flushed to the disk (fsync) and the temporary file is renamed over path, so an
// interrupted save leaves either the old or the new file whole. An existing file keeps its
// permission bits. The folder must exist. Throws FileError naming path; the old file is then
// untouched and no temporary file is left behind.
void WriteToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace Mahjong::DataUtils
