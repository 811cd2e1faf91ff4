/*
 * Builds one tile set: draws each sprite at every level, packs the sprites into an atlas, and
 * writes it with the background, the skin glow and a JSON config. The sprite name is the only link
 * between the drawing half and the config half of WriteTileSet, so all sprites have to be in the
 * atlas before the config looks them up. The kind faces do not depend on a style; DrawFaces makes
 * them separately and they come in through ArtSources.
 */
#include "TileSet.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "Fence.h"
#include "Objectives.h"
#include "Png.h"
#include "Powerups.h"
#include "Skins.h"
#include "TileBody.h"

namespace AssetGen {

namespace {

using Json = nlohmann::ordered_json;

Json ColorJson(Color c) { return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}}; }

// Draws one picture at every level.
std::array<Image, LevelCount> EveryLevel(const std::function<Image(const Detail&)>& draw) {
  // Draws afresh for each level rather than shrinking one picture, because the line widths depend
  // on the divisor.
  std::array<Image, LevelCount> levels;
  for (int i = 0; i < LevelCount; ++i) levels[i] = draw(Detail{LevelDivisors[i]});
  return levels;
}

// The position in this list is cast to WrapSide, so its order has to match that enum. The door
// list below has Top and Right the other way round, so the two cannot be swapped.
const char* const WrapSideNames[] = {"Left", "Right", "Top", "Bottom"};
const char* const DoorSideNames[] = {"Left", "Top", "Right", "Bottom"};

}  // namespace

SharedFaces DrawFaces(const FaceGlyphs& glyphs) {
  const Canvas canvas = TileCanvas();
  std::vector<const FaceKind*> kinds;
  for (const auto* list : {&SingleKinds(), &FlowerKinds(), &SeasonKinds()}) {
    // Keeps pointers into the kind lists, which must stay unchanged until the names are copied at
    // the end.
    for (const FaceKind& k : *list) kinds.push_back(&k);
  }
  // Sized before the threads start and never resized. Each worker writes only its own level of
  // each entry, so no lock is needed, but glyphs.Face must allow calls from several threads at
  // once.
  std::vector<std::array<Image, LevelCount>> drawn(kinds.size());
  std::vector<std::thread> workers;
  for (int level = 0; level < LevelCount; ++level) {
    // level is captured by value because the loop changes it while the workers run. The rest is
    // captured by reference, which holds because the threads are joined before these locals go
    // away.
    workers.emplace_back([&, level] {
      for (size_t i = 0; i < kinds.size(); ++i)
        drawn[i][level] = glyphs.Face(*kinds[i], canvas, Detail{LevelDivisors[level]});
    });
  }
  for (std::thread& t : workers) t.join();
  SharedFaces faces;
  // Only after the join may the pictures be moved out. A repeated name would replace the earlier
  // entry.
  for (size_t i = 0; i < kinds.size(); ++i) faces.byName[kinds[i]->name] = std::move(drawn[i]);
  return faces;
}

std::string SpritePath(int id, const std::string& name) { return "Tilesets/" + std::to_string(id) + "/" + name; }

