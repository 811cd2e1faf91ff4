#include "platform/Assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

#include "base/Log.h"
#include "data/Resources.h"
#include "platform/Audio.h"
#include "platform/SoftwareRaster.h"

namespace Platform {
namespace {

// Width and height from a PNG file's header, without decoding it; nullopt for anything else.
std::optional<std::pair<int, int>> PngSize(std::string_view path) {
  const auto file = Mahjong::Resources::FindResource(path);
  if (!file) return std::nullopt;
  std::array<unsigned char, 24> head{};
  std::ifstream in(*file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head.data(), Signature, sizeof Signature) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  // PNG numbers are big-endian: the bytes 00 00 04 38 give 1080. IHDR is the first chunk, so the
  // width stands at byte 16 and the height at byte 20.
  auto be = [&](int at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  const std::uint32_t w = be(16), h = be(20);
  // The upper bound of 65536 a side keeps both casts to int in range; on nullopt LoadSprite falls
  // back to a load that waits.
  if (w == 0 || h == 0 || w > 1 << 16 || h > 1 << 16) return std::nullopt;
  return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

Assets::Assets(Graphics& graphics, Audio& audio) : graphics_(graphics), audio_(audio) {
  // The decoder's lazy set-up is not safe to run on two threads at once: done here, once.
  IMG_Init(IMG_INIT_PNG);
}

// A future from std::async blocks in its destructor until its task ends, so destroying pending_
// and dropped_ is what does the waiting.
Assets::~Assets() = default;

SurfacePtr Assets::LoadSurface(std::string_view path) {
  auto bytes = Mahjong::Resources::LoadResourceBytes(path);
  if (!bytes) {
    Mahjong::ErrorLog(fmt::format("Resource not found: {}", path));
    return nullptr;
  }
  return DecodePicture(*bytes, path);
}

SurfacePtr Assets::DecodePicture(std::span<const std::uint8_t> bytes, std::string_view source) {
  // The bytes are read in place, so they must last until this call returns. The 1 passed to
  // IMG_Load_RW makes it close rw, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr s(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!s) Mahjong::ErrorLog(fmt::format("{}: not a picture ({})", source, IMG_GetError()));
  return s;
}

// Works only on its arguments and locals, since Prefetch runs it on a loader thread. The result
// holds either a surface or, when retained, pixels with their runs, and Create picks the texture
// call by which one is there. A failed load leaves both empty, which Create turns into null.
Assets::Decoding Assets::Decode(const std::string& path, bool retained) {
  Decoding d;
  d.surface = LoadSurface(path);
  if (!d.surface) return d;
  d.width = d.surface->w;
  d.height = d.surface->h;
  if (retained) {
    d.pixels = SoftwareRaster::ToPixels(*d.surface);
    d.runs = Texture::FindRuns(d.pixels, d.width, d.height);
    d.surface.reset();
  }
  return d;
}

std::shared_ptr<Texture> Assets::Create(Decoding d) {
  if (d.surface) return graphics_.CreateTexture(*d.surface);
  if (!d.pixels.empty()) return graphics_.CreateTexture(d.width, d.height, std::move(d.pixels), std::move(d.runs));
  return nullptr;
}

std::shared_ptr<Texture> Assets::MakeTexture(std::string_view path, Decoding d) {
  auto t = Create(std::move(d));
  // A failure is not cached, so the next load of the path tries again.
  if (t) textures_.emplace(std::string(path), t);
  return t;
}

std::shared_ptr<Texture> Assets::LoadTexture(std::string_view path) {
  if (auto standIn = standIns_.find(path); standIn != standIns_.end()) {
    // Wanted now: its picture is waited for.
    auto t = standIn->second;
    if (auto it = pending_.find(path); it != pending_.end()) {
      if (auto made = Create(it->second.get())) t->Adopt(*made);
      pending_.erase(it);
    }
    standIns_.erase(standIn);
    return t;
  }
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  ForgetDropped();
  if (auto it = pending_.find(path); it != pending_.end()) {
    Decoding d = it->second.get();
    pending_.erase(it);
    return MakeTexture(path, std::move(d));
  }
  return MakeTexture(path, Decode(std::string(path), graphics_.Retained()));
}

std::shared_ptr<Texture> Assets::LoadTextureLater(std::string_view path, int width, int height) {
  auto it = pending_.find(path);
  // Asked for again while still decoding: the same stand-in, still not waited for.
  if (auto standIn = standIns_.find(path); standIn != standIns_.end() && it != pending_.end() &&
                                           it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return standIn->second;
  // Nothing here waits for a loader thread: the texture is known, its decode has ended, or no
  // prefetch was started. In the last case LoadTexture decodes at once on the calling thread.
  if (textures_.contains(path) || it == pending_.end() ||
      it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    return LoadTexture(path);
  auto standIn = graphics_.CreateTexture(width, height, {}, {});
  // The entry in textures_ lets Cached and later loads share this object; the one in standIns_
  // makes FinishDecodes deliver its picture.
  textures_.emplace(std::string(path), standIn);
  standIns_.emplace(std::string(path), standIn);
  return standIn;
}

void Assets::FinishDecodes() {
  for (auto it = standIns_.begin(); it != standIns_.end();) {
    auto decoding = pending_.find(it->first);
    // A wait of zero seconds only polls, so a decode still running is left for a later frame.
    if (decoding != pending_.end() && decoding->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    if (decoding != pending_.end()) {
      auto made = Create(decoding->second.get());
      pending_.erase(decoding);
      if (made) it->second->Adopt(*made);
    }
    it = standIns_.erase(it);
  }
}

void Assets::Prefetch(std::string_view path) {
  ForgetDropped();
  if (textures_.contains(path) || pending_.contains(path)) return;
  // The path is copied and Retained() is read before the thread starts: the caller's string_view
  // may be gone by the time the task runs, and graphics_ stays off the loader thread.
  pending_.emplace(std::string(path),
                   std::async(std::launch::async, [path = std::string(path), retained = graphics_.Retained()] {
                     Decoding d = Decode(path, retained);
                     SDL_TLSCleanup();  // this thread's decoder error text, which SDL would not free
                     return d;
                   }));
}

std::shared_ptr<Texture> Assets::Cached(std::string_view path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second;
}

bool Assets::Decoded(std::string_view path) const {
  auto it = pending_.find(path);
  // A path that was never prefetched also counts as decoded: true means that no loader thread has
  // to be waited for.
  return it == pending_.end() || it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Assets::DropPrefetched(std::string_view path) {
  if (auto it = pending_.find(path); it != pending_.end()) {
    // Moved aside rather than just erased: destroying the future of a running task would block the
    // caller until the decode ended.
    dropped_.push_back(std::move(it->second));
    pending_.erase(it);
  }
}

void Assets::ForgetDropped() {
  // Only finished decodes are removed, so destroying their futures does not block.
  std::erase_if(dropped_, [](const std::future<Decoding>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

Sprite Assets::LoadSprite(std::string_view path, float pixelsPerUnit) {
  std::shared_ptr<Texture> t;
  // A sprite needs its texture's size at once, before the pixels exist, so it is taken from the
  // file header. When the header gives none, t stays null and the load below waits for the decode.
  if (!Decoded(path))
    if (const auto size = PngSize(path)) t = LoadTextureLater(path, size->first, size->second);
  if (!t) t = LoadTexture(path);
  return t ? Sprite::Whole(std::move(t), pixelsPerUnit) : Sprite{};
}

std::shared_ptr<AudioClip> Assets::LoadAudio(std::string_view path, bool streamed) {
  // The same file may be wanted both ways: a streamed clip is cached apart from a decoded one.
  const std::string key = std::string(path) + (streamed ? "|stream" : "");
  if (auto it = clips_.find(key); it != clips_.end()) return it->second;
  auto bytes = Mahjong::Resources::LoadResourceBytes(path);
  if (!bytes) {
    Mahjong::ErrorLog(fmt::format("Resource not found: {}", path));
    return nullptr;
  }
  auto clip = audio_.LoadClip(*bytes, std::string(path), streamed);
  if (clip) clips_.emplace(key, clip);
  return clip;
}

void Assets::UnloadUnused() {
  std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
  std::erase_if(clips_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

}  // namespace Platform
