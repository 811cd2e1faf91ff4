#pragma once
// Reads the generator's output in the build tree the way the game will: the ArtConfig, the
// atlas index and its pages.

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Atlas.h"
#include "Png.h"

namespace TestSupport {

inline std::filesystem::path Root() { return LUMORA_GENERATED_ASSETS_DIR; }

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("missing " + file.string());
  return nlohmann::json::parse(in);
}

// The tile set numbers present: 0, 1, ... up to the first missing one.
inline std::vector<int> TileSetIds() {
  std::vector<int> ids;
  while (std::filesystem::exists(Root() / "Tilesets" / (std::to_string(ids.size()) + ".json"))) {
    ids.push_back(static_cast<int>(ids.size()));
  }
  return ids;
}

struct TileSetFiles {
  int id = 0;
  nlohmann::json config, atlas;
  std::array<AssetGen::Image, AssetGen::LevelCount> pages;

  explicit TileSetFiles(int set) : id(set) {
    const auto folder = Root() / "Tilesets" / std::to_string(set);
    config = ReadJson(Root() / "Tilesets" / (std::to_string(set) + ".json"));
    atlas = ReadJson(folder / "atlas.json");
    for (int level = 0; level < AssetGen::LevelCount; ++level) {
      pages[level] = AssetGen::ReadPng(folder / atlas.at("levels").at(level).at("file").get<std::string>());
    }
  }

  // The sprite name of a resource path of this set ("Tilesets/0/char1" -> "char1"); empty
  // when the path belongs to no sprite of this set.
  std::string SpriteName(const std::string& path) const {
    const std::string prefix = "Tilesets/" + std::to_string(id) + "/";
    if (path.rfind(prefix, 0) != 0) return {};
    const std::string name = path.substr(prefix.size());
    return atlas.at("sprites").contains(name) ? name : std::string{};
  }

  // The sprite placed with its pivot at the centre of a canvas of the tile's size, at a level,
  // so that pictures of one set can be compared pixel by pixel.
  AssetGen::Image OnCanvas(const std::string& name, int level, int width, int height) const {
    const int div = AssetGen::LevelDivisors[level];
    const auto& s = atlas.at("sprites").at(name);
    const AssetGen::Bounds r{s.at("x").get<int>() / div, s.at("y").get<int>() / div,
                             (s.at("x").get<int>() + s.at("w").get<int>()) / div,
                             (s.at("y").get<int>() + s.at("h").get<int>()) / div};
    AssetGen::Image canvas(width, height);
    // The pivot is a fraction of the region, measured upward from its bottom edge.
    const int dx = static_cast<int>(std::lround(width * 0.5f - s.at("pivotX").get<float>() * r.Width()));
    const int dy = static_cast<int>(std::lround(height * 0.5f - (1.0f - s.at("pivotY").get<float>()) * r.Height()));
    canvas.Draw(AssetGen::Crop(pages[level], r), dx, dy);
    return canvas;
  }
};

}  // namespace TestSupport
