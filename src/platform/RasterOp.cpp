/*
 * Turns rectangles and quads into a RasterOp and draws it row by row, rows counted from the top.
 * MakeFill or MakeQuad comes first and does the work common to all rows; RowOf then finds the
 * pixels one row covers and where its texels start, and DrawRow writes a part of that row. A false
 * from any of the first three means there is nothing to draw, and what they filled in is not to be
 * used. The core of a span is the part known to cover wholly what lies beneath.
 */
#include "platform/RasterOp.h"

#include <algorithm>
#include <cmath>

#include "platform/PixelSpans.h"
#include "platform/Texture.h"

namespace Platform {
namespace {

// Narrows [xa, xb) to the pixels of a row whose centre has start + slope x in [0, 1).
void Limit(float start, float slope, float& xa, float& xb) {
  // The value is as good as constant along the row, and dividing by the slope would blow up.
  if (std::fabs(slope) < 1e-12f) {
    if (start + slope * 0.5f < 0 || start >= 1) xb = xa;  // this row misses the quad
    return;
  }
  // Solved for x with the centre at x + 0.5. With start -1 and slope 0.125, lo is 7.5 and hi 15.5,
  // which round up to 8 and 16: pixels 8 to 15. A falling slope gives the two in reverse order.
  // The result may be empty with xa above xb, so callers compare the ends.
  float lo = (0 - start) / slope - 0.5f, hi = (1 - start) / slope - 0.5f;
  if (lo > hi) std::swap(lo, hi);
  xa = std::max(xa, std::ceil(lo));
  xb = std::min(xb, std::ceil(hi));
}

// An upright row's texel steps from s at its first pixel.
void Columns(const RasterOp& op, float s, RowSpan& span) {
  constexpr float kFix = 65536.f;
  // Keep the last pixel's texel inside the region whatever the rounding.
  const int last = span.rx1 - 1 - span.rx0;
  // A region with u 10 and w 8 over 16 pixels has s = 1/32 at the first: uFirst is 10.25, uLast
  // 17.75 and du 7.5 / 15, half a texel or 32768.
  const float uLast =
      std::min(op.u + (s + op.ia * static_cast<float>(last)) * op.w, static_cast<float>(op.umax) + 0.999f);
  const float uFirst = std::max(op.u + s * op.w, op.u);
  const std::int32_t du = last > 0 ? static_cast<std::int32_t>((uLast - uFirst) * kFix / static_cast<float>(last)) : 0;
  // `fu` counts from the texels' own first column: with ox 10, 10.25 becomes 0.25, or 16384.
  span.fu = static_cast<std::int32_t>(uFirst * kFix) - (std::int64_t{op.ox} << 16), span.du = du;
  // Rounded up, as PixelsBefore needs it; a du of 0 has no reciprocal and callers must not count
  // with it.
  span.reciprocal =
      du > 0 ? ((std::uint64_t{1} << 32) + static_cast<std::uint64_t>(du) - 1) / static_cast<std::uint64_t>(du) : 0;
}

}  // namespace

// Each edge is rounded by itself, then y is flipped: at height 100, a rectangle with y 10 and h 20
// takes rows 70 to 89. A fill replaces pixels whatever its alpha, hence `occludes` without a look
// at the colour.
bool MakeFill(RasterOp& op, const Rect& r, Color c, const ClipBox& clip, int height) {
  op = RasterOp{};
  op.fill = op.occludes = true;
  op.bx0 = std::max(clip.x0, static_cast<int>(std::lround(r.x)));
  op.bx1 = std::min(clip.x1, static_cast<int>(std::lround(r.x + r.w)));
  op.y0 = std::max(clip.y0, height - static_cast<int>(std::lround(r.y + r.h)));
  op.y1 = std::min(clip.y1, height - static_cast<int>(std::lround(r.y)));
  if (op.bx0 >= op.bx1 || op.y0 >= op.y1) return false;
  op.cx0 = clip.x0, op.cx1 = clip.x1;
  op.solid = Pixels::Premultiplied(c);
  return true;
}

// c[0] is the origin, c[1] the end of the s axis and c[3] the end of the t axis; c[2] counts only
// for the bounds. Without a texture the quad is drawn in the plain colour. `hides` asks for the
// cores of a textured quad.
bool MakeQuad(RasterOp& op, const Texture* texture, const Vec2 (&c)[4], float u, float v, float w, float h, Color color,
              const ClipBox& clip, int width, int height, bool hides) {
  const std::uint32_t* texels = texture ? texture->Pixels() : nullptr;
  if (texture && !texels) return false;
  // Work in rows from the top: p(s, t) = o + s e1 + t e2 with s, t in [0, 1).
  const auto flip = [height](Vec2 p) { return Vec2{p.x, static_cast<float>(height) - p.y}; };
  const Vec2 o = flip(c[0]), p1 = flip(c[1]), p3 = flip(c[3]);
  const Vec2 e1 = p1 - o, e2 = p3 - o;
  const float det = e1.x * e2.y - e1.y * e2.x;
  // Corners on one line span no area, and the inverse below divides by det.
  if (std::fabs(det) < 1e-6f) return false;
  op = RasterOp{};
  op.tw = texture ? texture->Width() : 0;
  op.texels = texels;
  if (texture && !texture->Runs().Empty()) op.runStarts = texture->Runs().Starts(), op.runs = texture->Runs().Base();
  // The inverse mapping: s = ia x + ib y + ik and t = id x + ie y + im. A quad 8 wide and 4 high
  // gives e1 = (8, 0), e2 = (0, -4), det -32, so ia is 1/8 and ie -1/4: t falls as rows go down.
  op.ia = e2.y / det, op.ib = -e2.x / det, op.id = -e1.y / det, op.ie = e1.x / det;
  op.ik = -(op.ia * o.x + op.ib * o.y), op.im = -(op.id * o.x + op.ie * o.y);
  op.upright = op.id == 0 && op.ia > 0;  // neither turned nor mirrored across x: straight texel rows

  const Vec2 p2 = flip(c[2]);
  const float minY = std::min({o.y, p1.y, p2.y, p3.y}), maxY = std::max({o.y, p1.y, p2.y, p3.y});
  const float minX = std::min({o.x, p1.x, p2.x, p3.x}), maxX = std::max({o.x, p1.x, p2.x, p3.x});
  op.y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)));
  op.y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)));
  // Texel positions along a row are reckoned from where the row enters the screen, not the clip,
  // so a redraw of a clipped part lands on exactly the texels of a whole redraw.
  op.bx0 = std::max(0, static_cast<int>(std::floor(minX)));
  op.bx1 = std::min(width, static_cast<int>(std::ceil(maxX)));
  if (op.y0 >= op.y1 || std::max(op.bx0, clip.x0) >= std::min(op.bx1, clip.x1)) return false;
  // RowOf and DrawRow do not look at cx0 and cx1: a row's span may reach beyond the clip, and the
  // x range given to DrawRow has to be cut to it.
  op.cx0 = clip.x0, op.cx1 = clip.x1;

  const Pixels::Tinting tint = Pixels::TintOf(color);
  op.ta = tint.a, op.tr = tint.r, op.tg = tint.g, op.tb = tint.b;
  op.plain = tint.plain;
  op.tintLanes = tint.lanes;
  op.solid = Pixels::Premultiplied(color);
  op.u = u, op.v = v, op.w = w, op.h = h;
  op.umax = static_cast<int>(u + w) - 1, op.vmax = static_cast<int>(v + h) - 1;
  // With a texture this speaks for the tint alone; texels may still be clear, so only cores tell
  // which pixels are covered.
  op.occludes = texture ? op.ta == 255 : op.solid >> 24 == 255;
  const bool whole = u == std::floor(u) && v == std::floor(v) && w == std::floor(w) && h == std::floor(h);
  // From here texels, runs and cores count from the region's corner, while u, v, umax and vmax
  // stay in texture coordinates; ox and oy bridge the two. Only the upright path subtracts them,
  // so a turned quad must keep the whole texture. A fractional region would be cut to other whole
  // numbers in the lookup.
  if (texture && op.upright && whole) {
    if (const Texture::Region* r =
            texture->RegionOf(static_cast<int>(u), static_cast<int>(v), static_cast<int>(w), static_cast<int>(h))) {
      op.texels = r->texels, op.tw = r->pitch, op.runStarts = r->starts, op.runs = r->runs;
      op.ox = static_cast<int>(u), op.oy = static_cast<int>(v);
      if (hides && op.occludes) op.cores = r->cores;
    }
  }
  // An upright quad can still be slanted, its rows shifting sideways going down; ib == 0 rules
  // that out.
  op.steady = texels && op.upright && op.ib == 0;
  if (op.steady) {
    // s does not change down the quad (0 y), so neither do the row's pixels and texel columns.
    const float s0 = op.ib * 0.5f + op.ik;
    float xa = static_cast<float>(op.bx0), xb = static_cast<float>(op.bx1);
    Limit(s0, op.ia, xa, xb);
    op.columns.rx0 = static_cast<int>(xa), op.columns.rx1 = static_cast<int>(xb);
    if (op.columns.rx0 >= op.columns.rx1) return false;
    Columns(op, s0 + op.ia * (static_cast<float>(op.columns.rx0) + 0.5f), op.columns);
  }
  return true;
}

