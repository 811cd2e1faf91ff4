#include "gameplay/AssetHolder.h"

#include "data/Resources.h"
#include "platform/Audio.h"
#include "platform/Engine.h"

namespace Mahjong {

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

Platform::Sprite AssetHolder::GetMapIcon(int packId, int mapId) const {
  if (packId < 1 || packId > static_cast<int>(MapIconLists.size())) return {};
  const auto& list = MapIconLists[packId - 1];
  if (mapId < 1 || mapId > static_cast<int>(list.size())) return {};
  return list[mapId - 1];
}

}  // namespace Mahjong
