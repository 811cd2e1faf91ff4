/*
 * Chooses the data folder from the environment, the first usable variable winning. LUMORA_DATA_DIR
 * is returned as it stands, while the other two are bases that get Lumora/Lumora appended.
 */
#include "data/AppDataFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace Mahjong {

namespace {
// An empty variable counts as unset, so the next choice is tried.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}
}  // namespace

std::filesystem::path AppDataFolder() {
  if (const char* dir = NonEmptyEnv("LUMORA_DATA_DIR")) return dir;
  std::filesystem::path base;
  // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    base = xdg;
  else if (const char* home = NonEmptyEnv("HOME"))
    base = std::filesystem::path(home) / ".local" / "share";
  else
    throw std::runtime_error("no data folder: set LUMORA_DATA_DIR or HOME");
  return base / "Lumora" / "Lumora";
}

std::filesystem::path EnsureAppDataFolder() {
  auto folder = AppDataFolder();
  // Creates missing parents too, accepts an existing folder and throws when creation fails.
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace Mahjong
