#pragma once
// A 3 x 5 pixel font for the few words the creator writes into its pictures: the chart's labels
// and the thumbnails' captions. Letters are upper case; a character it lacks leaves a blank.

#include <cstdint>
#include <string_view>

#include "creator/ThumbnailDrawer.h"

namespace Mahjong {

struct PixelColor {
  uint8_t r, g, b;
};

namespace PixelFont {

constexpr int GlyphWidth = 3;
constexpr int GlyphHeight = 5;
// From one character's left edge to the next one's, in glyph pixels.
constexpr int Advance = 4;

// Paints c with its top-left corner at (x, y), every glyph pixel a scale x scale opaque square;
// whatever falls outside the image is left out.
void DrawGlyph(Image& image, int x, int y, char c, int scale, PixelColor color);
// The text on one line from (x, y).
void DrawText(Image& image, int x, int y, std::string_view text, int scale, PixelColor color);
constexpr int TextWidth(std::string_view text, int scale) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * Advance - 1) * scale;
}

}  // namespace PixelFont
}  // namespace Mahjong
