#pragma once
// The system fonts the art is drawn from, found on this machine and rendered with SDL2_ttf.
// Fonts are never shipped with the game: only the pictures made from them are.

#include <map>
#include <string>

#include "Image.h"

typedef struct _TTF_Font TTF_Font;

namespace AssetGen {

enum class FontKind { Symbols, Emoji, Sans };

// The file of a font: `given` when it is not empty, else the first known install place that
// exists, else what fc-match names. Throws std::runtime_error when none is found.
std::string FindFont(FontKind kind, const std::string& given = {});

class Fonts {
 public:
  // Opens the three files; throws std::runtime_error naming the file that fails.
  Fonts(const std::string& symbols, const std::string& emoji, const std::string& sans);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // One character of the symbol font in white, cropped to its ink; empty when it has none.
  Image Symbol(char32_t codepoint, int pointSize);
  // A line of the bold sans font in white, cropped to its ink.
  Image Text(const std::string& utf8, int pointSize);
  // The colour picture of an emoji at the font's own bitmap size, cropped.
  Image Emoji(char32_t codepoint);

 private:
  TTF_Font* Open(const std::string& file, int pointSize);
  Image Render(TTF_Font* font, const std::string& utf8, bool colour);

  std::string symbols_, emoji_, sans_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;  // owned, closed by the destructor
};

std::string Utf8(char32_t codepoint);

}  // namespace AssetGen
