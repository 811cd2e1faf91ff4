/*
 * Paints each blocker on a transparent canvas of the tile's size, to be laid over the tile. Shapes
 * are signed distances, negative inside, which Coverage turns into soft edges; combining distances
 * with min joins shapes and with max intersects them. The constructor prepares the font signs
 * once, and the drawing methods are const and work on copies of them. The EmojiArt passed in is
 * kept by reference and must outlive the object.
 */
#include "Blockers.h"

#include <cmath>
#include <stdexcept>

#include "TileBody.h"

namespace AssetGen {

namespace {

const Color White{1.0f, 1.0f, 1.0f, 1.0f};

// Distance to the nearest of the parallel lines u = k * spacing (lines of zero width).
float LineGrid(float u, float spacing) {
  // Flooring keeps the result right for negative u, which x - y often is: u = -3 with spacing 28
  // gives m = 25 and a distance of 3.
  const float m = u - spacing * std::floor(u / spacing);
  return std::min(m, spacing - m);
}

// Where a wrap band lies: its rectangle over the face, reaching over the thickness on the
// right and below so that it seems to go round the block.
RectF BandRect(const Canvas& c, WrapSide side) {
  const RectF& f = c.face;
  // Side bands take 26% of the face's width, top and bottom bands 20% of its height: on a face 200
  // wide a side band covers 52 pixels of it.
  const float across = f.Width() * 0.26f, down = f.Height() * 0.2f;
  switch (side) {
    case WrapSide::Left: return {f.x0 - 2.0f, f.y0 - 2.0f, f.x0 + across, f.y1 + c.sideY + 2.0f};
    case WrapSide::Right: return {f.x1 - across, f.y0 - 2.0f, f.x1 + c.sideX + 2.0f, f.y1 + c.sideY + 2.0f};
    case WrapSide::Top: return {f.x0 - 2.0f, f.y0 - 2.0f, f.x1 + c.sideX + 2.0f, f.y0 + down};
    // Bottom leaves the switch for the return below, so every path returns a rectangle.
    case WrapSide::Bottom: break;
  }
  return {f.x0 - 2.0f, f.y1 - down, f.x1 + c.sideX + 2.0f, f.y1 + c.sideY + 2.0f};
}

}  // namespace

BlockerArt::BlockerArt(Fonts& fonts, const EmojiArt& emoji) : emoji_(emoji) {
  question_ = fonts.Text("?", 200);
  arrows_ = fonts.Symbol(0x1F5D8, 200);
  // A font without these signs stops the run here instead of giving blank blockers later.
  if (question_.Empty() || arrows_.Empty()) throw std::runtime_error("blocker signs missing from the fonts");
}

Image BlockerArt::Hidden(const Canvas& canvas, const TileStyle& style, const Detail& detail) const {
  Image out(canvas.width, canvas.height);
  const float inset = detail.Line(4.0f, 1.0f);
  const RectF cover = canvas.face.Inset(inset);
  // The radius shrinks with the inset, so the cover's corners stay parallel to those of the face.
  const float radius = canvas.radius - inset;
  const Color base = Mix(style.back, White, 0.62f);
  const Color line = Mix(style.back, White, 0.25f);
  const float lineW = detail.Line(3.0f, 0.9f);
  // The lattice is wider on small levels: the spacing is 20 for divisors 1 and 2 but 24 for 4.
  const float spacing = std::max(20.0f, 6.0f * detail.divisor);
  Fill(
      out, Around(cover, 1.0f), [&](float x, float y) { return RoundRectSdf(x, y, cover, radius); },
      [&](float x, float y) {
        // Lines of constant x + y or x - y are diagonals, and a step of 1 in the sum is only
        // 0.7071 pixels across them. Widening the spacing by 1.41 and scaling the distance back
        // puts the lines the full spacing apart: with 20 they lie 28.2 apart in the sum.
        const float d = std::min(LineGrid(x + y, spacing * 1.41f), LineGrid(x - y, spacing * 1.41f)) * 0.7071f;
        return Mix(base, line, Coverage(d - lineW * 0.5f));
      });
  const RectF& f = canvas.face;
  const float r = f.Width() * 0.3f;
  Fill(
      out, Around(f, 0.0f), [&](float x, float y) { return CircleSdf(x, y, f.CenterX(), f.CenterY(), r); },
      [&](float, float) { return style.back; });
  // The corners of this square lie about 0.95 r from the centre, so the sign stays within the
  // disc.
  const float s = r * 1.35f;
  // Recolor changes the image in place, so the shared member is copied first.
  Image mark = question_;
  mark.Recolor(White);
  PlaceIcon(out, mark, {f.CenterX() - s * 0.5f, f.CenterY() - s * 0.5f, f.CenterX() + s * 0.5f, f.CenterY() + s * 0.5f},
            detail, 0.0f);
  return out;
}

Image BlockerArt::Frozen(const Canvas& canvas, const Detail& detail) const {
  const TileShape& shape = ShapeOf(canvas);
  Image out(canvas.width, canvas.height);
  const RectF& f = canvas.face;
  const float frost = detail.Line(8.0f, 1.6f);
  const float crackW = detail.Line(1.6f, 0.6f);
  // Cracks as fractions of the face, fixed so the picture is the same on every build.
  const float cracks[][4] = {{0.18f, 0.22f, 0.42f, 0.4f}, {0.42f, 0.4f, 0.38f, 0.66f},  {0.42f, 0.4f, 0.7f, 0.5f},
                             {0.7f, 0.5f, 0.86f, 0.44f},  {0.38f, 0.66f, 0.58f, 0.86f}, {0.7f, 0.5f, 0.74f, 0.72f}};
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float d = shape.Silhouette(x, y);
      const float cover = Coverage(d);
      if (cover <= 0.0f) continue;
      // The silhouette reaches past the face, so u and v can leave 0 to 1; the colour blend below
      // clamps for that.
      const float u = (px - f.x0) / f.Width(), v = (py - f.y0) / f.Height();
      Color ice = Mix(Rgb(196, 236, 255), Rgb(120, 190, 236), std::clamp((u + v) * 0.5f, 0.0f, 1.0f));
      ice.a = 0.58f;
      out.Blend(x, y, ice, cover);
      // Frost gathers on the rim; two bright streaks run across the ice.
      const float rim = std::clamp(1.0f + d / frost, 0.0f, 1.0f);
      out.Blend(x, y, WithAlpha(White, 0.75f), rim * rim * cover);
      // This value is constant along lines that move 0.55 pixels right for each pixel down, so a
      // range of it is a slanted streak. The two are centred at 5% and 30% of the face's width,
      // with half-widths of 7% and 2.5%.
      const float streak = px - py * 0.55f;
      const float s1 = std::abs(streak - (f.x0 + f.Width() * 0.05f)) - f.Width() * 0.07f;
      const float s2 = std::abs(streak - (f.x0 + f.Width() * 0.3f)) - f.Width() * 0.025f;
      out.Blend(x, y, WithAlpha(White, 0.32f), Coverage(std::min(s1, s2)) * cover);
      // The nearest segment decides, so the cracks are blended once as one network and do not get
      // brighter where they meet.
      float crack = 1e9f;
      for (const auto& c : cracks) {
        crack = std::min(crack, SegmentSdf(px, py, f.x0 + c[0] * f.Width(), f.y0 + c[1] * f.Height(),
                                           f.x0 + c[2] * f.Width(), f.y0 + c[3] * f.Height(), crackW * 0.5f));
      }
      out.Blend(x, y, WithAlpha(White, 0.85f), Coverage(crack) * cover);
    }
  }
  const float s = f.Width() * 0.34f;
  PlaceIcon(out, emoji_.Get("snowflake"), {f.x0 + 4.0f, f.y0 + 4.0f, f.x0 + 4.0f + s, f.y0 + 4.0f + s}, detail, 0.35f);
  return out;
}

