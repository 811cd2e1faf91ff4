/*
 * Paints the layers of a tile block pixel by pixel from signed distances, negative inside a shape,
 * measured at pixel centres (hence the + 0.5). TileShape works out the swept outline once per
 * canvas and ShapeOf hands out the shared result. The body, shadow, glow and focus ring read that
 * outline, while the wash, hatch and hint brackets need only the face rectangle. Line widths go
 * through Detail, so the same picture can be drawn for a smaller level.
 */
#include "TileBody.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace AssetGen {

float TileShape::Face(float x, float y) const { return RoundRectSdf(x, y, canvas_.face, canvas_.radius); }

namespace {

// The sweep parameter t in 0..1 at which the swept face comes nearest to (x, y): the face's
// distance is convex along the sweep, so a ternary search finds it.
float NearestSweep(const TileShape& shape, float x, float y, float sx, float sy) {
  float lo = 0.0f, hi = 1.0f;
  // Each step keeps two thirds of the interval, so 22 steps leave about 0.00013 of the sweep, far
  // below a pixel.
  for (int i = 0; i < 22; ++i) {
    const float a = lo + (hi - lo) / 3.0f, b = hi - (hi - lo) / 3.0f;
    if (shape.Face(x - a * sx, y - a * sy) < shape.Face(x - b * sx, y - b * sy)) {
      hi = b;
    } else {
      lo = a;
    }
  }
  return (lo + hi) * 0.5f;
}

}  // namespace

TileShape::TileShape(const Canvas& canvas) : canvas_(canvas) {
  const size_t n = static_cast<size_t>(canvas.width) * canvas.height;
  silhouette_.resize(n);
  edges_.resize(n);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const size_t i = static_cast<size_t>(y) * canvas.width + x;
      silhouette_[i] = SweptDistance(x + 0.5f, y + 0.5f);
      // Edges are searched only inside the block and up to 2 px outside it; other pixels get a
      // placeholder whose normal points right.
      edges_[i] = silhouette_[i] < 2.0f ? FindEdge(x + 0.5f, y + 0.5f) : Edge{1.0f, 0.0f, 0.0f};
    }
  }
}

float TileShape::Silhouette(int x, int y) const {
  // DrawShadow relies on this: it looks up shifted positions, which fall off the canvas in the
  // first columns and rows.
  if (x < 0 || y < 0 || x >= canvas_.width || y >= canvas_.height) return 1e6f;
  return silhouette_[static_cast<size_t>(y) * canvas_.width + x];
}

TileShape::Edge TileShape::EdgeAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= canvas_.width || y >= canvas_.height) return {1.0f, 0.0f, 0.0f};
  return edges_[static_cast<size_t>(y) * canvas_.width + x];
}

float TileShape::SweptDistance(float x, float y) const {
  const float t = NearestSweep(*this, x, y, canvas_.sideX, canvas_.sideY);
  // The search only comes close to t = 0 and t = 1, so both end positions are measured as well to
  // keep their outlines exact.
  return std::min(
      {Face(x, y), Face(x - canvas_.sideX, y - canvas_.sideY), Face(x - t * canvas_.sideX, y - t * canvas_.sideY)});
}

