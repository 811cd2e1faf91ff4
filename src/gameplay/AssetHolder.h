#pragma once
// The sound bank and the pictures the game, the screens and the popups take their sounds, digits
// and map icons from. One live instance, set when it is created.

#include <future>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/SpriteAtlas.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace Platform {
class AudioClip;
}

namespace Mahjong {

using SoundClip = std::shared_ptr<Platform::AudioClip>;

class AssetHolder : public Platform::Component {
 public:
  // Where the pictures are packaged: the digits, and the map icons of a pack (fmt format).
  static constexpr const char* NumbersPath = "UI/Numbers/atlas";
  static constexpr const char* MapIconPathFormat = "MapIcons/{0}/atlas";

  AssetHolder();
  ~AssetHolder() override;

  static AssetHolder* Instance() { return instance; }

  // Loads the eight clips from "Sounds/{name}" of the packaged resources; a missing one stays
  // null (and plays nothing).
  void LoadSounds();
  // The digits, and the map icons of pack packId of packs 1 to packCount, at the level of detail
  // nearest above pixelsPerUnit screen pixels per canvas unit. Done when first needed (the home
  // screen's map page), not at start: a pack's atlas is read the first time its page shows (a few
  // ms; all six packs at once cost some 30), and all again only when another level fits. A missing
  // or damaged atlas is logged and leaves its list empty. True when anything was (re)loaded.
  bool LoadPictures(int packCount, float pixelsPerUnit, int packId);
  // Decodes the pages of the digits and of packs 1 to packCount, at the level LoadPictures picks
  // for pixelsPerUnit, on a worker thread, the digits and pack firstPack first: LoadPictures
  // then only makes their textures (decoding is most of a page's cost), waiting for a page the
  // worker has not reached yet. Once.
  void Prefetch(int packCount, float pixelsPerUnit, int firstPack);
  // Fills MapIconLists from MapIcon: per atlas the sprites "1", "2", ... up to its sprite count
  // (a gap ends the list).
  void BuildMapIconLists();

  // The icon of a map; an invalid sprite for a pack or map outside the lists (a pack with more
  // maps than icons shows those maps without one).
  Platform::Sprite GetMapIcon(int packId, int mapId) const;
  // The picture of digit 0..9; an invalid sprite for anything else or when none are loaded.
  Platform::Sprite GetDigit(int digit) const;

  SoundClip clickBtn, hint, select, stuck, undo, tileClapping, win, tileDropping;
  std::vector<Platform::Sprite> numbers;                    // digit pictures, 0 to 9
  std::vector<SpriteAtlas> MapIcon;                         // per pack, its icon atlas
  std::vector<std::vector<Platform::Sprite>> MapIconLists;  // per pack, its map icons

 private:
  static inline AssetHolder* instance = nullptr;
  int picturesDivisor = 0;        // the level loaded; 0: none yet
  std::vector<bool> packsLoaded;  // per pack, its atlas has been read at that level
  SpriteAtlas LoadAtlas(const std::string& path, float pixelsPerUnit);
  // Per atlas path, its page decoded ahead (resource path and picture), as the worker gets to it.
  using DecodedPage = std::pair<std::string, Platform::SurfacePtr>;
  std::map<std::string, std::future<DecodedPage>> prefetched;
  std::future<void> prefetchWorker;
};

}  // namespace Mahjong
