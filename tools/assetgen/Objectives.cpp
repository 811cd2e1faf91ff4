/*
 * Holds the table of animals and draws the objective tiles. Both drawing functions copy the given
 * body and paint on the copy, so one body can serve many tiles; positions and sizes derive from
 * the canvas face.
 */
#include "Objectives.h"

namespace AssetGen {

const std::vector<AnimalKind>& Animals() {
  static const std::vector<AnimalKind> animals{
      {"panda", "panda", Rgb(196, 232, 166)},       {"rabbit", "rabbit", Rgb(252, 204, 218)},
      {"monkey", "monkey", Rgb(252, 214, 156)},     {"chameleon", "lizard", Rgb(244, 236, 140)},
      {"lion", "lion", Rgb(250, 196, 120)},         {"ostrich", "dodo", Rgb(190, 222, 248)},
      {"elephant", "elephant", Rgb(214, 202, 244)}, {"penguin", "penguin", Rgb(176, 220, 252)},
      {"beaver", "beaver", Rgb(232, 206, 164)},
  };
  return animals;
}

Image DrawAnimalTile(const Image& body, const Canvas& canvas, const AnimalKind& animal, const EmojiArt& emoji,
                     const Detail& detail) {
  Image out = body;
  const RectF& f = canvas.face;
  const float r = f.Width() * 0.47f;
  const float ring = detail.Line(2.5f, 0.7f);
  Fill(
      out, Around(f, 0.0f), [&](float x, float y) { return CircleSdf(x, y, f.CenterX(), f.CenterY(), r); },
      [&](float, float) { return animal.disc; });
  Fill(
      out, Around(f, 0.0f),
      [&](float x, float y) {
        // The absolute distance to a circle half a ring inside the edge, less half a ring, leaves
        // a band from r - ring to r. With r 47 and ring 2.5 it covers 44.5 to 47, so the rim never
        // widens the disc.
        return std::abs(CircleSdf(x, y, f.CenterX(), f.CenterY(), r - ring * 0.5f)) - ring * 0.5f;
      },
      [&](float, float) { return Shade(animal.disc, 0.7f); });
  const float s = f.Width() * 0.84f;
  PlaceIcon(out, emoji.Get(animal.emoji),
            {f.CenterX() - s * 0.5f, f.CenterY() - s * 0.5f, f.CenterX() + s * 0.5f, f.CenterY() + s * 0.5f}, detail);
  return out;
}

Image DrawBlankTile(const Image& blankBody, const Canvas& canvas, const EmojiArt& emoji, const Detail& detail) {
  Image out = blankBody;
  const RectF& f = canvas.face;
  const float s = f.Width() * 0.3f;
  // A square of 30% of the face's width, 4 units in from the right and bottom edges.
  PlaceIcon(out, emoji.Get("lizard"), {f.x1 - s - 4.0f, f.y1 - s - 4.0f, f.x1 - 4.0f, f.y1 - 4.0f}, detail, 0.6f);
  return out;
}

}  // namespace AssetGen