TileShape::Edge TileShape::FindEdge(float x, float y) const {
  const float sx = canvas_.sideX, sy = canvas_.sideY;
  float depth = 0.0f;
  // Points on the face keep depth 0. For a normal tile, x = 157.5 at mid height lies 7.5 px right
  // of the face; with sideX = 15 it is first covered at depth 0.5.
  if (Face(x, y) > 0.0f) {
    // The first sweep position whose face covers the point: how deep the point lies.
    float hi = NearestSweep(*this, x, y, sx, sy), lo = 0.0f;
    // No position covers a point just outside the block. Every test below then fails, hi stays put
    // and the depth comes out as 1.
    if (Face(x - hi * sx, y - hi * sy) > 0.0f) hi = 1.0f;
    // Bisection: hi stays on the covered side and lo on the uncovered one. It works because the
    // convex distance crosses zero only once between 0 and the nearest position.
    for (int i = 0; i < 18; ++i) {
      const float mid = (lo + hi) * 0.5f;
      (Face(x - mid * sx, y - mid * sy) <= 0.0f ? hi : lo) = mid;
    }
    depth = hi;
  }
  // Moves the point back by its depth so that the normal is taken from the unswept face. The two
  // samples per axis are 1 px apart, so their difference is already the slope.
  const float qx = x - depth * sx, qy = y - depth * sy;
  const float e = 0.5f;
  float nx = Face(qx + e, qy) - Face(qx - e, qy), ny = Face(qx, qy + e) - Face(qx, qy - e);
  const float len = std::hypot(nx, ny);
  // Near the middle of the face the differences can cancel out; the normal then stays near zero
  // instead of being divided by zero.
  if (len > 1e-6f) nx /= len, ny /= len;
  return {depth, nx, ny};
}

const TileShape& ShapeOf(const Canvas& canvas) {
  static std::mutex lock;
  static std::list<TileShape> shapes;  // a list: references stay valid as it grows
  // Held while a missing shape is built too, so a second thread asking for the same canvas waits
  // and then finds it. Entries are never removed or changed, so the returned reference can be used
  // without the lock.
  const std::lock_guard<std::mutex> hold(lock);
  for (const TileShape& s : shapes) {
    const Canvas& c = s.Geometry();
    if (c.width == canvas.width && c.height == canvas.height && c.sideX == canvas.sideX && c.sideY == canvas.sideY &&
        c.radius == canvas.radius && c.face.x0 == canvas.face.x0 && c.face.y0 == canvas.face.y0 &&
        c.face.x1 == canvas.face.x1 && c.face.y1 == canvas.face.y1) {
      return s;
    }
  }
  return shapes.emplace_back(canvas);
}

Color UnderWash(Color visible) {
  // Undoes a blend with white: visible = under * 0.7 + 0.3, so 0.8 needs 0.714 underneath.
  // Channels below 0.3 cannot be reached and clamp to 0.
  auto under = [](float v) { return std::clamp((v - FaceWashAlpha) / (1.0f - FaceWashAlpha), 0.0f, 1.0f); };
  return {under(visible.r), under(visible.g), under(visible.b), 1.0f};
}

