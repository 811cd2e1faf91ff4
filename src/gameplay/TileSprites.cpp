#include "gameplay/TileSprites.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "board/TileUtils.h"
#include "data/Resources.h"
#include "platform/Assets.h"
#include "platform/Engine.h"

namespace Mahjong {

namespace {

using Json = nlohmann::json;

Platform::Color ReadColor(const Json& j) {
  return {j.value("r", 1.0f), j.value("g", 1.0f), j.value("b", 1.0f), j.value("a", 1.0f)};
}

// One atlas at one level: its page and the regions of its sprites by resource path.
struct AtlasPage {
  std::map<std::string, Platform::Sprite> sprites;
  std::vector<std::string> allPages;  // the pages of every level, by resource path
};

AtlasPage LoadAtlas(const std::string& atlasPath, const std::string& setPrefix, float wantedPpu, int& divisorOut) {
  auto text = Resources::LoadResourceText(atlasPath);
  if (!text) throw std::runtime_error("no atlas at " + atlasPath);
  const Json index = Json::parse(*text);
  const float fullPpu = index.at("pixelsPerUnit").get<float>();
  // The smallest level that still has at least the wanted density (or the full one).
  const Json* chosen = nullptr;
  for (const auto& level : index.at("levels")) {
    const float ppu = fullPpu / level.at("divisor").get<float>();
    if (!chosen || (wantedPpu > 0 && ppu >= wantedPpu)) chosen = &level;
    if (wantedPpu <= 0) break;
  }
  if (!chosen) throw std::runtime_error(atlasPath + " has no levels");
  const int div = chosen->at("divisor").get<int>();
  divisorOut = div;
  const std::string folder = atlasPath.substr(0, atlasPath.rfind('/') + 1);
  const auto pagePath = [&folder](const Json& level) {
    std::string page = level.at("file").get<std::string>();
    if (auto dot = page.rfind('.'); dot != std::string::npos) page.resize(dot);
    return folder + page;
  };
  const std::string page = pagePath(*chosen);
  auto texture = Platform::Engine::Current().assets().LoadTexture(page);
  if (!texture) throw std::runtime_error("no atlas page " + page);
  AtlasPage out;
  for (const auto& level : index.at("levels")) out.allPages.push_back(pagePath(level));
  for (const auto& [name, s] : index.at("sprites").items()) {
    Platform::Sprite sprite;
    sprite.texture = texture;
    const int w = s.at("w").get<int>(), h = s.at("h").get<int>();
    sprite.x = s.at("x").get<int>() / div;
    sprite.y = s.at("y").get<int>() / div;
    sprite.w = std::max(1, w / div);
    sprite.h = std::max(1, h / div);
    // Pivots are fractions of the region, y up.
    sprite.pivot = {s.at("pivotX").get<float>(), s.at("pivotY").get<float>()};
    sprite.pixelsPerUnit = fullPpu / static_cast<float>(div);
    out.sprites[setPrefix + name] = std::move(sprite);
  }
  return out;
}

}  // namespace

bool TileSprites::RefreshData(int id, float pixelsPerUnit) {
  const std::string configPath = fmt::format(fmt::runtime(TilesetPathFormat), id);
  try {
    auto text = Resources::LoadResourceText(configPath);
    if (!text) throw std::runtime_error("missing");
    const Json config = Json::parse(*text);
    int div = 1;
    const AtlasPage atlas =
        LoadAtlas(config.at("atlas").get<std::string>(), fmt::format("Tilesets/{}/", id), pixelsPerUnit, div);
    auto sprite = [&](const Json& path) -> Platform::Sprite {
      auto found = atlas.sprites.find(path.get<std::string>());
      if (found == atlas.sprites.end()) throw std::runtime_error("the atlas lacks " + path.get<std::string>());
      return found->second;
    };
    std::unordered_map<int, Platform::Sprite> dict;
    int key = 0;
    const auto& singles = config.at("normalTileSprites");
    const auto& group1 = config.at("groupTile1Sprites");
    const auto& group2 = config.at("groupTile2Sprites");
    for (const auto* list : {&singles, &group1, &group2})
      for (const auto& p : *list) dict[key++] = sprite(p);
    const auto& animals = config.at("objectiveTleSprites");
    for (size_t i = 0; i < animals.size(); ++i) dict[key + static_cast<int>(i)] = sprite(animals[i]);

    std::unordered_map<int, Platform::Sprite> blockerMap, powerupMap;
    const auto& blockerList = config.at("blockerTileSprites");
    for (size_t i = 0; i < blockerList.size(); ++i) blockerMap[static_cast<int>(i)] = sprite(blockerList[i]);
    const auto& powerupList = config.at("powerupTileSprites");
    for (size_t i = 0; i < powerupList.size(); ++i) powerupMap[static_cast<int>(i)] = sprite(powerupList[i]);
    std::array<Platform::Sprite, 4> nw, uw, fc, fo;
    for (int i = 0; i < 4; ++i) {
      nw[i] = sprite(config.at("normalBlockerTileSprites").at(i));
      uw[i] = sprite(config.at("upgradedBlockerTileSprites").at(i));
      fc[i] = sprite(config.at("fenceSprites").at(i));
      fo[i] = sprite(config.at("fenceOpenSprites").at(i));
    }
    SelectedColor = ReadColor(config.at("selectedColor"));
    BlockedColor = ReadColor(config.at("blockedColor"));
    NormalColor = ReadColor(config.at("normalColor"));
    BgSample = sprite(config.at("bgSample"));
    Shadow = sprite(config.at("shadow"));
    BlankTile = sprite(config.at("blankTile"));
    Body = sprite(config.at("tileBody"));
    Glow = sprite(config.at("glow"));
    BlockedPattern = config.contains("blockedPattern") ? sprite(config.at("blockedPattern")) : Platform::Sprite{};
    HintMark = config.contains("hintMark") ? sprite(config.at("hintMark")) : Platform::Sprite{};
    FocusRing = config.contains("focusRing") ? sprite(config.at("focusRing")) : Glow;
    Background = Platform::Engine::Current().assets().LoadSprite(config.at("background").get<std::string>(), 50);

    tileDict = std::move(dict);
    blockers = std::move(blockerMap);
    powerups = std::move(powerupMap);
    normalWraps = nw;
    upgradedWraps = uw;
    fences = fc;
    openFences = fo;
    TileUtils::SetKindCounts(static_cast<int>(singles.size()), static_cast<int>(group1.size()),
                             static_cast<int>(group2.size()), static_cast<int>(animals.size()));
    // Every level's page is decoded with the set and kept (found in the cache from then on), so
    // a level whose board wants another level of detail does not decode one in its first frame.
    std::vector<std::shared_ptr<Platform::Texture>> allPages;
    for (const std::string& path : atlas.allPages)
      if (auto page = Platform::Engine::Current().assets().LoadTexture(path)) allPages.push_back(std::move(page));
    pages = std::move(allPages);
    loaded = true;
    currentSet = id;
    divisor = div;
    return true;
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("TileSprites: cannot load tile set {}: {}", configPath, e.what()));
    return false;
  }
}

