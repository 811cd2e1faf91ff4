/*
 * Fills a sound bank and picture lists that the rest of the game reads through the one registered
 * instance. Pictures can arrive by two paths: Prefetch decodes atlas pages on a worker and leaves
 * them as futures, and LoadPictures collects those pages or reads the atlas itself. Prefetch only
 * has an effect before the first successful picture load. After each load that changed something,
 * the icon lists are rebuilt from the atlases, and the getters answer from those lists alone.
 */
#include "gameplay/AssetHolder.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/Log.h"
#include "data/Resources.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

namespace Mahjong {

namespace {}  // namespace

AssetHolder::AssetHolder() {
  // The first holder created stays registered; a later one does not replace it, and the destructor
  // clears the pointer only for the registered one.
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

// The atlas, or an empty one (logged) when it cannot be read: the cells then show no picture.
SpriteAtlas AssetHolder::LoadAtlas(const std::string& path, float pixelsPerUnit) {
  try {
    DecodedPage page;
    if (auto found = prefetched.find(path); found != prefetched.end()) {
      // Waits here if the worker has not finished this page. A future can be read only once, so
      // the entry is erased and a later load of the same path reads the resource again.
      page = found->second.get();
      prefetched.erase(found);
    }
    // A page decoded for another level has another resource path. It is then discarded and the
    // atlas is loaded in full, as it is when decoding failed.
    if (!page.second || page.first != SpriteAtlas::PagePath(path, pixelsPerUnit))
      return SpriteAtlas::Load(path, pixelsPerUnit);
    return SpriteAtlas::Load(path, pixelsPerUnit, page.second.get());
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("AssetHolder: {}", e.what()));
    return {};
  }
}

void AssetHolder::Prefetch(int packCount, float pixelsPerUnit, int firstPack) {
  if (prefetchWorker.valid() || picturesDivisor != 0) return;
  std::vector<std::string> atlases{NumbersPath};
  if (firstPack >= 1 && firstPack <= packCount)
    atlases.push_back(fmt::format(fmt::runtime(MapIconPathFormat), firstPack));
  for (int pack = 1; pack <= packCount; ++pack)
    if (pack != firstPack) atlases.push_back(fmt::format(fmt::runtime(MapIconPathFormat), pack));
  std::vector<std::promise<DecodedPage>> promises(atlases.size());
  // The map is complete before the worker starts, and the worker touches only its own promises, so
  // the map needs no lock.
  for (size_t i = 0; i < atlases.size(); ++i) prefetched.emplace(atlases[i], promises[i].get_future());
  prefetchWorker = std::async(std::launch::async,
                              [atlases = std::move(atlases), promises = std::move(promises), pixelsPerUnit]() mutable {
                                for (size_t i = 0; i < atlases.size(); ++i) {
                                  DecodedPage page;
                                  // What fails here fails again in LoadPictures, which logs it.
                                  try {
                                    page.first = SpriteAtlas::PagePath(atlases[i], pixelsPerUnit);
                                    if (auto bytes = Resources::LoadResourceBytes(page.first))
                                      page.second = Platform::Assets::DecodePicture(*bytes, page.first);
                                  } catch (const std::exception&) {
                                    page = {};
                                  }
                                  // Set after a failure too, with an empty page, so that LoadAtlas
                                  // does not wait for a page that will not come.
                                  promises[i].set_value(std::move(page));
                                }
                              });
}

bool AssetHolder::LoadPictures(int packCount, float pixelsPerUnit, int packId) {
  packCount = std::max(0, packCount);
  bool changed = false;
  SpriteAtlas digits = LoadAtlas(NumbersPath, pixelsPerUnit);
  // Every atlas has the same levels: the digits' level tells whether the loaded ones still fit.
  if (digits.Divisor() != picturesDivisor || packCount != static_cast<int>(packsLoaded.size())) {
    numbers.clear();
    for (int d = 0; d < 10; ++d) numbers.push_back(digits.Get(std::to_string(d)));
    // Digit 0 stands for the whole set: without it the list is emptied, and GetDigit answers an
    // invalid sprite for every digit.
    if (!numbers.front().Valid()) numbers.clear();
    // A new level or pack count drops the icons of all packs. Only packId is read again below; the
    // others stay empty until they are asked for.
    MapIcon.assign(packCount, SpriteAtlas{});
    packsLoaded.assign(packCount, false);
    picturesDivisor = digits.Divisor();
    changed = true;
  }
  if (packId >= 1 && packId <= packCount && !packsLoaded[packId - 1]) {
    MapIcon[packId - 1] = LoadAtlas(fmt::format(fmt::runtime(MapIconPathFormat), packId), pixelsPerUnit);
    // Marked even when the atlas could not be read, so a broken pack is not tried again on each
    // call, only after the level or pack count changes.
    packsLoaded[packId - 1] = true;
    changed = true;
  }
  if (changed) BuildMapIconLists();
  return changed;
}

void AssetHolder::BuildMapIconLists() {
  MapIconLists.clear();
  for (const SpriteAtlas& atlas : MapIcon) {
    auto& list = MapIconLists.emplace_back();
    for (int i = 1; i <= atlas.Count(); ++i) {
      Platform::Sprite icon = atlas.Get(std::to_string(i));
      // With a count of 3 but only sprites "1" and "3", the list holds one icon. Stopping at the
      // gap keeps index i - 1 equal to map i.
      if (!icon.Valid()) break;
      list.push_back(std::move(icon));
    }
  }
}

Platform::Sprite AssetHolder::GetMapIcon(int packId, int mapId) const {
  // Ids start at 1: pack 2, map 5 is MapIconLists[1][4].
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