// Expects y within [y0, y1) and does not check it. For fills and untextured quads the texel fields
// of the span are not set.
bool RowOf(const RasterOp& op, int y, RowSpan& span) {
  if (op.fill) {
    span.rx0 = span.core0 = op.bx0;
    span.rx1 = span.core1 = op.bx1;
    return true;
  }
  const float py = static_cast<float>(y) + 0.5f;
  // s and t along this row are linear in x: find where both lie in [0, 1).
  const float t0 = op.ie * py + op.im;
  if (op.steady) {
    // id is 0 here, so t is the same along the whole row and one test decides it.
    if (t0 + op.id * 0.5f < 0 || t0 >= 1) return false;
    span = op.columns;
  } else {
    const float s0 = op.ib * py + op.ik;
    float xa = static_cast<float>(op.bx0), xb = static_cast<float>(op.bx1);
    Limit(s0, op.ia, xa, xb);
    Limit(t0, op.id, xa, xb);
    span.rx0 = static_cast<int>(xa), span.rx1 = static_cast<int>(xb);
    if (span.rx0 >= span.rx1) return false;
    span.core0 = span.core1 = 0;
    if (!op.texels) {
      if (op.occludes) span.core0 = span.rx0, span.core1 = span.rx1;
      return true;
    }
    const float px = static_cast<float>(span.rx0) + 0.5f;
    const float s = s0 + op.ia * px, t = t0 + op.id * px;
    if (!op.upright) {
      // Turned or mirrored: both texel coordinates step along the row.
      constexpr float kFix = 65536.f;
      span.du = static_cast<std::int64_t>(op.ia * op.w * kFix),
      span.dv = static_cast<std::int64_t>(-op.id * op.h * kFix);
      // Taken at the centre of the first pixel. t is turned over since texture rows run downwards,
      // which is also why dv has the minus sign.
      span.fu = static_cast<std::int64_t>((op.u + s * op.w) * kFix);
      span.fv = static_cast<std::int64_t>((op.v + (1 - t) * op.h) * kFix);
      return true;
    }
    Columns(op, s, span);
  }
  span.core0 = span.core1 = 0;
  const float t = t0 + op.id * (static_cast<float>(span.rx0) + 0.5f);
  // Texture rows run downwards while t runs upwards.
  const int ty = std::clamp(static_cast<int>(op.v + (1 - t) * op.h), static_cast<int>(op.v), op.vmax);
  const std::size_t rowStart = static_cast<std::size_t>(ty - op.oy) * static_cast<std::size_t>(op.tw);
  span.trow = op.texels + rowStart;
  span.runs = op.runs ? op.runs + op.runStarts[ty - op.oy] : nullptr;
  // Core columns count from the region's corner just as `fu` does, since cores are set only
  // together with a region.
  if (op.cores && span.runs && span.du >= 0) {
    const std::uint16_t* core = op.cores + 2 * (ty - static_cast<int>(op.v));
    const std::int64_t r0 = std::int64_t{core[0]} << 16, r1 = std::int64_t{core[1]} << 16;
    if (r0 < r1) {
      if (span.du == 0) {
        if (span.fu >= r0 && span.fu < r1) span.core0 = span.rx0, span.core1 = span.rx1;
      } else {
        // The pixels k whose texel (fu + k du) >> 16 lies in the run.
        const std::int64_t k0 = Pixels::PixelsBefore(r0, span.fu, span.du, span.reciprocal);
        // For core texels 2 to 5, fu at 0.25 and du 0.5, k0 is ceil(3.5) = 4 and k1 is ceil(11.5)
        // = 12. k0 is not capped, so core0 may end up past core1, which is an empty core.
        const std::int64_t k1 = Pixels::PixelsBefore(r1, span.fu, span.du, span.reciprocal);
        span.core0 = span.rx0 + static_cast<int>(k0);
        span.core1 = span.rx0 + static_cast<int>(std::min<std::int64_t>(span.rx1 - span.rx0, k1));
      }
    }
  }
  return true;
}

