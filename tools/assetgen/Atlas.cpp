/*
 * Collects sprites and writes them as one packed page per level plus a JSON index. Add checks
 * names and sizes at once, so that Write can crop every level of a sprite with one rectangle.
 * Write trims, packs in full-size pixels, draws the pages on one thread each and saves the index
 * last, so a failed page leaves no new index behind.
 */
#include "Atlas.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "Png.h"

namespace AssetGen {

namespace {

std::string PageFile(int divisor) { return "atlas-" + std::to_string(divisor) + ".png"; }

// Integer division drops the remainder, which rounds down only for values that are not negative;
// canvas coordinates are not. With an alignment of 4, 13 would go down to 12 and up to 16.
int AlignDown(int v) { return v / LevelAlign * LevelAlign; }
int AlignUp(int v) { return (v + LevelAlign - 1) / LevelAlign * LevelAlign; }

// Points into sprites_, which Write leaves unchanged. The position is in pixels of the full-size
// page and is divided by the divisor when drawn.
struct Placed {
  const AtlasSprite* sprite;
  Bounds trim;  // the sprite's visible part, in its canvas
  int x = 0, y = 0;
};

}  // namespace

void Atlas::Add(AtlasSprite sprite) {
  if (Has(sprite.name)) throw std::logic_error("atlas sprite added twice: " + sprite.name);
  for (const Image& level : sprite.levels) {
    if (level.Width() != sprite.levels[0].Width() || level.Height() != sprite.levels[0].Height() ||
        level.Width() % LevelAlign != 0 || level.Height() % LevelAlign != 0) {
      throw std::logic_error("atlas sprite with unaligned or mismatched levels: " + sprite.name);
    }
  }
  sprites_.push_back(std::move(sprite));
}

bool Atlas::Has(const std::string& name) const {
  return std::any_of(sprites_.begin(), sprites_.end(), [&](const AtlasSprite& s) { return s.name == name; });
}

void Atlas::Write(const std::filesystem::path& folder) const {
  std::vector<Placed> placed;
  for (const AtlasSprite& s : sprites_) {
    Bounds trim;
    // The union over the levels gives one region that holds the visible pixels of them all,
    // although their line weights differ.
    for (const Image& level : s.levels) trim = Union(trim, AlphaBounds(level, 1.0f / 255.0f));
    if (trim.Empty()) throw std::runtime_error("atlas sprite without a visible pixel: " + s.name);
    // Rounding outwards loses no visible pixel, and cannot leave the canvas because Add accepts
    // only aligned canvas sizes.
    trim = {AlignDown(trim.x0), AlignDown(trim.y0), AlignUp(trim.x1), AlignUp(trim.y1)};
    placed.push_back({&s, trim});
  }
  // Shelf packing, tallest first; the name breaks ties so the layout never depends on order.
  std::vector<Placed*> order;
  // Sorting pointers leaves placed in the order of Add, which the index follows. They stay valid
  // because placed no longer grows.
  for (Placed& p : placed) order.push_back(&p);
  std::sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) {
    if (a->trim.Height() != b->trim.Height()) return a->trim.Height() > b->trim.Height();
    return a->sprite->name < b->sprite->name;
  });
  int x = AtlasPadding, y = AtlasPadding, shelf = 0;
  for (Placed* p : order) {
    // A sprite 200 wide needs 208 with its padding, so it fits while x is at most 1840; beyond
    // that a new shelf starts below the tallest sprite of this one.
    if (x + p->trim.Width() + AtlasPadding > AtlasWidth) {
      x = AtlasPadding;
      y += shelf + AtlasPadding;
      shelf = 0;
    }
    p->x = x;
    p->y = y;
    x += AlignUp(p->trim.Width() + AtlasPadding);
    shelf = std::max(shelf, p->trim.Height());
  }
  const int height = AlignUp(y + shelf + AtlasPadding);

  nlohmann::ordered_json index;
  index["pixelsPerUnit"] = pixelsPerUnit_;
  index["levels"] = nlohmann::ordered_json::array();
  // The pages are independent: compress them side by side.
  std::array<std::thread, LevelCount> writers;
  // An exception that leaves a thread ends the program, so each writer parks its own in the slot
  // of its level; separate slots need no lock.
  std::array<std::exception_ptr, LevelCount> errors;
  for (int level = 0; level < LevelCount; ++level) {
    const int div = LevelDivisors[level];
    index["levels"].push_back(
        {{"file", PageFile(div)}, {"divisor", div}, {"width", AtlasWidth / div}, {"height", height / div}});
    // The level and divisor are copied because the loop moves on while the thread runs; the rest
    // is shared by reference and outlives the joins.
    writers[level] = std::thread([&, level, div] {
      try {
        Image page(AtlasWidth / div, height / div);
        for (const Placed& p : placed)
          page.Draw(Downscale(Crop(p.sprite->levels[level], p.trim), div), p.x / div, p.y / div);
        WritePng(folder / PageFile(div), page);
      } catch (...) {
        errors[level] = std::current_exception();
      }
    });
  }
  // All threads are joined before anything is rethrown, since destroying a joinable thread
  // terminates the program.
  for (std::thread& t : writers) t.join();
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
  nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
  for (const Placed& p : placed) {
    // The pivot moves from canvas pixels to a fraction of the trimmed region, with y turned
    // upwards: pivotY 130 in a region from 20 with height 200 gives 1 - 110 / 200 = 0.45.
    sprites[p.sprite->name] = {{"x", p.x},
                               {"y", p.y},
                               {"w", p.trim.Width()},
                               {"h", p.trim.Height()},
                               {"pivotX", (p.sprite->pivotX - p.trim.x0) / p.trim.Width()},
                               {"pivotY", 1.0f - (p.sprite->pivotY - p.trim.y0) / p.trim.Height()}};
  }
  index["sprites"] = std::move(sprites);
  std::ofstream out(folder / "atlas.json");
  out << index.dump(1) << '\n';
  if (!out) throw std::runtime_error("cannot write " + (folder / "atlas.json").string());
}

}  // namespace AssetGen
