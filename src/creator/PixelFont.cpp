/*
 * Paints small texts straight into an image's pixels from a built-in table of glyphs. DrawText
 * walks the characters and hands each to DrawGlyph, which looks up the pattern and fills one
 * square per set pixel.
 */
#include "creator/PixelFont.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace Mahjong::PixelFont {
namespace {

// Rows from the top, three pixels each.
const std::map<char, std::string_view>& Glyphs() {
  // Built on first use and then shared. DrawGlyph reads 15 characters of each pattern without
  // checking its length, so a new entry must have exactly that many. '1' reads 010, 110, 010, 010,
  // 111 from the top.
  static const std::map<char, std::string_view> glyphs = {
      {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"}, {'3', "111001111001111"},
      {'4', "101101111001001"}, {'5', "111100111001111"}, {'6', "111100111101111"}, {'7', "111001001001001"},
      {'8', "111101111101111"}, {'9', "111101111001111"}, {'A', "010101111101101"}, {'B', "110101110101110"},
      {'C', "011100100100011"}, {'D', "110101101101110"}, {'E', "111100110100111"}, {'F', "111100110100100"},
      {'G', "011100101101011"}, {'H', "101101111101101"}, {'I', "111010010010111"}, {'J', "001001001101010"},
      {'K', "101101110101101"}, {'L', "100100100100111"}, {'M', "101111111101101"}, {'N', "110101101101101"},
      {'O', "010101101101010"}, {'P', "110101110100100"}, {'Q', "010101101110011"}, {'R', "110101110101101"},
      {'S', "011100010001110"}, {'T', "111010010010010"}, {'U', "101101101101111"}, {'V', "101101101101010"},
      {'W', "101101111111101"}, {'X', "101101010101101"}, {'Y', "101101010010010"}, {'Z', "111001010100111"},
      {'%', "101001010100101"}, {'/', "001001010100100"}, {'-', "000000111000000"}, {'.', "000000000000010"},
      {'_', "000000000000111"}, {':', "000010000010000"},
  };
  return glyphs;
}

}  // namespace

void DrawGlyph(Image& image, int x, int y, char c, int scale, PixelColor color) {
  // The cast to unsigned char matters because toupper is undefined for negative values other than
  // EOF.
  auto g = Glyphs().find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  if (g == Glyphs().end()) return;
  for (int i = 0; i < GlyphWidth * GlyphHeight; ++i) {
    if (g->second[i] != '1') continue;
    // i runs row by row. At scale 2, i = 7 is column 1 of row 2, so its square starts at x + 2, y
    // + 4.
    const int x0 = x + i % GlyphWidth * scale, y0 = y + i / GlyphWidth * scale;
    // The loop bounds do the clipping, so At is called only for pixels inside the image.
    for (int py = std::max(0, y0); py < std::min(image.height, y0 + scale); ++py) {
      for (int px = std::max(0, x0); px < std::min(image.width, x0 + scale); ++px) {
        uint8_t* p = image.At(px, py);
        p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 255;
      }
    }
  }
}

void DrawText(Image& image, int x, int y, std::string_view text, int scale, PixelColor color) {
  for (char c : text) {
    DrawGlyph(image, x, y, c, scale, color);
    // Moves on even when no glyph was drawn, which is how a space gets its width.
    x += Advance * scale;
  }
}

}  // namespace Mahjong::PixelFont
