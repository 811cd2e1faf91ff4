/*
 * Opens fonts through SDL_ttf and turns text into white surfaces or pixel sizes. Render and
 * Measure both choose a file with DefaultPath and fetch it through Get, whose cache is keyed by
 * path and pixel size and keeps fonts open until destruction. Failures are logged and come back as
 * null or a zero size.
 */
#include "platform/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "base/Log.h"

namespace Platform {

Fonts::Fonts() {
  ok_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ok_) Mahjong::ErrorLog(fmt::format("TTF_Init: {}", TTF_GetError()));
}

Fonts::~Fonts() {
  // Fonts are closed before TTF_Quit shuts down the library they belong to. Failed opens sit in
  // the map as null and are skipped.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ok_) TTF_Quit();
}

std::string Fonts::DefaultPath(bool bold) {
  const char* dir = std::getenv("LUMORA_FONT_DIR");
  // A variable that is set but empty counts as unset.
  std::string base = dir && *dir ? std::string(dir) + "/" : std::string("/usr/share/fonts/truetype/dejavu/");
  return base + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TTF_Font* Fonts::Get(const std::string& path, int pixelSize) {
  if (!ok_ || pixelSize <= 0) return nullptr;
  auto key = std::make_pair(path, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  if (!f) Mahjong::ErrorLog(fmt::format("Font {}: {}", path, TTF_GetError()));
  // A failed open is stored as null too, so the next call with this key returns from the lookup
  // above without a second disk access or log line.
  fonts_.emplace(key, f);
  return f;
}

SurfacePtr Fonts::Render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, LineAlign lines) {
  if (utf8.empty()) return nullptr;
  TTF_Font* f = Get(DefaultPath(bold), pixelSize);
  if (!f) return nullptr;
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = nullptr;
  if (wrapWidth > 0 || utf8.find('\n') != std::string::npos) {
    // The font is shared by every text of its size: the alignment is set for each picture.
    TTF_SetFontWrappedAlign(f, lines == LineAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : lines == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // A width of 0 breaks at line breaks only.
    s = TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
  } else {
    s = TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
  }
  if (!s) Mahjong::ErrorLog(fmt::format("Text render: {}", TTF_GetError()));
  return SurfacePtr(s);
}

Vec2 Fonts::Measure(const std::string& utf8, int pixelSize, bool bold) {
  TTF_Font* f = Get(DefaultPath(bold), pixelSize);
  int w = 0, h = 0;
  // Without a font or text the size stays 0 by 0.
  if (f && !utf8.empty()) TTF_SizeUTF8(f, utf8.c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace Platform