Image BlockerArt::Wrap(const Canvas& canvas, WrapKind kind, WrapSide side, const Detail& detail) const {
  const TileShape& shape = ShapeOf(canvas);
  Image out(canvas.width, canvas.height);
  const RectF band = BandRect(canvas, side);
  const bool vertical = side == WrapSide::Left || side == WrapSide::Right;
  const float edgeW = detail.Line(2.5f, 0.8f);
  Fill(
      out, Around(band, 1.0f),
      [&](float x, float y) {
        // The larger distance keeps only what lies in both shapes, which cuts the band to the
        // block's outline. Silhouette is asked by whole pixel, hence the casts.
        return std::max(RoundRectSdf(x, y, band, 4.0f), shape.Silhouette(static_cast<int>(x), static_cast<int>(y)));
      },
      [&](float x, float y) {
        // Band-local coordinates: along its length and across it (0 at one edge, 1 at the other).
        const float along = vertical ? y : x;
        const float across = vertical ? (x - band.x0) / band.Width() : (y - band.y0) / band.Height();
        const float width = vertical ? band.Width() : band.Height();
        const float edge = std::min(across, 1.0f - across) * width;
        // This is 0 at the band's long edges and 1 further in than edgeW, so the final Mix of
        // either kind leaves a dark border.
        const float edgeCover = Coverage(edgeW - edge);
        if (kind == WrapKind::Normal) {
          // A twisted gold rope.
          const float twist = LineGrid(along + across * width * 0.9f, 15.0f) - 3.0f;
          Color c = Mix(Rgb(240, 190, 72), Rgb(168, 106, 26), Coverage(twist));
          // The brightness goes from 0.85 at the edges to 1.15 in the middle, which makes the rope
          // look round.
          c = Shade(c, 0.85f + 0.3f * std::sin(across * 3.14159f));
          return Mix(Rgb(120, 70, 12), c, edgeCover);
        }
        // A steel chain: oval links along the band on a dark strap.
        const float link = 26.0f;
        // The band is cut into cells of 26 pixels with one link each, and local runs from -13 to
        // 13: along = 60 falls in cell 2 with local -5.
        const float k = std::floor(along / link);
        const float local = along - (k + 0.5f) * link;
        const float mid = (across - 0.5f) * width;
        // Every other link is narrow, as if seen edge-on. Comparing with 0 also works for a
        // negative k, whose remainder is -1.
        const bool turned = static_cast<int>(k) % 2 != 0;
        // Half a link is 16.12 long but half a cell only 13, so each link is cut at the cell's
        // ends and runs into its neighbours.
        const float ra = link * 0.62f, rb = width * (turned ? 0.14f : 0.3f);
        // An approximate distance to the ellipse, exact at its outline; the absolute value below
        // turns the filled shape into a ring.
        const float ellipse = (std::hypot(local / ra, mid / rb) - 1.0f) * std::min(ra, rb);
        const float ring = std::abs(ellipse) - detail.Line(3.2f, 0.9f);
        Color strap = Shade(Rgb(82, 92, 112), 0.9f + 0.25f * std::sin(across * 3.14159f));
        Color metal = Mix(Rgb(226, 232, 242), Rgb(140, 152, 176), std::clamp(0.5f + mid / width, 0.0f, 1.0f));
        Color c = Mix(strap, metal, Coverage(ring));
        return Mix(Rgb(36, 40, 52), c, edgeCover);
      });
  return out;
}

