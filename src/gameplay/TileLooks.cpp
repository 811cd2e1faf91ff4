/*
 * Blends a stack of sprites into one texture and keeps the result for the next tile with the same
 * stack. Get checks that each layer fits on the first one's texels and describes the stack in a
 * key, then returns the kept picture or makes a new one. If a source page has no pixels yet, the
 * picture starts empty and is filled in place when the last page arrives. Keys hold bare texture
 * addresses, so each entry also watches its sources and is remade once one has gone.
 */
#include "gameplay/TileLooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/Graphics.h"
#include "platform/PixelSpans.h"
#include "platform/Texture.h"

namespace Mahjong {
namespace {

using Platform::Sprite;
using Platform::Texture;

// One layer: its region and where its top-left texel lies in the picture (rows from the top).
struct Placed {
  // Not owned: it may be followed only while the texture is known to be alive.
  const Texture* texture;
  int x, y, w, h;
  int dx, dy;
  std::uint32_t tint;  // premultiplied 0xAARRGGBB, opaque
  bool operator==(const Placed&) const = default;
};

// Slots past count keep their defaults, so comparing the whole array is sound. Size, pivot and
// density belong here because the finished sprite takes them from the first layer.
struct Key {
  std::array<Placed, TileLooks::MaxLayers> layers{};
  std::size_t count = 0;
  int w = 0, h = 0;
  float pivotX = 0, pivotY = 0, pixelsPerUnit = 0;
  bool operator==(const Key&) const = default;
};

// Mixing depends on order, so the same layers stacked differently get different hashes as a rule.
// Region sizes and pivots are left out: equal keys still hash alike, and the full comparison tells
// the rest apart.
struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (std::size_t i = 0; i < k.count; ++i) {
      const Placed& p = k.layers[i];
      mix(reinterpret_cast<std::uintptr_t>(p.texture));
      mix(static_cast<std::uint64_t>(p.x) << 32 | static_cast<std::uint32_t>(p.y));
      mix(static_cast<std::uint64_t>(p.dx) << 32 | static_cast<std::uint32_t>(p.dy));
      mix(p.tint);
    }
    return static_cast<std::size_t>(h);
  }
};

// The sources are weak so that a kept picture does not hold its pages in memory; the sprite does
// own the made texture.
struct Entry {
  Sprite sprite;
  std::vector<std::weak_ptr<Texture>> sources;
};

std::unordered_map<Key, Entry, KeyHash>& Cache() {
  static std::unordered_map<Key, Entry, KeyHash> cache;
  return cache;
}

// Where sprite s lies in base's texels: the renderers share a position, so their pivots meet.
bool Place(const Sprite& base, const Sprite& s, Placed& p) {
  // Stack reads the region without checks, so it must lie inside its texture.
  if (s.Sliced() || s.pixelsPerUnit != base.pixelsPerUnit || s.x < 0 || s.y < 0 ||
      s.x + s.Width() > s.texture->Width() || s.y + s.Height() > s.texture->Height())
    return false;
  // Pivots count from the bottom, rows from the top. A base of 100 by 120 with pivot 0.5, 0.5 and
  // a face of 80 by 90 with pivot 0.5, 0.4 give left 50 - 40 = 10, bottom 60 - 36 = 24 and top 120
  // - 24 - 90 = 6.
  const float left = base.pivot.x * static_cast<float>(base.Width()) - s.pivot.x * static_cast<float>(s.Width());
  const float bottom = base.pivot.y * static_cast<float>(base.Height()) - s.pivot.y * static_cast<float>(s.Height());
  const float top = static_cast<float>(base.Height()) - bottom - static_cast<float>(s.Height());
  p.dx = static_cast<int>(std::lround(left));
  p.dy = static_cast<int>(std::lround(top));
  // Half a texel off cannot be copied exactly: an 81 wide face on that base gives 9.5 and is
  // refused.
  if (std::fabs(left - static_cast<float>(p.dx)) > 1e-3f || std::fabs(top - static_cast<float>(p.dy)) > 1e-3f)
    return false;
  p.texture = s.texture.get();
  p.x = s.x, p.y = s.y, p.w = s.Width(), p.h = s.Height();
  // Keeps Stack from writing outside the picture.
  return p.dx >= 0 && p.dy >= 0 && p.dx + p.w <= base.Width() && p.dy + p.h <= base.Height();
}

// Unpacks what Get packed; lanes spreads the four channels over 16 bits each, alpha highest.
Platform::Pixels::Tinting TintingOf(std::uint32_t tint) {
  Platform::Pixels::Tinting t;
  t.a = tint >> 24, t.r = (tint >> 16) & 255, t.g = (tint >> 8) & 255, t.b = tint & 255;
  t.plain = tint == 0xffffffffu;
  t.lanes = std::uint64_t{t.a} << 48 | std::uint64_t{t.r} << 32 | std::uint64_t{t.g} << 16 | t.b;
  return t;
}

