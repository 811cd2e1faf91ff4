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

// A path that leads to something other than a regular file (a folder, a named pipe, a device).
// Refused before it is opened or replaced, so nothing there is touched.
class NotAFileError : public FileError {
 public:
  using FileError::FileError;
};

// The whole content of a regular file, also through symbolic links. Throws FileError (missing,
// no permission, a read error); NotAFileError for anything else, checked before it is opened, so a
// named pipe is refused instead of waited on.
std::vector<uint8_t> LoadFile(const std::filesystem::path& path);

// Replaces the file at path with bytes, atomically: the bytes go to a temporary file in the same
// folder, are flushed to the disk (fsync) and the temporary file is renamed over path, so an
// interrupted save leaves either the old or the new file whole. An existing file keeps its
// permission bits. A symbolic link is written through: the temporary file goes beside the file
// the link leads to (created when missing) and is renamed over it, so the link stays a link. The
// folder must exist. Throws NotAFileError when path (or its link) leads to anything that is not a
// regular file, FileError for the rest; both name path, and the old file or whatever is there is
// then untouched and no temporary file is left behind. The first save of a process into a folder
// removes the temporary files there of processes that are gone (saves cut short by a kill).
void WriteToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace Mahjong::DataUtils