Image DrawBody(const Canvas& canvas, const TileStyle& style, const Detail& detail, Color faceColor) {
  const TileShape& shape = ShapeOf(canvas);
  const Color faceBase = UnderWash(faceColor);
  const float bevel = detail.Line(5.0f, 1.0f);
  const float outlineW = detail.Line(1.3f, 0.7f);
  const float faceLineW = detail.Line(1.0f, 0.5f);
  const float sideLen = std::hypot(canvas.sideX, canvas.sideY);
  Image out(canvas.width, canvas.height);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float face = shape.Face(px, py);
      if (face > sideLen + 1.0f) continue;  // beyond the reach of the thickness
      if (face < -bevel - 2.0f) {
        // Deep inside the face: no edge, no bevel, no outline.
        const RectF& f = canvas.face;
        const float u = (px - f.x0) / f.Width(), v = (py - f.y0) / f.Height();
        // The shade falls from 1.03 at the top left corner to 0.91 at the bottom right. The same
        // formula is used nearer the edge below; the two must agree or a seam shows where this
        // shortcut ends.
        out.Blend(x, y, Shade(faceBase, 1.03f - 0.06f * (u + v)), 1.0f);
        continue;
      }
      const float all = shape.Silhouette(x, y);
      const float coverAll = Coverage(all);
      if (coverAll <= 0.0f) continue;

      // The edge: face material first, then the back, shaded by the side it faces.
      const TileShape::Edge edge = shape.EdgeAt(x, y);
      // Changes material halfway down the thickness. Multiplying by sideLen turns depth into
      // pixels, so the transition is about one pixel wide whatever the thickness.
      const float band = std::clamp((edge.depth - 0.5f) * sideLen + 0.5f, 0.0f, 1.0f);
      Color side = Mix(style.thickness, style.back, band);
      const float nx = std::max(edge.nx, 0.0f), ny = std::max(edge.ny, 0.0f);
      // Weighted mean of two side brightnesses: 0.95 for an edge facing right, 0.74 facing down,
      // 0.845 on the diagonal between them. The lower bound avoids dividing by zero where the
      // normal faces neither way.
      const float lit = (0.95f * nx * nx + 0.74f * ny * ny) / std::max(nx * nx + ny * ny, 1e-6f);
      side = Shade(side, lit * (1.0f - 0.14f * edge.depth));
      // Painted over the whole silhouette, also under the face, so the face's soft rim blends into
      // the thickness instead of into transparency.
      out.Blend(x, y, side, coverAll);

      const float coverFace = Coverage(face);
      if (coverFace > 0.0f) {
        const RectF& f = canvas.face;
        const float u = (px - f.x0) / f.Width(), v = (py - f.y0) / f.Height();
        Color c = Shade(faceBase, 1.03f - 0.06f * (u + v));
        const float inside = -face;
        if (inside < bevel) {
          // Runs from 1 at the outline to 0 at the bevel's inner end. The highlight uses its
          // square and so fades faster than the shadow. A left edge has toLight = 0.7071 and gets
          // about 32% white at the rim.
          const float amount = (1.0f - std::max(inside, 0.0f) / bevel);
          const float toLight = -(edge.nx + edge.ny) * 0.7071f;  // light from the top left
          if (toLight > 0.0f) c = Mix(c, {1, 1, 1, 1}, 0.45f * toLight * amount * amount);
          if (toLight < 0.0f) c = Mix(c, style.thickness, -0.55f * toLight * amount);
        }
        out.Blend(x, y, c, coverFace);
      }
      // Crisp edges: the face outline where it meets the thickness, and the block's outline.
      out.Blend(x, y, WithAlpha(style.outline, 0.45f), Coverage(std::abs(face) - faceLineW * 0.5f) * coverAll);
      // The max is below zero only between the silhouette and outlineW inside it, so the line
      // never widens the block.
      out.Blend(x, y, WithAlpha(style.outline, 0.8f), Coverage(std::max(all, -all - outlineW)));
    }
  }
  return out;
}

Image DrawFaceWash(const Canvas& canvas) {
  Image out(canvas.width, canvas.height);
  // The radius shrinks by the same 1.5 px as the rectangle, which keeps the wash's corners
  // parallel to the face's and its edge off the face outline.
  const RectF inner = canvas.face.Inset(1.5f);
  Fill(
      out, Around(inner, 1.0f), [&](float x, float y) { return RoundRectSdf(x, y, inner, canvas.radius - 1.5f); },
      [](float, float) {
        return Color{1.0f, 1.0f, 1.0f, FaceWashAlpha};
      });
  return out;
}

Image DrawShadow(const Canvas& canvas) {
  const TileShape& shape = ShapeOf(canvas);
  Image solid(canvas.width, canvas.height);
  const int dx = 4, dy = 6;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x)
      solid.Blend(x, y, {0.02f, 0.02f, 0.05f, 0.5f}, Coverage(shape.Silhouette(x - dx, y - dy)));
  }
  return Blur(solid, 9.0f);
}