Image BlockerArt::WrapWhole(const Canvas& canvas, WrapKind kind, const Detail& detail) const {
  Image out(canvas.width, canvas.height);
  // Later bands cover earlier ones, so the side bands lie over the top and bottom ones at the
  // corners.
  const WrapSide sides[] = {WrapSide::Top, WrapSide::Bottom, WrapSide::Left, WrapSide::Right};
  for (WrapSide side : sides) {
    if (kind == WrapKind::Normal && (side == WrapSide::Top || side == WrapSide::Bottom)) continue;
    out.Draw(Wrap(canvas, kind, side, detail), 0, 0);
  }
  return out;
}

Image BlockerArt::FlipBack(const Canvas& canvas, const TileStyle& style, const Detail& detail) const {
  Image out(canvas.width, canvas.height);
  const RectF cover = canvas.face.Inset(1.0f);
  const RectF frame = canvas.face.Inset(canvas.face.Width() * 0.1f);
  const float frameW = detail.Line(3.0f, 0.9f);
  const Color light = Mix(style.back, White, 0.4f);
  Fill(
      out, Around(cover, 1.0f), [&](float x, float y) { return RoundRectSdf(x, y, cover, canvas.radius - 1.0f); },
      [&](float x, float y) {
        const float v = (y - cover.y0) / cover.Height();
        // Light from above: the shade falls from 1.15 at the top of the cover to 0.85 at the
        // bottom.
        Color c = Shade(style.back, 1.15f - 0.3f * v);
        // Here the spacing is in the sum itself, so the lines are about 19.8 pixels apart.
        const float diamonds = std::min(LineGrid(x + y, 28.0f), LineGrid(x - y, 28.0f)) * 0.7071f;
        c = Mix(c, Shade(style.back, 1.3f), 0.5f * Coverage(diamonds - frameW * 0.35f));
        const float ring = std::abs(RoundRectSdf(x, y, frame, canvas.radius * 0.6f)) - frameW * 0.5f;
        return Mix(c, light, Coverage(ring));
      });
  Image mark = arrows_;
  mark.Recolor(Mix(style.back, White, 0.8f));
  const RectF& f = canvas.face;
  const float s = f.Width() * 0.56f;
  PlaceIcon(out, mark, {f.CenterX() - s * 0.5f, f.CenterY() - s * 0.5f, f.CenterX() + s * 0.5f, f.CenterY() + s * 0.5f},
            detail, 0.5f);
  return out;
}

}  // namespace AssetGen
