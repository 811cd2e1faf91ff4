#include "platform/Assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "base/Log.h"
#include "data/Resources.h"
#include "platform/Audio.h"

namespace Platform {

SurfacePtr Assets::LoadSurface(std::string_view path) {
  auto bytes = Mahjong::Resources::LoadResourceBytes(path);
  if (!bytes) {
    Mahjong::ErrorLog(fmt::format("Resource not found: {}", path));
    return nullptr;
  }
  return DecodePicture(*bytes, path);
}

SurfacePtr Assets::DecodePicture(std::span<const std::uint8_t> bytes, std::string_view source) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr s(rw ? IMG_Load_RW(rw, 1) : nullptr);
  if (!s) Mahjong::ErrorLog(fmt::format("{}: not a picture ({})", source, IMG_GetError()));
  return s;
}

std::shared_ptr<Texture> Assets::LoadTexture(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  SurfacePtr s = LoadSurface(path);
  if (!s) return nullptr;
  auto t = graphics_.CreateTexture(*s);
  textures_.emplace(std::string(path), t);
  return t;
}

Sprite Assets::LoadSprite(std::string_view path, float pixelsPerUnit) {
  auto t = LoadTexture(path);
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
