#pragma once
// Packaged pictures and sounds by resource path ("Skins/Bg1", "BGM/1_Classic"), found in the
// assets folder as Mahjong::Resources does (LUMORA_ASSETS, or assets/ beside the program).
// Loaded once and shared; UnloadUnused drops what nobody holds any more.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Graphics.h"
#include "platform/Sprite.h"

namespace Platform {

class Audio;
class AudioClip;

class Assets {
 public:
  Assets(Graphics& graphics, Audio& audio) : graphics_(graphics), audio_(audio) {}

  // PNG (or any SDL_image format). Null (logged) when missing or not a picture.
  std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // The whole texture as a sprite; an invalid sprite when the texture is missing.
  Sprite LoadSprite(std::string_view path, float pixelsPerUnit = 100);
  // WAV or OGG; streamed clips are music. Null (logged) when missing or not a sound.
  std::shared_ptr<AudioClip> LoadAudio(std::string_view path, bool streamed = false);
  // The decoded picture of a resource, for code that draws into it; null when missing.
  static SurfacePtr LoadSurface(std::string_view path);
  // The one picture decoder (PNG or any SDL_image format) for packaged and stored files alike.
  // Null, logged as "<source>: not a picture (...)", when the bytes are not a picture.
  static SurfacePtr DecodePicture(std::span<const std::uint8_t> bytes, std::string_view source);
  // Forgets every cached asset that only this cache still holds.
  void UnloadUnused();
  int CachedCount() const { return static_cast<int>(textures_.size() + clips_.size()); }

 private:
  Graphics& graphics_;
  Audio& audio_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace Platform