// [x0, x1) must lie within the span RowOf gave for this row; `row` points at pixel 0, not at x0.
void DrawRow(const RasterOp& op, const RowSpan& span, int x0, int x1, std::uint32_t* row) {
  if (op.fill || (!op.texels && op.solid >> 24 == 255)) {
    std::fill(row + x0, row + x1, op.solid);
    return;
  }
  if (!op.texels) {
    Pixels::BlendColour(row + x0, x1 - x0, op.solid);
    return;
  }
  const Pixels::Tinting tint{op.tr, op.tg, op.tb, op.ta, op.plain, op.tintLanes};
  // Texels are stepped from the span's first pixel, so drawing a part gives the same texels as
  // drawing the whole.
  const std::int64_t skip = x0 - span.rx0;
  if (op.upright) {
    const auto du = static_cast<std::int32_t>(span.du);
    Pixels::UprightSpan(row, x0, x1, span.trow, span.runs,
                        static_cast<std::int32_t>(span.fu) + static_cast<std::int32_t>(skip) * du, du, span.reciprocal,
                        tint);
    return;
  }
  const int tw = op.tw;
  std::int64_t fu = span.fu + skip * span.du, fv = span.fv + skip * span.dv;
  for (int x = x0; x < x1; ++x, fu += span.du, fv += span.dv) {
    // Rounding can carry a coordinate just past the region's edge; the clamp keeps neighbouring
    // texels out.
    const int tx = std::clamp(static_cast<int>(fu >> 16), static_cast<int>(op.u), op.umax);
    const int ty = std::clamp(static_cast<int>(fv >> 16), static_cast<int>(op.v), op.vmax);
    const std::uint32_t texel = Pixels::Tinted(
        op.texels[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(tx)], tint);
    const std::uint32_t a = texel >> 24;
    if (a == 255)
      row[x] = texel;
    else if (a != 0)
      row[x] = Pixels::Over(texel, row[x]);
  }
}

}  // namespace Platform