// The layers drawn one over another onto clear texels with the raster's own row drawing, so
// each texel is the one the raster makes at 1:1; the layer textures all have pixels.
std::shared_ptr<Texture> Stack(const Key& key) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(key.w) * static_cast<std::size_t>(key.h), 0);
  for (std::size_t i = 0; i < key.count; ++i) {
    const Placed& p = key.layers[i];
    const Platform::Pixels::Tinting tint = TintingOf(p.tint);
    const std::uint32_t* texels = p.texture->Pixels();
    const Platform::TexelRuns& runs = p.texture->Runs();
    for (int row = 0; row < p.h; ++row) {
      const int ty = p.y + row;
      std::uint32_t* line = out.data() + static_cast<std::size_t>(p.dy + row) * static_cast<std::size_t>(key.w);
      // Start and step are in 1/65536 of a texel, so each output texel takes exactly one source
      // texel.
      Platform::Pixels::UprightSpan(
          line, p.dx, p.dx + p.w, texels + static_cast<std::size_t>(ty) * static_cast<std::size_t>(p.texture->Width()),
          runs.Empty() ? nullptr : runs.Row(ty), p.x << 16, 1 << 16, std::uint64_t{1} << 16, tint);
    }
  }
  // Found before the texels are moved into the new texture, which leaves out empty.
  Platform::TexelRuns found = Texture::FindRuns(out, key.w, key.h);
  return Platform::Engine::Current().graphics().CreateTexture(key.w, key.h, std::move(out), std::move(found));
}

bool AllHavePixels(const Key& key) {
  for (std::size_t i = 0; i < key.count; ++i)
    if (!key.layers[i].texture->Pixels()) return false;
  return true;
}

}  // namespace

// Refusals come before the cache is touched, so it holds only stacks that can be made. The
// reference stays good while other stacks are added, as map entries do not move, but not past
// Clear.
const Sprite& TileLooks::Get(std::span<const Layer> layers) {
  static const Sprite none;
  if (!Enabled || layers.empty() || layers.size() > MaxLayers) return none;
  Platform::Engine* engine = Platform::Engine::TryCurrent();
  if (!engine || !engine->graphics().Retained()) return none;
  const Sprite& base = *layers[0].sprite;
  if (!base.Valid() || base.Sliced()) return none;
  Key key;
  key.count = layers.size();
  key.w = base.Width(), key.h = base.Height();
  key.pivotX = base.pivot.x, key.pivotY = base.pivot.y, key.pixelsPerUnit = base.pixelsPerUnit;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const Layer& l = layers[i];
    Placed& p = key.layers[i];
    if (!l.sprite->Valid() || !Place(base, *l.sprite, p)) return none;
    const Platform::Pixels::Tinting t = Platform::Pixels::TintOf(l.color);
    if (t.a != 255) return none;
    p.tint = t.a << 24 | t.r << 16 | t.g << 8 | t.b;
  }
  auto [it, added] = Cache().try_emplace(key);
  Entry& entry = it->second;
  // A source gone since (its address reused by another texture) makes it anew.
  if (!added && std::none_of(entry.sources.begin(), entry.sources.end(), [](const auto& s) { return s.expired(); }))
    return entry.sprite;
  // An entry being remade still lists its old sources.
  entry.sources.clear();
  for (const Layer& l : layers) entry.sources.push_back(l.sprite->texture);
  std::shared_ptr<Texture> made;
  if (AllHavePixels(key)) {
    made = Stack(key);
  } else {
    // A page still decoding: drawn as nothing meanwhile, as the page itself is.
    made = Platform::Engine::Current().graphics().CreateTexture(key.w, key.h, {}, {});
    // The picture and pages are captured weakly, so waiting keeps none of them alive.
    const auto fill = [key, target = std::weak_ptr<Texture>(made), sources = entry.sources] {
      auto picture = target.lock();
      if (!picture || picture->Pixels()) return;
      // Holds every page while Stack follows the key's bare pointers.
      std::vector<std::shared_ptr<Texture>> held;
      for (const auto& s : sources) {
        held.push_back(s.lock());
        if (!held.back()) return;
      }
      if (!AllHavePixels(key)) return;  // another page is still on its way: its turn fills it
      // Fills the same texture object, so sprites already handed out show the picture without
      // another Get.
      picture->Adopt(*Stack(key));
    };
    for (std::size_t i = 0; i < key.count; ++i) {
      Texture* page = layers[i].sprite->texture.get();
      // Registers once per page: for layers on pages A, A, B only the first and third ask.
      const bool first = std::none_of(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(i),
                                      [page](const Layer& l) { return l.sprite->texture.get() == page; });
      if (first && !page->Pixels()) page->WhenPixels(fill);
    }
  }
  Sprite& sprite = entry.sprite;
  sprite = Sprite{};
  sprite.texture = std::move(made);
  sprite.w = key.w, sprite.h = key.h;
  sprite.pivot = base.pivot;
  sprite.pixelsPerUnit = base.pixelsPerUnit;
  return sprite;
}

void TileLooks::Clear() { Cache().clear(); }

// Includes pictures still waiting for their pixels.
std::size_t TileLooks::Count() { return Cache().size(); }

}  // namespace Mahjong
