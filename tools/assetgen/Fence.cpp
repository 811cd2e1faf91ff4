/*
 * Paints a square pen seen from above, in two steps. DrawFenceBody lays striped grass over the
 * block from DrawBody, and DrawFence copies that picture and adds rails, posts, gate and floor
 * chevrons for one door side. Positions are given as a distance along a side and a depth in from
 * the face edge, which OnSide turns into pixels, so the same code serves all four sides. Paint
 * order matters, since later shapes cover the ends of earlier ones.
 */
#include "Fence.h"

#include <cmath>
#include <vector>

#include "TileBody.h"

namespace AssetGen {

namespace {

struct Point {
  float x, y;
};

// Walks one side of the pen: `along` from the side's start corner, `in` from the face edge
// toward the inside. Sides in door order: left, top, right, bottom.
Point OnSide(const RectF& f, int side, float along, float in) {
  // Along grows downward or rightward on opposite sides alike; only the sign of in flips. On a
  // face from 0 to 200, along 50 and in 16 give (16, 50) on the left and (184, 50) on the right.
  switch (side) {
    case 0: return {f.x0 + in, f.y0 + along};
    case 1: return {f.x0 + along, f.y0 + in};
    case 2: return {f.x1 - in, f.y0 + along};
    default: return {f.x0 + along, f.y1 - in};
  }
}

// Even sides are left and right, which run down the face, so their length is its height.
float SideLength(const RectF& f, int side) { return side % 2 == 0 ? f.Height() : f.Width(); }

void Stroke(Image& img, Point a, Point b, float width, Color c) {
  const RectF box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  Fill(
      img, Around(box, width + 2.0f),
      [&](float x, float y) { return SegmentSdf(x, y, a.x, a.y, b.x, b.y, width * 0.5f); },
      [&](float, float) { return c; });
}

void Post(Image& img, Point p, float half, const Detail& detail) {
  const RectF r{p.x - half, p.y - half, p.x + half, p.y + half};
  Fill(
      img, Around(r, 2.0f), [&](float x, float y) { return RoundRectSdf(x, y, r, half * 0.35f); },
      [&](float x, float y) {
        // The two offsets add up to 4 * half at the bottom right corner, so t runs from 0 at the
        // top left to 1 there.
        const float t = ((x - r.x0) + (y - r.y0)) / (4.0f * half);
        return Mix(Rgb(168, 112, 62), Rgb(92, 54, 26), t);
      });
  // Taking abs of the distance turns the filled shape into a ring centred on its edge, which gives
  // the outline.
  Fill(
      img, Around(r, 2.0f),
      [&](float x, float y) { return std::abs(RoundRectSdf(x, y, r, half * 0.35f)) - detail.Line(1.0f, 0.5f) * 0.5f; },
      [&](float, float) { return Rgb(60, 34, 14, 0.8f); });
}

}  // namespace

Image DrawFenceBody(const Canvas& canvas, const TileStyle& style, const Detail& detail) {
  Image out = DrawBody(canvas, style, detail, Rgb(166, 206, 120));
  const RectF& f = canvas.face;
  // Mown stripes on the grass.
  Fill(
      out, Around(f, 0.0f), [&](float x, float y) { return RoundRectSdf(x, y, f.Inset(3.0f), canvas.radius - 3.0f); },
      [&](float x, float y) {
        // The 1000 keeps the fmod argument positive for slightly negative coordinates. At y = 0, x
        // = 10 gives 1010 mod 48 = 2 and is tinted, while x = 40 gives 32 and is left alone.
        const float s = std::fmod(x + y * 0.3f + 1000.0f, 48.0f) < 24.0f ? 0.07f : 0.0f;
        return Color{0.2f, 0.42f, 0.12f, s};
      });
  return out;
}

Image DrawFence(const Image& body, const Canvas& canvas, const Detail& detail, int doorSide, bool open) {
  Image out = body;
  const RectF& f = canvas.face;
  const float railIn[] = {16.0f, 34.0f};
  const float postIn = 25.0f, postHalf = detail.Line(11.0f, 2.5f);
  const float railW = detail.Line(8.0f, 1.8f);
  const float gapFrac = 0.44f;
  const Color rail = Rgb(160, 104, 54);
  const Color shadow{0.05f, 0.08f, 0.02f, 0.3f};
  // Posts are collected first and painted after every side's rails, so no rail runs over a post.
  std::vector<Point> posts;
  for (int side = 0; side < FenceDoorSides; ++side) {
    const float len = SideLength(f, side);
    // Runs start postIn from the corner, the same as the posts' depth, so two neighbouring sides
    // put their corner posts on the same point.
    const float a = postIn, b = len - postIn;
    // The gap is centred on the side: a length of 200 leaves it between 56 and 144.
    const float gapA = len * (0.5f - gapFrac * 0.5f), gapB = len * (0.5f + gapFrac * 0.5f);
    std::vector<std::pair<float, float>> runs;
    if (side == doorSide) {
      runs = {{a, gapA}, {gapB, b}};
    } else {
      runs = {{a, b}};
    }
    for (const auto& [r0, r1] : runs) {
      for (float in : railIn) {
        Point p = OnSide(f, side, r0, in), q = OnSide(f, side, r1, in);
        // The shadow goes down before its own rail, shifted right and down by the same amount on
        // every side so that the light seems to come from one direction.
        Stroke(out, {p.x + 3, p.y + 4}, {q.x + 3, q.y + 4}, railW, shadow);
        Stroke(out, p, q, railW, rail);
      }
      // Posts along each run, no further apart than about 80 px.
      const int spans = std::max(1, static_cast<int>(std::ceil((r1 - r0) / 80.0f)));
      // A run from 25 to 175 is 150 long, so it gets 2 spans and 3 posts 75 apart. At least one
      // span is kept, which gives both ends a post and avoids dividing by zero.
      for (int i = 0; i <= spans; ++i) posts.push_back(OnSide(f, side, r0 + (r1 - r0) * i / spans, postIn));
    }
  }
  for (const Point& p : posts) Post(out, p, postHalf, detail);

  // The gate, in lacquer red so that the door side reads at a glance.
  const float len = SideLength(f, doorSide);
  // These must match the gap computed in the loop above, or the gate would not fit the opening in
  // the rails.
  const float gapA = len * (0.5f - gapFrac * 0.5f), gapB = len * (0.5f + gapFrac * 0.5f);
  const float mid = (gapA + gapB) * 0.5f, leaf = (gapB - gapA) * 0.5f - postHalf;
  const float thick = detail.Line(20.0f, 4.0f);
  const float border = detail.Line(2.5f, 0.8f);
  // A gate leaf: a slatted panel between two points of the side's own coordinates.
  auto panel = [&](float along0, float along1, float in0, float in1) {
    const Point p = OnSide(f, doorSide, along0, in0), q = OnSide(f, doorSide, along1, in1);
    // On the right and bottom sides a larger in means a smaller coordinate, so the corners are
    // sorted before they form a rectangle.
    const RectF r{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    const bool wide = r.Width() > r.Height();
    Fill(
        out, Around(r, 6.0f), [&](float x, float y) { return RoundRectSdf(x - 3.0f, y - 4.0f, r, 3.0f); },
        [&](float, float) { return shadow; });
    Fill(
        out, Around(r, 2.0f), [&](float x, float y) { return RoundRectSdf(x, y, r, 3.0f); },
        [&](float x, float y) {
          const float across = wide ? x : y;
          // A signed distance to lines repeating every 12 px, negative within 1.2 px of a line's
          // centre. At across = 2, 1002 mod 12 is 6, so slat is -1.2, right on a centre.
          const float slat = std::abs(std::fmod(across + 1000.0f, 12.0f) - 6.0f) - 1.2f;
          Color c = Mix(Rgb(214, 48, 40), Rgb(150, 24, 20), Coverage(-slat) * 0.6f);
          const float edge = -RoundRectSdf(x, y, r, 3.0f);
          return Mix(Rgb(96, 14, 12), c, Coverage(border - edge));
        });
  };
  if (!open) {
    // The ends reach under the gateposts, which are painted later with a half size of 1.2 *
    // postHalf.
    panel(gapA + postHalf * 0.6f, gapB - postHalf * 0.6f, postIn - thick * 0.5f, postIn + thick * 0.5f);
    const Point lock = OnSide(f, doorSide, mid, postIn);
    const float r = detail.Line(13.0f, 3.0f);
    Fill(
        out, Around({lock.x, lock.y, lock.x, lock.y}, r + 2.0f),
        [&](float x, float y) { return CircleSdf(x, y, lock.x, lock.y, r); },
        [&](float, float y) { return Mix(Rgb(255, 226, 110), Rgb(190, 130, 20), (y - lock.y + r) / (2 * r)); });
    // The smaller of the two distances joins a circle and a short slot into one keyhole.
    Fill(
        out, Around({lock.x, lock.y, lock.x, lock.y}, r),
        [&](float x, float y) {
          return std::min(CircleSdf(x, y, lock.x, lock.y - r * 0.15f, r * 0.25f),
                          SegmentSdf(x, y, lock.x, lock.y, lock.x, lock.y + r * 0.45f, r * 0.12f));
        },
        [&](float, float) { return Rgb(90, 50, 10); });
  } else {
    // Both leaves swung in against the pen's floor.
    panel(gapA + postHalf * 0.3f, gapA + postHalf * 0.3f + thick * 0.8f, postIn, postIn + leaf);
    // Mirrors the first leaf from the other end of the gap.
    panel(gapB - postHalf * 0.3f - thick * 0.8f, gapB - postHalf * 0.3f, postIn, postIn + leaf);
  }
  // These larger posts sit exactly on the run-end posts at the gap and hide them, along with the
  // gate's ends.
  Post(out, OnSide(f, doorSide, gapA, postIn), postHalf * 1.2f, detail);
  Post(out, OnSide(f, doorSide, gapB, postIn), postHalf * 1.2f, detail);

  // Chevrons on the floor pointing out through the door.
  const float chevW = detail.Line(8.0f, 1.8f);
  const Color chevron{1.0f, 1.0f, 0.9f, open ? 0.9f : 0.6f};
  for (int i = 0; i < 2; ++i) {
    const float in = postIn + 54.0f + i * 32.0f;
    // The tip has a smaller in than the arms, so it lies nearer the face edge and the chevron
    // points outward on any side.
    const Point tip = OnSide(f, doorSide, mid, in - 18.0f);
    Stroke(out, OnSide(f, doorSide, mid - 24.0f, in), tip, chevW, chevron);
    Stroke(out, OnSide(f, doorSide, mid + 24.0f, in), tip, chevW, chevron);
  }
  return out;
}

}  // namespace AssetGen
