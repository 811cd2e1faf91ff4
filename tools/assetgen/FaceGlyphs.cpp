/*
 * Turns the font's mahjong characters into coloured tile faces. The constructor renders each
 * listed kind once, strips the font's own frame and keeps the rest as a mask; Face then thickens
 * the mask for the wanted level, colours it by position, scales it and draws it over the face
 * wash. Colours come from fractions of the mask's box, so they do not depend on the render size.
 * Only kinds from the three lists can be drawn.
 */
#include "FaceGlyphs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "TileBody.h"

namespace AssetGen {

namespace {

// Large enough that the character is drawn at about twice its full-size level.
constexpr int RenderPointSize = 400;

// Gives 34 kinds: three suits of nine, four winds and three dragons. Ranks count from 1 and InkAt
// chooses colours by them, while the codepoints count from the first of each run.
std::vector<FaceKind> MakeSingles() {
  std::vector<FaceKind> kinds;
  for (int i = 0; i < 9; ++i)
    kinds.push_back({"char" + std::to_string(i + 1), char32_t(0x1F007 + i), Suit::Character, i + 1});
  for (int i = 0; i < 9; ++i)
    kinds.push_back({"bamboo" + std::to_string(i + 1), char32_t(0x1F010 + i), Suit::Bamboo, i + 1});
  for (int i = 0; i < 9; ++i)
    kinds.push_back({"circle" + std::to_string(i + 1), char32_t(0x1F019 + i), Suit::Circle, i + 1});
  const char* winds[] = {"windEast", "windSouth", "windWest", "windNorth"};
  for (int i = 0; i < 4; ++i) kinds.push_back({winds[i], char32_t(0x1F000 + i), Suit::Wind, i + 1});
  const char* dragons[] = {"dragonRed", "dragonGreen", "dragonWhite"};
  for (int i = 0; i < 3; ++i) kinds.push_back({dragons[i], char32_t(0x1F004 + i), Suit::Dragon, i + 1});
  return kinds;
}

const Color Navy = Rgb(22, 30, 74);
const Color Red = Rgb(204, 22, 30);
const Color Green = Rgb(8, 128, 62);
const Color Blue = Rgb(22, 72, 178);
const Color Magenta = Rgb(178, 26, 112);
const Color Amber = Rgb(204, 108, 0);

// The ink at a point of the character, u and v from 0 to 1 across its box: the suit colours
// of a classic set, placed by where the parts of each face lie.
Color InkAt(const FaceKind& kind, float split, float u, float v) {
  switch (kind.suit) {
    // The numeral above the split is navy and the sign below it red.
    case Suit::Character: return v < split ? Navy : Red;
    case Suit::Bamboo:
      switch (kind.rank) {
        case 1: return u < 0.42f && v < 0.62f ? Red : Green;
        case 5: return std::abs(u - 0.5f) < 0.14f ? Red : Green;
        case 7: return v < 0.3f ? Red : Green;
        case 9: return std::abs(u - 0.5f) < 0.17f ? Red : Green;
        default: return Green;
      }
    case Suit::Circle: {
      const bool left = u < 0.5f, top = v < 0.5f;
      switch (kind.rank) {
        case 1: {
          // Scaled so that the middle of each side of the box is at 1: red up to 0.42, green up to
          // 0.74, and blue beyond.
          const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
          return r > 0.74f ? Blue : r > 0.42f ? Green : Red;
        }
        case 2: return top ? Green : Blue;
        // The sum grows from the top left to the bottom right, so the three circles on that
        // diagonal fall into separate zones.
        case 3: return u + v < 0.8f ? Blue : u + v > 1.2f ? Green : Red;
        // Equal flags mean the top left or bottom right quarter, so opposite corners share a
        // colour.
        case 4: return left == top ? Blue : Green;
        case 5:
          // The middle circle has to be tested before the quarters, which would otherwise split it
          // between two colours.
          if (std::abs(u - 0.5f) < 0.2f && std::abs(v - 0.5f) < 0.2f) return Red;
          return left == top ? Blue : Green;
        case 6: return v < 0.36f ? Green : Red;
        case 7: return v < 0.42f ? Green : Red;
        case 8: return Blue;
        default: return v < 0.34f ? Blue : v < 0.67f ? Red : Green;
      }
    }
    case Suit::Wind: return Navy;
    case Suit::Dragon: return kind.rank == 1 ? Red : kind.rank == 2 ? Green : Blue;
    case Suit::Flower: return Magenta;
    case Suit::Season: return Amber;
  }
  return Navy;
}

// The font draws a tile frame around each character: measure its stroke and drop it.
Image WithoutFrame(const Image& glyph) {
  const int w = glyph.Width(), h = glyph.Height();
  // Walks in from the left along the middle row, first over the clear margin and then over the
  // frame's line, but no further than a quarter of the width. No line found there means a font
  // that draws its tiles differently.
  int stroke = 0;
  while (stroke < w / 4 && glyph.At(stroke, h / 2).a <= 0.3f) ++stroke;
  const int start = stroke;
  while (stroke < w / 4 && glyph.At(stroke, h / 2).a > 0.3f) ++stroke;
  if (stroke == start) throw std::runtime_error("mahjong character without its frame: unexpected font");
  // The count includes the margin, so it marks the frame's inner edge. With a margin of 2 and a
  // line of 6 it is 8, and everything within 19 pixels of the box's edge is cleared.
  const float keepInside = stroke * 2.0f + 3.0f;
  const RectF box{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
  const float radius = w * 0.08f;
  Image inner = glyph;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (RoundRectSdf(x + 0.5f, y + 0.5f, box, radius) > -keepInside) inner.At(x, y) = {};
    }
  }
  // Cropping to what is left makes the box hug the character, which the fractions in InkAt rely
  // on.
  const Bounds ink = AlphaBounds(inner, 0.05f);
  if (ink.Empty()) throw std::runtime_error("mahjong character is empty inside its frame");
  return Crop(inner, ink);
}

// The emptiest row between the numeral and the sign below it.
float FindSplit(const Image& mask) {
  const int h = mask.Height();
  int best = h / 2;
  float bestInk = 1e30f;
  // Only rows from 30% to 62% of the height are searched, so the gaps above or below cannot win.
  // Equal rows keep the upper one.
  for (int y = h * 30 / 100; y < h * 62 / 100; ++y) {
    float ink = 0.0f;
    for (int x = 0; x < mask.Width(); ++x) ink += mask.At(x, y).a;
    if (ink < bestInk) bestInk = ink, best = y;
  }
  // The middle of the row as a fraction, measured as Face measures v: row 44 of 100 gives 0.445.
  return (best + 0.5f) / static_cast<float>(h);
}

}  // namespace

