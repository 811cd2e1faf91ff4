#pragma once
// One drawing of the headless raster, set up for drawing by rows: a fill (replaces) or a textured
// or plain parallelogram (tinted, blended). Where each of its rows lies on screen, which texels the
// row samples, which of its pixels it surely makes opaque, and the drawing of a part of a row.
// Rows are counted from the top of the screen.

#include <cstdint>

#include "platform/Math.h"
#include "platform/TexelRuns.h"

namespace Platform {

class Texture;

// Where one row of an op lies and how it samples; rx0 is the first pixel of the whole row.
struct RowSpan {
  int rx0, rx1;
  std::int64_t fu, fv, du, dv;  // 16.16 texel position at rx0 and steps (fv, dv for turned quads)
  std::uint64_t reciprocal;     // upright: ceil(2^32 / du), for counting pixels per texel run
  const std::uint32_t* trow;    // upright: the texel row
  const TexelRuns::Run* runs;   // upright: the texel row's
  int core0, core1;             // pixels that the op surely makes opaque
};
// One collected drawing: a fill (no texture, replaces) or a quad, set up for drawing by rows.
// What a row's walk reads first comes first.
struct RasterOp {
  bool fill, upright;
  bool steady;           // upright and unskewed: every row has the same pixels and texel columns
  bool plain;            // untinted: texels as they are
  bool occludes;         // its opaque texels stay opaque (tint alpha 1), or it is a fill
  int y0, y1, bx0, bx1;  // rows (from the top, half-open) and the columns of the box on screen
  int cx0, cx1;          // the columns of the clip it was drawn under
  // Inverse map from pixel to quad coordinates: s = ia x + ib y + ik, t = id x + ie y + im.
  float ie, im, id;
  float v, h;
  int vmax, tw;  // tw: texels from one row of texels to the next
  int ox, oy;    // the texture column and row of texels[0] (a packed region's corner, or 0)
  const std::uint32_t* texels;
  const std::uint32_t* runStarts;  // per texture row: its first run in runs
  const TexelRuns::Run* runs;
  const std::uint16_t* cores;  // per region row: the longest opaque run, from the region's left edge
  RowSpan columns;             // steady: those, worked out once
  float ia, ib, ik;
  float u, w;
  int umax;
  std::uint32_t solid;  // the fill or untextured colour, premultiplied
  std::uint32_t tr, tg, tb, ta;
  std::uint64_t tintLanes;  // tb, tg, tr, ta in 16-bit lanes
};

// The clip's rows (from the top) and columns, half-open.
struct ClipBox {
  int x0, y0, x1, y1;
};

// A fill of the rectangle (screen pixels, y up) on a screen height pixels tall; false when none of
// it lies in the clip.
bool MakeFill(RasterOp& op, const Rect& r, Color c, const ClipBox& clip, int height);
// A quad (corners counter-clockwise from bottom-left, screen pixels, y up) showing the texture's
// region (u, v, w, h) in texels, or the colour without a texture; hides: it is drawn front to
// back, so its opaque texels may hide what lies under them. False when nothing of it shows.
bool MakeQuad(RasterOp& op, const Texture* texture, const Vec2 (&corners)[4], float u, float v, float w, float h,
              Color color, const ClipBox& clip, int width, int height, bool hides);
// Where row y of the op lies and how it samples; false when the row misses it.
bool RowOf(const RasterOp& op, int y, RowSpan& span);
// Draws pixels [x0, x1) of the op's row (span from RowOf) into row.
void DrawRow(const RasterOp& op, const RowSpan& span, int x0, int x1, std::uint32_t* row);

}  // namespace Platform
