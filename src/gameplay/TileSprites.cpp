/*
 * Loads one tile set's pictures into the static members of TileSprites and answers look-ups from
 * them. ReadSet parses the set's config and its atlas index into a one-entry cache; RefreshData
 * picks an atlas level, has SpritesOf cut its page into named sprites, and fills the maps, wraps,
 * fences and tints from the paths the config lists. Prefetch goes the same way as far as the page
 * path, so a later RefreshData with the same arguments asks for a page that is already decoding.
 * Until a load has succeeded, and for unknown keys after that, the getters return an empty sprite.
 */
#include "gameplay/TileSprites.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "board/TileUtils.h"
#include "data/Resources.h"
#include "gameplay/SpriteAtlas.h"
#include "gameplay/TileLooks.h"
#include "platform/Assets.h"
#include "platform/Engine.h"

namespace Mahjong {

namespace {

using Json = nlohmann::json;

// An absent channel counts as 1, so {"a": 0.5} gives white at half opacity.
Platform::Color ReadColor(const Json& j) {
  return {j.value("r", 1.0f), j.value("g", 1.0f), j.value("b", 1.0f), j.value("a", 1.0f)};
}

// A set's two index files, read once while it is the set in use.
struct SetFiles {
  int id = -1;
  std::string file;  // the config file found for it
  Json config, index;
  std::string atlasPath;
};
// Replaced whole by ReadSet, so a reference it handed out earlier then shows the other set.
SetFiles files;

// Throws when the config or the atlas index is missing or malformed; both callers catch and log
// it.
const SetFiles& ReadSet(int id) {
  const std::string configPath = fmt::format(fmt::runtime(TileSprites::TilesetPathFormat), id);
  const auto found = Resources::FindResource(configPath);
  if (!found) throw std::runtime_error("missing");
  // The path is compared as well as the id: when the same resource name now resolves to another
  // file, the set is read again.
  if (files.id == id && files.file == found->string()) return files;
  auto text = Resources::LoadResourceText(configPath);
  if (!text) throw std::runtime_error("missing");
  // Filled aside and moved into the cache at the end, so a throw half way leaves the last set that
  // was read completely.
  SetFiles read;
  read.file = found->string();
  read.config = Json::parse(*text);
  const std::string atlasPath = read.config.at("atlas").get<std::string>();
  auto atlas = Resources::LoadResourceText(atlasPath);
  if (!atlas) throw std::runtime_error("no atlas at " + atlasPath);
  read.index = Json::parse(*atlas);
  if (read.index.at("levels").empty()) throw std::runtime_error(atlasPath + " has no levels");
  read.atlasPath = atlasPath;
  read.id = id;
  files = std::move(read);
  return files;
}

// The sprites of one level of the atlas by resource path, on its page.
std::map<std::string, Platform::Sprite> SpritesOf(const SetFiles& set, const std::string& setPrefix,
                                                  const std::shared_ptr<Platform::Texture>& texture, int div) {
  // The index holds full-size pixels, while this level's page is smaller by div. Region and pixels
  // per unit are both divided, so the size in the world stays: 200 pixels at 100 per unit and, for
  // div 2, 100 pixels at 50 per unit are both 2 units.
  const float fullPpu = set.index.at("pixelsPerUnit").get<float>();
  std::map<std::string, Platform::Sprite> out;
  for (const auto& [name, s] : set.index.at("sprites").items()) {
    Platform::Sprite sprite;
    sprite.texture = texture;
    const int w = s.at("w").get<int>(), h = s.at("h").get<int>();
    sprite.x = s.at("x").get<int>() / div;
    sprite.y = s.at("y").get<int>() / div;
    // Integer division would turn a side of 3 pixels at div 4 into 0, so each side keeps at least
    // one pixel.
    sprite.w = std::max(1, w / div);
    sprite.h = std::max(1, h / div);
    // Pivots are fractions of the region, y up.
    sprite.pivot = {s.at("pivotX").get<float>(), s.at("pivotY").get<float>()};
    sprite.pixelsPerUnit = fullPpu / static_cast<float>(div);
    // The config names pictures by their full path, so the prefix makes the keys match: "a" of set
    // 3 becomes "Tilesets/3/a".
    out[setPrefix + name] = std::move(sprite);
  }
  return out;
}

}  // namespace

std::vector<std::string> TileSprites::Prefetch(int id, float pixelsPerUnit) {
  try {
    const SetFiles& set = ReadSet(id);
    Platform::Assets& assets = Platform::Engine::Current().assets();
    // Both paths are worked out before the first decode starts, so a set that cannot be read
    // starts nothing.
    std::vector<std::string> paths = {
        SpriteAtlas::PageOf(set.atlasPath, SpriteAtlas::ChooseLevel(set.index, pixelsPerUnit)),
        set.config.at("background").get<std::string>()};
    for (const std::string& path : paths) assets.Prefetch(path);
    return paths;
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("TileSprites: cannot read tile set {}: {}", id, e.what()));
    return {};
  }
}

