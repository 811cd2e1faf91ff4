#pragma once
// The pictures of the active tile set on the view side: the set's ArtConfig "Tilesets/{id}" and
// its atlas, the kind counts handed to the rules (TileUtils), the tints, and the look-ups by
// picture key, blocker, wrap side, power-up and fence door. Main thread only.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/Types.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace Mahjong {

class TileSprites {
 public:
  // The tile set resource of a skin index (fmt format).
  static constexpr const char* TilesetPathFormat = "Tilesets/{0}";

  // Loads set `id` at the atlas level nearest above pixelsPerUnit screen pixels per world unit
  // (0: full size). False (logged, nothing changed) when the set cannot be read. The set's other
  // levels are then decoded in the background; loading the level already shown does nothing.
  static bool RefreshData(int id, float pixelsPerUnit = 0);
  // Starts decoding on loader threads the page RefreshData(id, pixelsPerUnit) will load and the
  // set's background: the paths started (none, logged, when the set cannot be read).
  static std::vector<std::string> Prefetch(int id, float pixelsPerUnit = 0);
  // Reloads the current set at the level that fits; true when the level changed.
  static bool ChooseLevel(float pixelsPerUnit);
  static bool Loaded() { return loaded; }
  static int CurrentSet() { return currentSet; }
  static int CurrentDivisor() { return divisor; }

  // The face picture of a tile: the animal tiles by objective, the rest by kind.
  static const Platform::Sprite& GetSprite(int type, ObjectiveType objective);
  static const Platform::Sprite& GetSprite(ObjectiveType objective);
  static const Platform::Sprite& GetPowerupSprite(PowerupType powerup);
  static const Platform::Sprite& GetBlockerSprite(BlockerType blocker);
  // Wrap side pictures in the order left, right, top, bottom.
  static const Platform::Sprite& GetWrapSprite(bool upgraded, int side);
  // door: the Direction of the fence's door.
  static const Platform::Sprite& GetFenceSprite(Direction door, bool open);

  static inline Platform::Color SelectedColor{1, 1, 1, 1};
  static inline Platform::Color BlockedColor{0.6f, 0.6f, 0.6f, 1};
  static inline Platform::Color NormalColor{1, 1, 1, 1};
  static inline Platform::Sprite BgSample, Shadow, BlankTile, Body, Glow, Background;
  // State marks beside the tints (empty for a set that has none): hatching on blocked tiles,
  // corner brackets on hinted ones.
  static inline Platform::Sprite BlockedPattern, HintMark;
  // The keyboard's focus around a tile (the glow for a set that has none).
  static inline Platform::Sprite FocusRing;

 private:
  static inline std::unordered_map<int, Platform::Sprite> tileDict;
  static inline std::unordered_map<int, Platform::Sprite> blockers, powerups;
  static inline std::array<Platform::Sprite, 4> normalWraps, upgradedWraps, fences, openFences;
  static inline Platform::Sprite none;
  static inline std::vector<std::shared_ptr<Platform::Texture>> pages;  // the set's pages made so far
  static inline std::shared_ptr<Platform::Texture> currentPage;
  static inline std::string currentPagePath;
  static inline std::vector<std::string> prefetched;  // the set's other levels, decoding
  static inline bool loaded = false;
  static inline int currentSet = -1;
  static inline int divisor = 1;
};

}  // namespace Mahjong