void WriteTileSet(const std::filesystem::path& root, int id, const TileStyle& style, const ArtSources& art) {
  const Canvas tile = TileCanvas();
  const Canvas fence = FenceCanvas();
  Atlas atlas;
  // The pivot is the centre of the face, not of the canvas: (80, 105) on the 180 x 236 tile
  // canvas. That keeps sprites sharing a canvas aligned when stacked.
  auto add = [&](const std::string& name, const Canvas& c, std::array<Image, LevelCount> levels) {
    atlas.Add({name, std::move(levels), c.PivotX(), c.PivotY()});
  };

  // Drawn once per level and kept, since every animal and power-up tile starts from the same body.
  // fromBody pairs each body with the Detail of its own level.
  const auto bodies = EveryLevel([&](const Detail& d) { return DrawBody(tile, style, d, style.face); });
  auto fromBody = [&](const std::function<Image(const Image&, const Detail&)>& draw) {
    std::array<Image, LevelCount> levels;
    for (int i = 0; i < LevelCount; ++i) levels[i] = draw(bodies[i], Detail{LevelDivisors[i]});
    return levels;
  };
  add("body", tile, bodies);
  add("shadow", tile, EveryLevel([&](const Detail&) { return DrawShadow(tile); }));
  add("glow", tile, EveryLevel([&](const Detail& d) { return DrawGlow(tile, style.glow, d); }));
  add("blockedHatch", tile, EveryLevel([&](const Detail& d) { return DrawBlockedHatch(tile, d); }));
  add("hintMark", tile, EveryLevel([&](const Detail& d) { return DrawHintMark(tile, style.glow, d); }));
  add("focusRing", tile, EveryLevel([&](const Detail& d) { return DrawFocusRing(tile, d); }));
  add("blank", tile, EveryLevel([&](const Detail& d) {
        // The blank tile has its own face colour, so it cannot start from the stored bodies.
        return DrawBlankTile(DrawBody(tile, style, d, style.blank), tile, art.emoji, d);
      }));
  for (const auto& [name, levels] : art.faces.byName) add(name, tile, levels);
  for (const AnimalKind& animal : Animals()) {
    add(animal.name, tile,
        fromBody([&](const Image& body, const Detail& d) { return DrawAnimalTile(body, tile, animal, art.emoji, d); }));
  }
  for (const PowerupKind& p : Powerups()) {
    add(p.name, tile,
        fromBody([&](const Image& body, const Detail& d) { return DrawPowerupTile(body, tile, p, art.emoji, d); }));
  }
  const BlockerArt& b = art.blockers;
  add("hidden", tile, EveryLevel([&](const Detail& d) { return b.Hidden(tile, style, d); }));
  add("frozen", tile, EveryLevel([&](const Detail& d) { return b.Frozen(tile, d); }));
  add("wrapNormal", tile, EveryLevel([&](const Detail& d) { return b.WrapWhole(tile, WrapKind::Normal, d); }));
  add("wrapUpgraded", tile, EveryLevel([&](const Detail& d) { return b.WrapWhole(tile, WrapKind::Upgraded, d); }));
  add("flipBack", tile, EveryLevel([&](const Detail& d) { return b.FlipBack(tile, style, d); }));
  for (int side = 0; side < 4; ++side) {
    for (WrapKind kind : {WrapKind::Normal, WrapKind::Upgraded}) {
      // Gives names such as wrapNormalLeft. The config rebuilds them from the same side list, so a
      // change to the pattern has to be made in both places.
      const std::string name =
          std::string(kind == WrapKind::Normal ? "wrapNormal" : "wrapUpgraded") + WrapSideNames[side];
      add(name, tile, EveryLevel([&](const Detail& d) { return b.Wrap(tile, kind, static_cast<WrapSide>(side), d); }));
    }
  }
  // The pen is the same for every door, so it is drawn once per level and reused for each side,
  // open and closed.
  const auto pens = EveryLevel([&](const Detail& d) { return DrawFenceBody(fence, style, d); });
  for (int side = 0; side < FenceDoorSides; ++side) {
    for (bool open : {false, true}) {
      std::array<Image, LevelCount> levels;
      // side also picks the name from DoorSideNames, so FenceDoorSides must not exceed that list's
      // four entries.
      for (int i = 0; i < LevelCount; ++i) levels[i] = DrawFence(pens[i], fence, Detail{LevelDivisors[i]}, side, open);
      add(std::string(open ? "fenceOpen" : "fence") + DoorSideNames[side], fence, std::move(levels));
    }
  }
  const Image background = DrawBackground(style);
  const Image sample = DrawBackgroundSample(background);
  // The sample is the same picture at every level and has no tile canvas, so its pivot is simply
  // its middle.
  atlas.Add({"bgSample", {sample, sample, sample}, SampleWidth * 0.5f, SampleHeight * 0.5f});

  const std::string set = std::to_string(id);
  atlas.Write(root / "Tilesets" / set);
  WritePng(root / "Skins" / ("Bg" + set + ".png"), background);
  WritePng(root / "Skins" / ("Glow" + set + ".png"), DrawSkinGlow(style));

  auto path = [&](const std::string& name) {
    // Turns a misspelt or forgotten sprite into an error here instead of a dead path in the
    // config. The atlas and skin pictures are already written by then, but the JSON is not.
    if (!atlas.Has(name)) throw std::logic_error("ArtConfig names a sprite the atlas lacks: " + name);
    return SpritePath(id, name);
  };
  auto paths = [&](auto&& names) {
    Json list = Json::array();
    // Keeps the order of the names, so each config array follows the order of its kind or side
    // list.
    for (const std::string& n : names) list.push_back(path(n));
    return list;
  };
  auto kindNames = [](const std::vector<FaceKind>& kinds) {
    std::vector<std::string> names;
    for (const FaceKind& k : kinds) names.push_back(k.name);
    return names;
  };
  std::vector<std::string> animals, powerups, normalWraps, upgradedWraps, fences, openFences;
  for (const AnimalKind& a : Animals()) animals.push_back(a.name);
  for (const PowerupKind& p : Powerups()) powerups.push_back(p.name);
  for (const char* side : WrapSideNames) {
    normalWraps.push_back(std::string("wrapNormal") + side);
    upgradedWraps.push_back(std::string("wrapUpgraded") + side);
  }
  for (const char* side : DoorSideNames) {
    fences.push_back(std::string("fence") + side);
    openFences.push_back(std::string("fenceOpen") + side);
  }

  // ordered_json keeps keys in the order they are set, so the file's layout follows the lines
  // below.
  Json config;
  config["selectedColor"] = ColorJson(style.selected);
  config["blockedColor"] = ColorJson(style.blocked);
  config["normalColor"] = ColorJson(style.normal);
  config["blankTile"] = path("blank");
  config["bgSample"] = path("bgSample");
  config["shadow"] = path("shadow");
  config["normalTileSprites"] = paths(kindNames(SingleKinds()));
  config["groupTile1Sprites"] = paths(kindNames(FlowerKinds()));
  config["groupTile2Sprites"] = paths(kindNames(SeasonKinds()));
  config["objectiveTleSprites"] = paths(animals);
  config["blockerTileSprites"] =
      paths(std::vector<std::string>{"hidden", "frozen", "wrapNormal", "wrapUpgraded", "flipBack"});
  config["normalBlockerTileSprites"] = paths(normalWraps);
  config["upgradedBlockerTileSprites"] = paths(upgradedWraps);
  config["powerupTileSprites"] = paths(powerups);
  // Beyond the fields the game's tile utilities read: what the tile template draws with.
  config["name"] = style.name;
  config["atlas"] = "Tilesets/" + set + "/atlas";
  config["tileBody"] = path("body");
  config["glow"] = path("glow");
  config["blockedPattern"] = path("blockedHatch");
  config["hintMark"] = path("hintMark");
  config["focusRing"] = path("focusRing");
  config["fenceSprites"] = paths(fences);
  config["fenceOpenSprites"] = paths(openFences);
  config["background"] = "Skins/Bg" + set;

  const auto file = root / "Tilesets" / (set + ".json");
  std::ofstream out(file);
  out << config.dump(1) << '\n';
  // Also catches a file that could not be opened: the stream is then already in a failed state and
  // the write above does nothing.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace AssetGen