const std::vector<FaceKind>& SingleKinds() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<FaceKind> kinds = MakeSingles();
  return kinds;
}

const std::vector<FaceKind>& FlowerKinds() {
  static const std::vector<FaceKind> kinds{{"flowerPlum", 0x1F022, Suit::Flower, 1},
                                           {"flowerOrchid", 0x1F023, Suit::Flower, 2},
                                           {"flowerBamboo", 0x1F024, Suit::Flower, 3},
                                           {"flowerChrysanthemum", 0x1F025, Suit::Flower, 4}};
  return kinds;
}

const std::vector<FaceKind>& SeasonKinds() {
  static const std::vector<FaceKind> kinds{{"seasonSpring", 0x1F026, Suit::Season, 1},
                                           {"seasonSummer", 0x1F027, Suit::Season, 2},
                                           {"seasonAutumn", 0x1F028, Suit::Season, 3},
                                           {"seasonWinter", 0x1F029, Suit::Season, 4}};
  return kinds;
}

FaceGlyphs::FaceGlyphs(Fonts& fonts) {
  for (const auto* list : {&SingleKinds(), &FlowerKinds(), &SeasonKinds()}) {
    for (const FaceKind& kind : *list) {
      Image glyph = fonts.Symbol(kind.codepoint, RenderPointSize);
      if (glyph.Empty()) throw std::runtime_error("the symbol font has no mahjong character " + kind.name);
      Ink ink;
      ink.mask = WithoutFrame(glyph);
      // InkAt reads the split for the Character suit alone, so the search is skipped for the
      // others.
      if (kind.suit == Suit::Character) ink.split = FindSplit(ink.mask);
      inks_[kind.codepoint] = std::move(ink);
    }
  }
}

Image FaceGlyphs::Face(const FaceKind& kind, const Canvas& canvas, const Detail& detail) const {
  // A codepoint outside the three lists throws std::out_of_range.
  const Ink& ink = inks_.at(kind.codepoint);
  const RectF area = canvas.face.Inset(canvas.face.Width() * 0.08f);
  const float fit = std::min(area.Width() / ink.mask.Width(), area.Height() / ink.mask.Height());
  // Bolder strokes for the smaller levels; measured in full-size pixels, applied at the
  // character's own scale.
  const float bold = (0.45f * detail.divisor + 0.35f) / fit;
  const int pad = static_cast<int>(std::ceil(bold)) + 2;
  Image grown(ink.mask.Width() + 2 * pad, ink.mask.Height() + 2 * pad);
  grown.Draw(ink.mask, pad, pad);
  grown = Dilate(grown, bold);
  for (int y = 0; y < grown.Height(); ++y) {
    for (int x = 0; x < grown.Width(); ++x) {
      Pixel& p = grown.At(x, y);
      if (p.a <= 0.0f) continue;
      // Taking off the pad measures against the character's box before it grew, so the colour
      // borders stay in place; the clamp covers strokes that now reach outside it.
      const float u = std::clamp((x - pad + 0.5f) / ink.mask.Width(), 0.0f, 1.0f);
      const float v = std::clamp((y - pad + 0.5f) / ink.mask.Height(), 0.0f, 1.0f);
      const Color c = InkAt(kind, ink.split, u, v);
      // Pixels hold colour multiplied by alpha, so soft edges must scale the ink too.
      p = {c.r * p.a, c.g * p.a, c.b * p.a, p.a};
    }
  }
  // The padded image is scaled by the fit of the bare mask, so the character keeps its size and
  // only the growth reaches past it. The pad is equal on all sides, so centring the whole image
  // centres the character.
  const int w = std::max(1, static_cast<int>(std::lround(grown.Width() * fit)));
  const int h = std::max(1, static_cast<int>(std::lround(grown.Height() * fit)));
  const Image scaled = Resize(grown, w, h);
  Image out = DrawFaceWash(canvas);
  out.Draw(scaled, static_cast<int>(std::lround(area.CenterX() - w * 0.5f)),
           static_cast<int>(std::lround(area.CenterY() - h * 0.5f)));
  return out;
}

}  // namespace AssetGen
