/*
 * Renders a fixed list of emoji into a map by name, failing early if the font lacks one, and
 * places any icon with a rim around it.
 */
#include "Emoji.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace AssetGen {

EmojiArt::EmojiArt(Fonts& fonts) {
  const std::pair<const char*, char32_t> wanted[] = {
      {"panda", 0x1F43C},   {"rabbit", 0x1F430},   {"monkey", 0x1F435},   {"lizard", 0x1F98E}, {"lion", 0x1F981},
      {"dodo", 0x1F9A4},    {"elephant", 0x1F418}, {"penguin", 0x1F427},  {"beaver", 0x1F9AB}, {"lightning", 0x26A1},
      {"compass", 0x1F9ED}, {"hourglass", 0x23F3}, {"snowflake", 0x2744},
  };
  for (const auto& [name, codepoint] : wanted) {
    Image image = fonts.Emoji(codepoint);
    if (image.Empty()) throw std::runtime_error(std::string("the emoji font has no picture for ") + name);
    images_[name] = std::move(image);
  }
}

// An unknown name throws std::out_of_range; the reference lives as long as this object.
const Image& EmojiArt::Get(const std::string& name) const { return images_.at(name); }

void PlaceIcon(Image& dst, const Image& icon, const RectF& area, const Detail& detail, float outlineAlpha) {
  // The tighter side decides: a 100 x 50 icon in a 40 x 40 area becomes 40 x 20.
  const float fit = std::min(area.Width() / icon.Width(), area.Height() / icon.Height());
  const int w = std::max(1, static_cast<int>(std::lround(icon.Width() * fit)));
  const int h = std::max(1, static_cast<int>(std::lround(icon.Height() * fit)));
  const Image scaled = Resize(icon, w, h);
  const float rim = detail.Line(2.0f, 0.8f);
  // Dilate needs room for the rim, and drawing at x - pad puts the outline back under the icon.
  const int pad = static_cast<int>(std::ceil(rim)) + 2;
  Image outline(w + 2 * pad, h + 2 * pad);
  outline.Draw(scaled, pad, pad);
  outline = Dilate(outline, rim);
  outline.Recolor({0.12f, 0.09f, 0.08f, outlineAlpha});
  const int x = static_cast<int>(std::lround(area.CenterX() - w * 0.5f));
  const int y = static_cast<int>(std::lround(area.CenterY() - h * 0.5f));
  dst.Draw(outline, x - pad, y - pad);
  dst.Draw(scaled, x, y);
}

}  // namespace AssetGen
