/*
 * Reads a picture file from disk, decodes it and uploads it as a texture, giving up with no sprite
 * at the first step that fails.
 */
#include "services/GeneralUtils.h"

#include <system_error>

#include "base/Log.h"
#include "data/FileIO.h"
#include "platform/Assets.h"
#include "platform/Graphics.h"

namespace General {

std::optional<Platform::Sprite> Utils::LoadSprite(Platform::Graphics& graphics, const std::filesystem::path& path) {
  std::error_code ec;
  // With an error code, a path that cannot be examined counts as no file instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::vector<uint8_t> bytes;
  try {
    bytes = Mahjong::DataUtils::LoadFile(path);
  } catch (const Mahjong::DataUtils::FileError& e) {
    Mahjong::ErrorLog(e.what());
    return std::nullopt;
  }
  Platform::SurfacePtr surface = Platform::Assets::DecodePicture(bytes, path.string());
  if (!surface) return std::nullopt;
  return Platform::Sprite::Whole(graphics.CreateTexture(*surface), 100);
}

}  // namespace General
