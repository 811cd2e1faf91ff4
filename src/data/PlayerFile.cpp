/*
 * Wraps plain file reading and writing with a content check supplied by the caller. Reading and
 * saving should be given the same check, since a save decides by it whether the old content needs
 * a copy.
 */
#include "data/PlayerFile.h"

#include <fmt/format.h>

#include <system_error>

#include "base/Log.h"
#include "data/FileIO.h"

namespace Mahjong::DataUtils {

namespace {
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}
}  // namespace

std::filesystem::path BadCopyPath(const std::filesystem::path& path) {
  auto copy = path;
  // Appends to the whole name and keeps the extension: "prefs.json" becomes "prefs.json.bad".
  copy += ".bad";
  return copy;
}

std::optional<std::vector<std::uint8_t>> ReadPlayerFile(const std::filesystem::path& path, const ContentCheck& check,
                                                        std::string_view consequence) {
  if (!Exists(path)) return std::nullopt;
  auto bytes = LoadFile(path);
  if (!check(bytes)) {
    ErrorLog(fmt::format("{}: damaged or foreign content, {}", path.string(), consequence));
    return std::nullopt;
  }
  return bytes;
}

void SavePlayerFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, const ContentCheck& check) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    const auto old = LoadFile(path);
    if (!check(old)) {
      // Comes before the new bytes are written: if the copy fails, the exception leaves the
      // damaged original in place.
      WriteToFile(BadCopyPath(path), old);
      DebugLog(fmt::format("{}: the damaged file was kept as {}", path.string(), BadCopyPath(path).string()));
    }
  }
  WriteToFile(path, bytes);
}

}  // namespace Mahjong::DataUtils