bool TileSprites::RefreshData(int id, float pixelsPerUnit) {
  const std::string configPath = fmt::format(fmt::runtime(TilesetPathFormat), id);
  try {
    const SetFiles& set = ReadSet(id);
    const Json& config = set.config;
    const Json& level = SpriteAtlas::ChooseLevel(set.index, pixelsPerUnit);
    const int div = level.at("divisor").get<int>();
    const std::string page = SpriteAtlas::PageOf(set.atlasPath, level);
    // The static members outlive an engine, so the page held is compared with what this engine's
    // asset cache has: a different pointer, or none, makes everything load again even for the same
    // set and level.
    Platform::Assets& assets = Platform::Engine::Current().assets();
    // Already showing that page of this engine: nothing to do.
    if (loaded && currentSet == id && divisor == div && currentPage && assets.Cached(page) == currentPage) return true;
    // Another set, or the first load in this engine.
    const bool freshSet = currentSet != id || !currentPage || assets.Cached(currentPagePath) != currentPage;
    // A page still decoding ahead is not waited for: the tiles show once it is there.
    auto texture = assets.LoadTextureLater(page, level.at("width").get<int>(), level.at("height").get<int>());
    if (!texture) throw std::runtime_error("no atlas page " + page);
    const auto atlasSprites = SpritesOf(set, fmt::format("Tilesets/{}/", id), texture, div);
    // A path the atlas lacks throws, which ends the load in the catch below instead of leaving a
    // tile without a picture.
    auto sprite = [&](const Json& path) -> Platform::Sprite {
      auto found = atlasSprites.find(path.get<std::string>());
      if (found == atlasSprites.end()) throw std::runtime_error("the atlas lacks " + path.get<std::string>());
      return found->second;
    };
    std::unordered_map<int, Platform::Sprite> dict;
    // Keys run on through the three lists and then the animals: with 30 singles and two groups of
    // 4 they are 0-29, 30-33 and 34-37, and the animals start at 38. The same counts go to
    // TileUtils below, and GetSprite(objective) adds the objective to MaxNormalTile(), so this
    // order and those counts have to stay in step.
    int key = 0;
    const auto& singles = config.at("normalTileSprites");
    const auto& group1 = config.at("groupTile1Sprites");
    const auto& group2 = config.at("groupTile2Sprites");
    for (const auto* list : {&singles, &group1, &group2})
      for (const auto& p : *list) dict[key++] = sprite(p);
    const auto& animals = config.at("objectiveTleSprites");
    for (size_t i = 0; i < animals.size(); ++i) dict[key + static_cast<int>(i)] = sprite(animals[i]);

    // The position in the config's list is the enum value the getters look up, so an entry
    // inserted in the middle shifts the pictures of those after it.
    std::unordered_map<int, Platform::Sprite> blockerMap, powerupMap;
    const auto& blockerList = config.at("blockerTileSprites");
    for (size_t i = 0; i < blockerList.size(); ++i) blockerMap[static_cast<int>(i)] = sprite(blockerList[i]);
    const auto& powerupList = config.at("powerupTileSprites");
    for (size_t i = 0; i < powerupList.size(); ++i) powerupMap[static_cast<int>(i)] = sprite(powerupList[i]);
    std::array<Platform::Sprite, 4> nw, uw, fc, fo;
    // at() throws when a list has fewer than four entries; further entries are ignored.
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
    // These keys are optional. Assigning an empty sprite also removes a mark left by the set shown
    // before.
    BlockedPattern = config.contains("blockedPattern") ? sprite(config.at("blockedPattern")) : Platform::Sprite{};
    HintMark = config.contains("hintMark") ? sprite(config.at("hintMark")) : Platform::Sprite{};
    // Reads Glow, so it has to come after the line that sets it.
    FocusRing = config.contains("focusRing") ? sprite(config.at("focusRing")) : Glow;
    Background = assets.LoadSprite(config.at("background").get<std::string>(), 50);

    // Pictures stacked from the pictures shown until now are not wanted again.
    TileLooks::Clear();
    tileDict = std::move(dict);
    blockers = std::move(blockerMap);
    powerups = std::move(powerupMap);
    normalWraps = nw;
    upgradedWraps = uw;
    fences = fc;
    openFences = fo;
    TileUtils::SetKindCounts(static_cast<int>(singles.size()), static_cast<int>(group1.size()),
                             static_cast<int>(group2.size()), static_cast<int>(animals.size()));
    // The set's other levels decode in the background, so a board that wants another level of
    // detail finds it ready; the pages made are kept (UnloadUnused runs at every level start).
    if (freshSet) {
      // A mere change of level skips this block and keeps both lists, since the old and the new
      // page belong to the same set.
      for (const std::string& path : prefetched) assets.DropPrefetched(path);
      prefetched.clear();
      pages.clear();
      for (const auto& other : set.index.at("levels"))
        if (const std::string path = SpriteAtlas::PageOf(set.atlasPath, other); path != page) {
          assets.Prefetch(path);
          prefetched.push_back(path);
        }
    }
    // Switching back to an earlier level can return a page already in the list, so it is looked up
    // first and held once.
    if (std::find(pages.begin(), pages.end(), texture) == pages.end()) pages.push_back(texture);
    // Recorded last: a load that threw earlier does not count as shown, so the next call with the
    // same arguments tries it again.
    currentPage = texture;
    currentPagePath = page;
    loaded = true;
    currentSet = id;
    divisor = div;
    return true;
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("TileSprites: cannot load tile set {}: {}", configPath, e.what()));
    return false;
  }
}

// When the reload fails, divisor keeps its old value, so the answer is false then too.
bool TileSprites::ChooseLevel(float pixelsPerUnit) {
  if (!loaded) return false;
  const int before = divisor;
  RefreshData(currentSet, pixelsPerUnit);
  return divisor != before;
}

const Platform::Sprite& TileSprites::GetSprite(int type, ObjectiveType objective) {
  // CharmeleonTile and FenceTile are objectives whose tiles still show the picture of their kind.
  switch (objective) {
    case ObjectiveType::None:
    case ObjectiveType::CharmeleonTile:
    case ObjectiveType::FenceTile: break;
    default: return GetSprite(objective);
  }
  // The reference points into tileDict, which RefreshData replaces, so it must not be kept across
  // a reload.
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

// The door's enum value is the index into the config's fence lists; a value outside 0 to 3 gives
// the empty sprite.
const Platform::Sprite& TileSprites::GetFenceSprite(Direction door, bool open) {
  const int side = static_cast<int>(door);
  if (side < 0 || side > 3) return none;
  return open ? openFences[side] : fences[side];
}

}  // namespace Mahjong