bool TileSprites::ChooseLevel(float pixelsPerUnit) {
  if (!loaded) return false;
  const int before = divisor;
  RefreshData(currentSet, pixelsPerUnit);
  return divisor != before;
}

const Platform::Sprite& TileSprites::GetSprite(int type, ObjectiveType objective) {
  switch (objective) {
    case ObjectiveType::None:
    case ObjectiveType::CharmeleonTile:
    case ObjectiveType::FenceTile: break;
    default: return GetSprite(objective);
  }
  auto found = tileDict.find(type);
  return found == tileDict.end() ? none : found->second;
}

const Platform::Sprite& TileSprites::GetSprite(ObjectiveType objective) {
  auto found = tileDict.find(TileUtils::MaxNormalTile() + static_cast<int>(objective));
  return found == tileDict.end() ? none : found->second;
}

const Platform::Sprite& TileSprites::GetPowerupSprite(PowerupType powerup) {
  auto found = powerups.find(static_cast<int>(powerup));
  return found == powerups.end() ? none : found->second;
}

const Platform::Sprite& TileSprites::GetBlockerSprite(BlockerType blocker) {
  auto found = blockers.find(static_cast<int>(blocker));
  return found == blockers.end() ? none : found->second;
}

const Platform::Sprite& TileSprites::GetWrapSprite(bool upgraded, int side) {
  if (side < 0 || side > 3) return none;
  return upgraded ? upgradedWraps[side] : normalWraps[side];
}

const Platform::Sprite& TileSprites::GetFenceSprite(Direction door, bool open) {
  const int side = static_cast<int>(door);
  if (side < 0 || side > 3) return none;
  return open ? openFences[side] : fences[side];
}

}  // namespace Mahjong
