#include "gameplay/AssetHolder.h"

#include <fmt/format.h>

#include "base/Log.h"
#include "data/Resources.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

namespace Mahjong {

namespace {

// The atlas, or an empty one (logged) when it cannot be read: the cells then show no picture.
SpriteAtlas LoadOrEmpty(const std::string& path, float pixelsPerUnit) {
  try {
    return SpriteAtlas::Load(path, pixelsPerUnit);
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("AssetHolder: {}", e.what()));
    return {};
  }
}

}  // namespace

AssetHolder::AssetHolder() {
  if (!instance) instance = this;
}

AssetHolder::~AssetHolder() {
  if (instance == this) instance = nullptr;
}

void AssetHolder::LoadSounds() {
  auto& audio = Platform::Engine::Current().audio();
  auto load = [&](const char* name) -> SoundClip {
    const std::string path = std::string("Sounds/") + name;
    auto bytes = Resources::LoadResourceBytes(path);
    return bytes ? audio.LoadClip(*bytes, path, false) : nullptr;
  };
  clickBtn = load("clickBtn");
  hint = load("hint");
  select = load("select");
  stuck = load("stuck");
  undo = load("undo");
  tileClapping = load("tileClapping");
  win = load("win");
  tileDropping = load("tileDropping");
}

bool AssetHolder::LoadPictures(int packCount, float pixelsPerUnit) {
  SpriteAtlas digits = LoadOrEmpty(NumbersPath, pixelsPerUnit);
  // Every atlas has the same levels: the digits' level tells whether anything would change.
  if (digits.Divisor() == picturesDivisor && packCount == picturesPacks) return false;
  numbers.clear();
  for (int d = 0; d < 10; ++d) numbers.push_back(digits.Get(std::to_string(d)));
  if (!numbers.front().Valid()) numbers.clear();
  MapIcon.clear();
  for (int pack = 1; pack <= packCount; ++pack)
    MapIcon.push_back(LoadOrEmpty(fmt::format(fmt::runtime(MapIconPathFormat), pack), pixelsPerUnit));
  BuildMapIconLists();
  picturesDivisor = digits.Divisor();
  picturesPacks = packCount;
  return true;
}

void AssetHolder::BuildMapIconLists() {
  MapIconLists.clear();
  for (const SpriteAtlas& atlas : MapIcon) {
    auto& list = MapIconLists.emplace_back();
    for (int i = 1; i <= atlas.Count(); ++i) {
      Platform::Sprite icon = atlas.Get(std::to_string(i));
      if (!icon.Valid()) break;
      list.push_back(std::move(icon));
    }
  }
}

Platform::Sprite AssetHolder::GetMapIcon(int packId, int mapId) const {
  if (packId < 1 || packId > static_cast<int>(MapIconLists.size())) return {};
  const auto& list = MapIconLists[packId - 1];
  if (mapId < 1 || mapId > static_cast<int>(list.size())) return {};
  return list[mapId - 1];
}

Platform::Sprite AssetHolder::GetDigit(int digit) const {
  if (digit < 0 || digit >= static_cast<int>(numbers.size())) return {};
  return numbers[digit];
}

}  // namespace Mahjong
