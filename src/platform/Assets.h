#pragma once
// Packaged pictures and sounds by resource path ("Skins/Bg1", "BGM/1_Classic"), found in the
// assets folder as Mahjong::Resources does (LUMORA_ASSETS, or assets/ beside the program).
// Loaded once and shared; UnloadUnused drops what nobody holds any more. A picture can be decoded
// ahead on a loader thread (Prefetch), so that loading it on the main thread only makes the texture.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Sprite.h"

namespace Platform {

class Audio;
class AudioClip;

class Assets {
 public:
  Assets(Graphics& graphics, Audio& audio);
  // Waits for the decodes still running.
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  // PNG (or any SDL_image format). Null (logged) when missing or not a picture. A picture being
  // prefetched is waited for, not decoded again.
  std::shared_ptr<Texture> LoadTexture(std::string_view path);
  // As LoadTexture, but a picture still decoding ahead is not waited for: an empty texture of the
  // given size stands for it (drawn as nothing) and gets its picture in the first frame after the
  // decode ends.
  std::shared_ptr<Texture> LoadTextureLater(std::string_view path, int width, int height);
  // Gives the pictures decoded meanwhile to the textures standing for them (once a frame).
  void FinishDecodes();
  // Starts decoding the picture on a loader thread, unless it is loaded or on its way already.
  void Prefetch(std::string_view path);
  // The loaded texture of the path, else null (nothing is loaded).
  std::shared_ptr<Texture> Cached(std::string_view path) const;
  // False while a prefetch of the picture is still decoding.
  bool Decoded(std::string_view path) const;
  // Gives up a prefetched picture that will not be wanted (its decode ends on its own).
  void DropPrefetched(std::string_view path);
  // The whole texture as a sprite; an invalid sprite when the texture is missing. A PNG still
  // decoding ahead is not waited for: its sprite has the size the file's header gives and shows
  // once the decode is done (as LoadTextureLater).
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
  // A decoded picture as the backend takes it: the surface (window, null), or premultiplied
  // pixels with their runs (headless).
  struct Decoding {
    SurfacePtr surface;
    std::vector<std::uint32_t> pixels;
    TexelRuns runs;
    int width = 0, height = 0;
  };
  static Decoding Decode(const std::string& path, bool retained);
  std::shared_ptr<Texture> Create(Decoding decoded);
  std::shared_ptr<Texture> MakeTexture(std::string_view path, Decoding decoded);
  void ForgetDropped();

  Graphics& graphics_;
  Audio& audio_;
  std::map<std::string, std::future<Decoding>, std::less<>> pending_;
  std::vector<std::future<Decoding>> dropped_;                             // ended before the cache goes
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> standIns_;  // pending ones, by path
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace Platform
