#pragma once
// A packaged sprite atlas ("{folder}/atlas": a JSON index of named regions and one page per level
// of detail, "atlas-1", "atlas-2", ...), read at the level that fits the density it is shown at.

#include <map>
#include <string>
#include <string_view>

#include "platform/Graphics.h"
#include "platform/Sprite.h"

namespace Mahjong {

class SpriteAtlas {
 public:
  // The smallest level that still has at least wantedPixelsPerUnit screen pixels per unit of the
  // index's density (the full-size level when none does, or for 0). Throws std::runtime_error
  // naming the path when the index or its page is missing or damaged.
  // With decoded (the chosen page, decoded beforehand off the main thread), its texture is made
  // from it instead of reading the page.
  static SpriteAtlas Load(const std::string& atlasPath, float wantedPixelsPerUnit, SDL_Surface* decoded = nullptr);
  // The resource path of the page Load would read; throws as Load does. Any thread.
  static std::string PagePath(const std::string& atlasPath, float wantedPixelsPerUnit);

  // The sprite of that name; an invalid sprite when the atlas has none.
  Platform::Sprite Get(std::string_view name) const;
  int Count() const { return static_cast<int>(sprites.size()); }
  int Divisor() const { return divisor; }

 private:
  std::map<std::string, Platform::Sprite, std::less<>> sprites;
  int divisor = 1;
};

}  // namespace Mahjong
