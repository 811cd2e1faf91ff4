/*
 * Holds the table of power-ups and draws their tiles. A copy of the body gets a shaded badge and a
 * light rim, then either the named emoji or, when the name is empty, four arrows built from
 * distance functions.
 */
#include "Powerups.h"

#include <algorithm>

namespace AssetGen {

const std::vector<PowerupKind>& Powerups() {
  static const std::vector<PowerupKind> powerups{
      {"powerLightning", "lightning", Rgb(110, 52, 196)},
      {"powerGuide", "compass", Rgb(0, 140, 146)},
      {"powerTime", "hourglass", Rgb(226, 110, 16)},
      {"powerMove", "", Rgb(34, 104, 214)},
  };
  return powerups;
}

Image DrawPowerupTile(const Image& body, const Canvas& canvas, const PowerupKind& powerup, const EmojiArt& emoji,
                      const Detail& detail) {
  Image out = body;
  const RectF& f = canvas.face;
  const float cx = f.CenterX(), cy = f.CenterY();
  const float r = f.Width() * 0.46f;
  const float ring = detail.Line(5.0f, 1.2f);
  // A bright badge with a light rim: power-ups must stand out from every plain face.
  Fill(
      out, Around(f, 0.0f), [&](float x, float y) { return CircleSdf(x, y, cx, cy, r); },
      [&](float, float y) { return Shade(powerup.badge, 1.25f - 0.5f * ((y - (cy - r)) / (2 * r))); });
  // A band from r - ring to r, painted over the badge's outer edge.
  Fill(
      out, Around(f, 0.0f),
      [&](float x, float y) { return std::abs(CircleSdf(x, y, cx, cy, r - ring * 0.5f)) - ring * 0.5f; },
      [&](float, float) {
        return Color{1.0f, 0.96f, 0.8f, 1.0f};
      });
  const float s = r * 1.45f;
  if (!powerup.emoji.empty()) {
    PlaceIcon(out, emoji.Get(powerup.emoji), {cx - s * 0.5f, cy - s * 0.5f, cx + s * 0.5f, cy + s * 0.5f}, detail,
              0.5f);
    return out;
  }
  // Four arrows from the centre, white over a dark rim.
  const float reach = r * 0.72f, head = r * 0.3f, shaft = detail.Line(6.0f, 1.4f);
  // Distance to the union of four shafts and heads, taken as the minimum over the parts;
  // subtracting grow widens the whole shape evenly. With r 50 a tip lies 36 from the centre, its
  // head starts at 21 and is 12 wide to either side.
  auto arrows = [&](float x, float y, float grow) {
    float d = 1e9f;
    const float dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& dir : dirs) {
      const float tx = cx + dir[0] * reach, ty = cy + dir[1] * reach;
      const float bx = cx + dir[0] * (reach - head), by = cy + dir[1] * (reach - head);
      // The direction turned by a quarter, used to spread the head's two base corners.
      const float px = -dir[1], py = dir[0];
      const float tri[] = {
          tx, ty, bx + px * head * 0.8f, by + py * head * 0.8f, bx - px * head * 0.8f, by - py * head * 0.8f};
      d = std::min({d, SegmentSdf(x, y, cx, cy, bx, by, shaft * 0.5f), PolygonSdf(x, y, tri, 3)});
    }
    return d - grow;
  };
  const RectF box{cx - r, cy - r, cx + r, cy + r};
  const float rim = detail.Line(2.5f, 0.8f);
  // The widened shape goes first; the white one then covers its middle and leaves only the rim
  // showing.
  Fill(
      out, Around(box, 2.0f), [&](float x, float y) { return arrows(x, y, rim); },
      [](float, float) {
        return Color{0.1f, 0.1f, 0.2f, 0.75f};
      });
  Fill(
      out, Around(box, 2.0f), [&](float x, float y) { return arrows(x, y, 0.0f); },
      [](float, float) {
        return Color{1.0f, 1.0f, 1.0f, 1.0f};
      });
  return out;
}

}  // namespace AssetGen