Image DrawGlow(const Canvas& canvas, Color glow, const Detail& detail) {
  const TileShape& shape = ShapeOf(canvas);
  Image out(canvas.width, canvas.height);
  const float ring = detail.Line(3.0f, 1.2f);
  // Must stay below the 10 px margin of the canvas, or the halo would be cut off at the left and
  // top.
  const float reach = 9.0f;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const float d = shape.Silhouette(x, y);
      // A soft halo outside the block and a bright ring on its outline.
      const float halo = d > 0.0f ? std::pow(std::clamp(1.0f - d / reach, 0.0f, 1.0f), 1.6f) * 0.85f
                                  : std::clamp(1.0f + d / (ring * 2.0f), 0.0f, 1.0f) * 0.6f;
      out.Blend(x, y, glow, halo);
      // Covers d from -ring to 0, so the bright ring lies inside the outline and the halo begins
      // where it ends.
      out.Blend(x, y, Mix(glow, {1, 1, 1, 1}, 0.35f), Coverage(std::abs(d + ring * 0.5f) - ring * 0.5f));
    }
  }
  return out;
}

Image DrawBlockedHatch(const Canvas& canvas, const Detail& detail) {
  Image out(canvas.width, canvas.height);
  const RectF inner = canvas.face.Inset(1.5f);
  const float period = detail.Line(18.0f, 5.0f);
  const float half = detail.Line(2.0f, 0.75f);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float inside = Coverage(RoundRectSdf(px, py, inner, canvas.radius - 1.5f));
      if (inside <= 0.0f) continue;
      // Distance to the nearest stripe running from bottom left to top right.
      const float u = std::fmod(px + py, period);
      const float d = std::min(u, period - u) / std::sqrt(2.0f) - half;
      out.Blend(x, y, {0.05f, 0.05f, 0.08f, 0.42f}, inside * Coverage(d));
    }
  }
  return out;
}

Image DrawHintMark(const Canvas& canvas, Color ink, const Detail& detail) {
  Image out(canvas.width, canvas.height);
  const RectF f = canvas.face.Inset(7.0f);
  const float arm = std::min(f.Width(), f.Height()) * 0.3f;
  const float dark = detail.Line(5.0f, 2.0f), light = detail.Line(2.5f, 1.0f);
  // Each corner: the point, then the ends of its two arms.
  const float corners[4][6] = {{f.x0, f.y0, f.x0 + arm, f.y0, f.x0, f.y0 + arm},
                               {f.x1, f.y0, f.x1 - arm, f.y0, f.x1, f.y0 + arm},
                               {f.x0, f.y1, f.x0 + arm, f.y1, f.x0, f.y1 - arm},
                               {f.x1, f.y1, f.x1 - arm, f.y1, f.x1, f.y1 - arm}};
  const auto bracket = [&](float x, float y, float hw) {
    // Taking the minimum over all the arms first means each pixel is blended once per colour, so
    // arms that meet at a corner do not double up.
    float d = 1e9f;
    for (const auto& c : corners)
      d = std::min({d, SegmentSdf(x, y, c[0], c[1], c[2], c[3], hw), SegmentSdf(x, y, c[0], c[1], c[4], c[5], hw)});
    return d;
  };
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      // The wider dark stroke goes first; the ink then covers its middle and leaves a dark border.
      out.Blend(x, y, {0.02f, 0.02f, 0.05f, 1.0f}, Coverage(bracket(px, py, dark)));
      out.Blend(x, y, ink, Coverage(bracket(px, py, light)));
    }
  }
  return out;
}

Image DrawFocusRing(const Canvas& canvas, const Detail& detail) {
  const TileShape& shape = ShapeOf(canvas);
  Image out(canvas.width, canvas.height);
  const float gap = 3.5f, white = detail.Line(2.0f, 1.0f), dark = white + detail.Line(1.5f, 1.0f);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      // Distance from the ring's centre line, which lies gap + dark outside the block. At full
      // size dark is 3.5, so the dark band covers 3.5 to 10.5 px and the white 5 to 9; the inner
      // rim stays at gap however thick the lines get.
      const float d = std::abs(shape.Silhouette(x, y) - gap - dark);
      out.Blend(x, y, {0.02f, 0.02f, 0.05f, 1.0f}, Coverage(d - dark));
      out.Blend(x, y, {1.0f, 1.0f, 1.0f, 1.0f}, Coverage(d - white));
    }
  }
  return out;
}

}  // namespace AssetGen
