/*
 * Finds font files on the system and turns characters or text into cropped images. FindFont picks
 * a path, which a Fonts object opens through a cache keyed by file and size. Symbol, Text and
 * Emoji fetch a font from that cache and share Render, which converts the SDL surface into an
 * Image. Failures to find, open or render are thrown as std::runtime_error.
 */
#include "Fonts.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace AssetGen {

namespace {

// The colour emoji font holds bitmaps of this one size only.
constexpr int EmojiBitmapSize = 109;

struct KnownFont {
  const char* family;  // for fc-match
  // Families with fewer known places fill the rest with nullptr, which FindFont skips.
  std::array<const char*, 4> paths;
};

const KnownFont& Known(FontKind kind) {
  static const KnownFont symbols{"Symbola",
                                 {"/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
                                  "/usr/share/fonts/truetype/ancient-scripts/Symbola.ttf",
                                  "/usr/share/fonts/TTF/Symbola.ttf", "/usr/share/fonts/truetype/symbola/Symbola.ttf"}};
  static const KnownFont emoji{
      "Noto Color Emoji",
      {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "/usr/share/fonts/noto/NotoColorEmoji.ttf",
       "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf", nullptr}};
  static const KnownFont sans{
      "DejaVu Sans:bold",
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
       "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf", nullptr}};
  switch (kind) {
    case FontKind::Symbols: return symbols;
    case FontKind::Emoji: return emoji;
    // Sans shares the return after the switch, so every path yields a font.
    case FontKind::Sans: break;
  }
  return sans;
}

std::string AskFontconfig(const char* family) {
  // The family names are our own constants; nothing from outside reaches the command.
  const std::string command = std::string("fc-match -f '%{file}' '") + family + "' 2>/dev/null";
  // The format prints the bare path without a newline, so the output can be used as a file name
  // unchanged. When fc-match is absent its error is discarded and the result is empty.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return out;
}

}  // namespace

std::string FindFont(FontKind kind, const std::string& given) {
  namespace fs = std::filesystem;
  // An explicit path is final: if it is not a file this throws rather than falling back to another
  // font.
  if (!given.empty()) {
    if (!fs::is_regular_file(given)) throw std::runtime_error("font file not found: " + given);
    return given;
  }
  const KnownFont& known = Known(kind);
  for (const char* path : known.paths) {
    if (path && fs::is_regular_file(path)) return path;
  }
  // fc-match always answers with some font; accept it only when it is the family asked for.
  const std::string found = AskFontconfig(known.family);
  // Keeps the family up to its first space or colon: "DejaVu Sans:bold" becomes "DejaVu". With
  // neither present, find_first_of returns npos and the whole name is kept, as for "Symbola".
  const std::string want = std::string(known.family).substr(0, std::string(known.family).find_first_of(" :"));
  if (!found.empty() && fs::is_regular_file(found) && found.find(want) != std::string::npos) return found;
  throw std::runtime_error(std::string("font not found on this system: ") + known.family +
                           " (install fonts-symbola, fonts-noto-color-emoji, fonts-dejavu-core)");
}

// Each continuation byte carries six bits, and the lead byte tells the length. U+1F000 takes the
// last branch and becomes F0 9F 80 80.
std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

Fonts::Fonts(const std::string& symbols, const std::string& emoji, const std::string& sans)
    : symbols_(symbols), emoji_(emoji), sans_(sans) {
  // SDL_ttf is initialised only if nobody has done so yet, so several Fonts objects can follow one
  // another.
  if (TTF_WasInit() == 0 && TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
  // Opening all three here reports a bad file at construction instead of at the first glyph; the
  // handles stay in the cache.
  Open(symbols_, 64);
  Open(emoji_, EmojiBitmapSize);
  Open(sans_, 64);
}

Fonts::~Fonts() {
  // SDL_ttf itself stays initialised. The fonts must be closed before anyone calls TTF_Quit, so
  // this object has to be gone by then.
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

// The handle returned still belongs to open_, so callers must not close it. The map is changed
// without a lock, so use one Fonts object from one thread at a time.
TTF_Font* Fonts::Open(const std::string& file, int pointSize) {
  const auto key = std::make_pair(file, pointSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
  if (!font) throw std::runtime_error("cannot open font " + file + ": " + TTF_GetError());
  open_[key] = font;
  return font;
}

Image Fonts::Render(TTF_Font* font, const std::string& utf8, bool colour) {
  // Blended rendering in white gives the coverage; the colour font brings its own colours.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) throw std::runtime_error(std::string("glyph rendering failed: ") + TTF_GetError());
  // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which is how FromRgba8
  // reads them.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check below so that a failed conversion does not leak it.
  SDL_FreeSurface(surface);
  if (!rgba) throw std::runtime_error(std::string("surface conversion failed: ") + SDL_GetError());
  // Copies the pixels, after which the surface can go. The pitch is passed on because rows may be
  // padded.
  Image image = FromRgba8(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
  SDL_FreeSurface(rgba);
  if (!colour) image.Recolor({1.0f, 1.0f, 1.0f, 1.0f});
  const Bounds ink = AlphaBounds(image);
  // A blank glyph must leave here, since Crop would throw on a box without size.
  if (ink.Empty()) return {};
  return Crop(image, ink);
}

Image Fonts::Symbol(char32_t codepoint, int pointSize) {
  return Render(Open(symbols_, pointSize), Utf8(codepoint), false);
}

Image Fonts::Text(const std::string& utf8, int pointSize) { return Render(Open(sans_, pointSize), utf8, false); }

// Uses the size opened by the constructor, so the font comes from the cache, and keeps the glyph's
// own colours.
Image Fonts::Emoji(char32_t codepoint) { return Render(Open(emoji_, EmojiBitmapSize), Utf8(codepoint), true); }

}  // namespace AssetGen
