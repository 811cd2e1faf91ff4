#pragma once
// The sound bank and the icons the game, the screens and the popups take their sounds from.
// One live instance, set when it is created.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace Platform {
class AudioClip;
}

namespace Mahjong {

using SoundClip = std::shared_ptr<Platform::AudioClip>;

class AssetHolder : public Platform::Component {
 public:
  AssetHolder();
  ~AssetHolder() override;

  static AssetHolder* Instance() { return instance; }

  // Loads the eight clips from "Sounds/{name}" of the packaged resources; a missing one stays
  // null (and plays nothing).
  void LoadSounds();

  // The icon of a map; an invalid sprite when the pack or map has none.
  Platform::Sprite GetMapIcon(int packId, int mapId) const;

  SoundClip clickBtn, hint, select, stuck, undo, tileClapping, win, tileDropping;
  std::vector<Platform::Sprite> numbers;                    // digit pictures
  std::vector<std::vector<Platform::Sprite>> MapIconLists;  // per pack, its map icons

 private:
  static inline AssetHolder* instance = nullptr;
};

}  // namespace Mahjong
