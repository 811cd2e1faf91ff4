/*
 * Reads a JSON index, chooses one level of detail and cuts its page into named sprites that share
 * a single texture. PagePath and Load choose through the same helpers, so equal arguments lead to
 * the same page. A caller that decodes the page ahead must therefore pass Load the density it gave
 * PagePath. Failures come out as runtime errors that start with the atlas path.
 */
#include "gameplay/SpriteAtlas.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "data/Resources.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Graphics.h"

namespace Mahjong {

namespace {

using Json = nlohmann::json;

Json ReadIndex(const std::string& atlasPath) {
  auto text = Resources::LoadResourceText(atlasPath);
  if (!text) throw std::runtime_error("no atlas at " + atlasPath);
  try {
    return Json::parse(*text);
  } catch (const Json::exception& e) {
    throw std::runtime_error(atlasPath + ": " + e.what());
  }
}

// The level nearest above the wanted density (the full-size one for 0).
const Json& ChooseLevel(const Json& index, float wantedPixelsPerUnit) {
  // Expects levels from full size downwards, because the last one that is dense enough wins. At
  // 100 pixels per unit with divisors 1, 2 and 4, a wish for 40 sees 100, 50 and 25 and takes 50;
  // a wish for 120 keeps the first. The result points into index, which must outlive it.
  const float fullPpu = index.at("pixelsPerUnit").get<float>();
  const Json* chosen = nullptr;
  for (const auto& level : index.at("levels")) {
    const float ppu = fullPpu / level.at("divisor").get<float>();
    if (!chosen || (wantedPixelsPerUnit > 0 && ppu >= wantedPixelsPerUnit)) chosen = &level;
    if (wantedPixelsPerUnit <= 0) break;
  }
  if (!chosen) throw std::runtime_error("no levels");
  // Load divides whole numbers by this, so 0 has to be stopped here.
  if (chosen->at("divisor").get<int>() < 1) throw std::runtime_error("a divisor below 1");
  return *chosen;
}

std::string PageOf(const std::string& atlasPath, const Json& level) {
  std::string page = level.at("file").get<std::string>();
  if (auto dot = page.rfind('.'); dot != std::string::npos) page.resize(dot);
  // The page sits beside the index: "Tiles/atlas" with file "atlas-2.png" gives "Tiles/atlas-2".
  // Without a slash, rfind's npos plus 1 wraps to 0 and the folder part is empty.
  return atlasPath.substr(0, atlasPath.rfind('/') + 1) + page;
}

}  // namespace

std::string SpriteAtlas::PagePath(const std::string& atlasPath, float wantedPixelsPerUnit) {
  const Json index = ReadIndex(atlasPath);
  try {
    return PageOf(atlasPath, ChooseLevel(index, wantedPixelsPerUnit));
  } catch (const std::exception& e) {
    throw std::runtime_error(atlasPath + ": " + e.what());
  }
}

SpriteAtlas SpriteAtlas::Load(const std::string& atlasPath, float wantedPixelsPerUnit, SDL_Surface* decoded) {
  const Json index = ReadIndex(atlasPath);
  SpriteAtlas atlas;
  try {
    const float fullPpu = index.at("pixelsPerUnit").get<float>();
    const Json& level = ChooseLevel(index, wantedPixelsPerUnit);
    const int div = level.at("divisor").get<int>();
    const std::string page = PageOf(atlasPath, level);
    auto& engine = Platform::Engine::Current();
    auto texture = decoded ? engine.graphics().CreateTexture(*decoded) : engine.assets().LoadTexture(page);
    if (!texture) throw std::runtime_error("no page " + page);
    for (const auto& [name, s] : index.at("sprites").items()) {
      Platform::Sprite sprite;
      sprite.texture = texture;
      // The index holds full-size pixels, and division rounds down. A width of 3 at divisor 4
      // would vanish, so sizes are kept at 1 or more.
      sprite.x = s.at("x").get<int>() / div;
      sprite.y = s.at("y").get<int>() / div;
      sprite.w = std::max(1, s.at("w").get<int>() / div);
      sprite.h = std::max(1, s.at("h").get<int>() / div);
      if (sprite.x < 0 || sprite.y < 0 || sprite.x + sprite.w > texture->Width() ||
          sprite.y + sprite.h > texture->Height())
        throw std::runtime_error("sprite " + name + " lies outside its page");
      sprite.pivot = {s.at("pivotX").get<float>(), s.at("pivotY").get<float>()};
      // Density shrinks with the page, so world size stays put: 200 pixels at 100 per unit and 100
      // pixels at 50 both span 2 units.
      sprite.pixelsPerUnit = fullPpu / static_cast<float>(div);
      atlas.sprites[name] = std::move(sprite);
    }
    atlas.divisor = div;
  } catch (const Json::exception& e) {
    // JSON exceptions do not derive from std::runtime_error, so they need this handler of their
    // own.
    throw std::runtime_error(atlasPath + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(atlasPath + ": " + e.what());
  }
  return atlas;
}

Platform::Sprite SpriteAtlas::Get(std::string_view name) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto found = sprites.find(name);
  return found == sprites.end() ? Platform::Sprite{} : found->second;
}

}  // namespace Mahjong
