#pragma once
// Pictures loaded from the app's data folder at run time (the event pack's background), as
// opposed to packaged pictures, which Platform::Assets loads by resource path.

#include <filesystem>
#include <optional>

#include "platform/Sprite.h"

namespace Platform {
class Graphics;
}

namespace General {

struct Utils {
  // The picture file at path as a sprite over its whole texture (pivot in the centre, 100 pixels
  // per unit). None when no file is there, and none (logged with the file name) when it is not
  // a picture.
  static std::optional<Platform::Sprite> LoadSprite(Platform::Graphics& graphics, const std::filesystem::path& path);
};

}  // namespace General
