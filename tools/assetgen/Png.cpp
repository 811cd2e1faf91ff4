/*
 * Saves and loads pictures as PNG through SDL surfaces, converting between premultiplied floats
 * and 8-bit straight alpha on the way.
 */
#include "Png.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <stdexcept>

namespace AssetGen {

void WritePng(const std::filesystem::path& file, const Image& image) {
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::vector<uint8_t> rgba = ToRgba8(image);
  // The surface uses the vector's memory without copying it, so rgba must outlive the surface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), image.Width(), image.Height(), 32,
                                                            image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error("cannot make a surface for " + file.string() + ": " + SDL_GetError());
  const int rc = IMG_SavePNG(surface, file.string().c_str());
  // Freed before the result is checked, so that the throw does not leak it.
  SDL_FreeSurface(surface);
  if (rc != 0) throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

Image ReadPng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
  // IMG_Load keeps a format that suits the file; converting gives FromRgba8 one byte order. Rows
  // may be padded, hence the pitch passed along.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw std::runtime_error("cannot convert " + file.string() + ": " + SDL_GetError());
  Image image = FromRgba8(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace AssetGen
