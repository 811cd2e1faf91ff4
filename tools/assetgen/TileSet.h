#pragma once
// One tile set as the game loads it: the ArtConfig "Tilesets/{id}" (JSON), the set's atlas
// "Tilesets/{id}/atlas", and the skin pictures "Skins/Bg{id}" and "Skins/Glow{id}".

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "Atlas.h"
#include "Blockers.h"
#include "FaceGlyphs.h"

namespace AssetGen {

// The kind faces at every level; the same in every set.
struct SharedFaces {
  std::map<std::string, std::array<Image, LevelCount>> byName;
};
SharedFaces DrawFaces(const FaceGlyphs& glyphs);

struct ArtSources {
  const SharedFaces& faces;
  const EmojiArt& emoji;
  const BlockerArt& blockers;
};

// The resource path of a sprite of set id, as the ArtConfig lists it.
std::string SpritePath(int id, const std::string& name);

// Writes the set's files under root. Throws std::runtime_error on a failed write.
void WriteTileSet(const std::filesystem::path& root, int id, const TileStyle& style, const ArtSources& art);

}  // namespace AssetGen
