/*
 * Turns fills and quads into ops and paints them into pixel buffers in memory. Ops for the layer
 * pile up in ops_ until Flush, while those for the screen are flushed one by one. DrawRows sorts
 * them by top row and gives the rows to one or two threads, which read the same ops but have their
 * own working lists and write different rows. A screen clear is only noted at first, so code that
 * reads or draws on the screen must call ApplyClear before it.
 */
#include "platform/SoftwareRaster.h"

#include <SDL.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/PixelSpans.h"
#include "platform/Texture.h"

namespace Platform {

using Pixels::Mul;
using Pixels::Premultiplied;

SoftwareRaster::SoftwareRaster(int width, int height)
    : width_(width),
      height_(height),
      screen_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xff000000u),
      layer_(screen_),
      target_(&screen_),
      clipX1_(width),
      clipY1_(height) {}

void SoftwareRaster::SetTarget(bool layer) {
  // Ops don't record their target, so they have to be drawn before it changes.
  Flush();
  target_ = layer ? &layer_ : &screen_;
}

void SoftwareRaster::SetClip(const Rect* clip) {
  if (!clip) {
    clipX0_ = clipY0_ = 0, clipX1_ = width_, clipY1_ = height_;
    return;
  }
  clipX0_ = std::clamp(static_cast<int>(std::floor(clip->x)), 0, width_);
  clipX1_ = std::clamp(static_cast<int>(std::ceil(clip->x + clip->w)), 0, width_);
  // Rounded outwards and turned into rows from the top: at height 100, y 10.5 and h 20 give rows
  // 69 to 90, the last not included.
  clipY0_ = std::clamp(height_ - static_cast<int>(std::ceil(clip->y + clip->h)), 0, height_);
  clipY1_ = std::clamp(height_ - static_cast<int>(std::floor(clip->y)), 0, height_);
}

void SoftwareRaster::Clear(Color c) {
  Flush();
  if (target_ == &screen_) {
    // Mostly the world layer is copied over it next: clear only when something else comes first.
    pendingClear_ = Premultiplied(c);
    clearPending_ = true;
    return;
  }
  std::fill(target_->begin(), target_->end(), Premultiplied(c));
}

void SoftwareRaster::ApplyClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  std::fill(screen_.begin(), screen_.end(), pendingClear_);
}

void SoftwareRaster::CopyLayerToScreen() {
  Flush();
  // The copy replaces the whole screen, so a noted clear has nothing left to do.
  clearPending_ = false;
  screen_ = layer_;
}

void SoftwareRaster::Fill(const Rect& r, Color c) {
  RasterOp op;
  if (!MakeFill(op, r, c, ClipBox{clipX0_, clipY0_, clipX1_, clipY1_}, height_)) return;
  ops_.push_back(op);
  if (target_ != &layer_) Flush();
}

void SoftwareRaster::DrawQuad(const Texture* texture, const Vec2 (&corners)[4], float u, float v, float w, float h,
                              Color color) {
  RasterOp op;
  if (!MakeQuad(op, texture, corners, u, v, w, h, color, ClipBox{clipX0_, clipY0_, clipX1_, clipY1_}, width_, height_,
                target_ == &layer_))
    return;
  ops_.push_back(op);
  if (target_ != &layer_) Flush();
}

// Joins parts that overlap or touch, which keeps the list sorted and apart: adding [10, 25) to [0,
// 10), [20, 30), [40, 50) leaves [0, 30), [40, 50).
void SoftwareRaster::Cover(std::vector<Part>& covered, int x0, int x1) {
  std::size_t i = 0;
  while (i < covered.size() && covered[i].x1 < x0) ++i;
  std::size_t j = i;
  int m0 = x0, m1 = x1;
  for (; j < covered.size() && covered[j].x0 <= x1; ++j)
    m0 = std::min(m0, covered[j].x0), m1 = std::max(m1, covered[j].x1);
  if (i == j) {
    covered.insert(covered.begin() + static_cast<std::ptrdiff_t>(i), Part{x0, x1, 0});
    return;
  }
  covered[i] = {m0, m1, 0};
  covered.erase(covered.begin() + static_cast<std::ptrdiff_t>(i + 1), covered.begin() + static_cast<std::ptrdiff_t>(j));
}

void SoftwareRaster::Flush() {
  // DrawBlocks starts from the first op, so it must not run on an empty list.
  if (ops_.empty()) return;
  if (target_ == &screen_) ApplyClear();
  DrawRows();
  ops_.clear();
}

// The second drawing thread: sleeps until a large flush hands it its blocks of rows.
class SoftwareRaster::Helper {
 public:
  explicit Helper(const SoftwareRaster& raster, Rows& rows) : thread_([this, &raster, &rows] { Run(raster, rows); }) {}
  ~Helper() {
    {
      // Set under the lock, or the thread could miss the wake between its test and its sleep.
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // Passing through the mutex also lets the helper see the ops written before this call.
  void Start() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      busy_ = true;
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return !busy_; });
  }

 private:
  void Run(const SoftwareRaster& raster, Rows& rows) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return busy_ || quit_; });
      if (quit_) return;
      // Drawing goes on unlocked; the mutex guards only the two flags.
      lock.unlock();
      raster.DrawBlocks(rows, 1, 2);
      lock.lock();
      busy_ = false;
      wake_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool busy_ = false, quit_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

// Defined here, where Helper is complete, as the unique_ptr needs. helper_ is the last member and
// so is destroyed first, joining its thread before the buffers are freed.
SoftwareRaster::~SoftwareRaster() = default;

namespace {
constexpr int kBlockRows = 8;
// Rows times ops below which a second thread costs more to wake than it saves.
constexpr std::int64_t kThreadedWork = 16000;

// Whether this process may run on more than one core (a process pinned to one core would only
// take turns between the two threads).
bool ManyCores() {
#if defined(__linux__)
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return CPU_COUNT(&cores) > 1;
#endif
  // An unknown count is reported as 0, which leaves one thread drawing.
  return std::thread::hardware_concurrency() > 1;
}
}  // namespace

void SoftwareRaster::DrawRows() {
  const auto at = [this](int i) -> const RasterOp& { return ops_[static_cast<std::size_t>(i)]; };
  byTop_.resize(ops_.size());
  for (std::size_t i = 0; i < byTop_.size(); ++i) byTop_[i] = static_cast<int>(i);
  std::sort(byTop_.begin(), byTop_.end(),
            [&](int a, int b) { return at(a).y0 != at(b).y0 ? at(a).y0 < at(b).y0 : a < b; });
  std::int64_t work = 0;
  flushX0_ = width_, flushX1_ = 0;
  for (const RasterOp& op : ops_) {
    // Heights are added up: 20 ops of 720 rows make 14400 and stay on one thread, 23 make 16560
    // and may use two.
    work += op.y1 - op.y0;
    flushX0_ = std::min(flushX0_, op.cx0), flushX1_ = std::max(flushX1_, op.cx1);
  }
  static const bool manyCores = ManyCores();
  if (work < kThreadedWork || !manyCores) {
    DrawBlocks(rows_[0], 0, 1);
    return;
  }
  if (!helper_) helper_ = std::make_unique<Helper>(*this, rows_[1]);
  helper_->Start();
  DrawBlocks(rows_[0], 0, 2);
  // Flush clears ops_ right after this, so the helper must be done with them.
  helper_->Wait();
}

void SoftwareRaster::DrawBlocks(Rows& rows, int phase, int stride) const {
  const auto at = [this](int i) -> const RasterOp& { return ops_[static_cast<std::size_t>(i)]; };
  std::vector<Active>& active = rows.active;
  std::vector<Part>& parts = rows.parts;
  std::vector<Part>& covered = rows.covered;
  active.clear();
  std::size_t next = 0;
  int firstEnd = 0;  // the first row past an active op
  // Each thread keeps its active list up to date across the other's blocks too and skips only
  // their drawing.
  for (int y = at(byTop_[0]).y0;; ++y) {
    if (y >= firstEnd) {
      std::erase_if(active, [y](const Active& a) { return a.y1 <= y; });
      firstEnd = INT_MAX;
      for (const Active& a : active) firstEnd = std::min(firstEnd, a.y1);
    }
    for (; next < byTop_.size() && at(byTop_[next]).y0 <= y; ++next) {
      const int i = byTop_[next];
      const RasterOp& op = at(i);
      // active is sorted by index, which is the drawing order, so a later slot is nearer.
      const auto place =
          std::upper_bound(active.begin(), active.end(), i, [](int k, const Active& a) { return k < a.index; });
      active.insert(place, Active{i, op.y1, std::max(op.bx0, op.cx0), std::min(op.bx1, op.cx1)});
      firstEnd = std::min(firstEnd, op.y1);
    }
    if (active.empty()) {
      if (next == byTop_.size()) break;
      // Jumps over empty rows; the loop's ++y makes up for the 1 taken off.
      y = at(byTop_[next]).y0 - 1;
      continue;
    }
    // With stride 2, rows 0 to 7 belong to phase 0, 8 to 15 to phase 1, and 16 to 23 to phase 0
    // again.
    if (y / kBlockRows % stride != phase) continue;
    // Front to back: what of each op is not hidden behind a nearer opaque pixel.
    const std::size_t n = active.size();
    if (rows.spans.size() < n) rows.spans.resize(n);
    parts.clear();
    covered.clear();
    for (std::size_t j = n; j-- > 0;) {
      const Active& a = active[j];
      if (!covered.empty()) {
        // Covered parts are sorted and apart, so only the first one ending at or past the box can
        // hold all of it.
        const auto hides = std::find_if(covered.begin(), covered.end(), [&](const Part& c) { return c.x1 >= a.bx1; });
        if (hides != covered.end() && hides->x0 <= a.bx0) continue;  // the op's box is hidden on this row
      }
      const RasterOp& op = at(a.index);
      RowSpan& span = rows.spans[j];
      if (!RowOf(op, y, span)) continue;
      const int x0 = std::max(span.rx0, op.cx0), x1 = std::min(span.rx1, op.cx1);
      if (x0 >= x1) continue;
      const int slot = static_cast<int>(j);
      // Cuts out what nearer ops hide: a span [10, 50) with [0, 20) and [30, 40) covered leaves
      // [20, 30) and [40, 50).
      int from = x0;
      for (const Part& c : covered) {
        if (c.x1 <= from) continue;
        if (c.x0 >= x1) break;
        if (c.x0 > from) parts.push_back({from, c.x0, slot});
        from = std::max(from, c.x1);
      }
      if (from < x1) parts.push_back({from, x1, slot});
      // Covered only after the op's own parts are cut, or it would hide itself. Pixels of the span
      // outside the core are drawn but hide nothing.
      const int c0 = std::max(span.core0, op.cx0), c1 = std::min(span.core1, op.cx1);
      if (op.occludes && c0 < c1) {
        Cover(covered, c0, c1);
        if (covered.size() == 1 && covered[0].x0 <= flushX0_ && covered[0].x1 >= flushX1_) break;  // all hidden below
      }
    }
    // Back to front: draw the parts that show.
    std::uint32_t* row = target_->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    // Parts were pushed nearest first, so going backwards draws the farthest first and nearer ones
    // blend over them.
    for (std::size_t k = parts.size(); k-- > 0;) {
      const Part& p = parts[k];
      DrawRow(at(active[static_cast<std::size_t>(p.slot)].index), rows.spans[static_cast<std::size_t>(p.slot)], p.x0,
              p.x1, row);
    }
  }
}

SurfacePtr SoftwareRaster::Capture() {
  Flush();
  // Flush applies the clear only when it has screen ops to draw, so a clear with nothing drawn
  // after it is still waiting here.
  ApplyClear();
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return nullptr;
  for (int y = 0; y < height_; ++y) {
    auto* out = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    const std::uint32_t* in = screen_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = 0; x < width_; ++x, out += 4) {
      const std::uint32_t p = in[x], a = p >> 24;
      const auto straight = [a](std::uint32_t c) {
        // Undoes the premultiplying with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // Alpha 0 can't be divided by and gives 0.
        return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0;
      };
      out[0] = static_cast<Uint8>(straight((p >> 16) & 255));
      out[1] = static_cast<Uint8>(straight((p >> 8) & 255));
      out[2] = static_cast<Uint8>(straight(p & 255));
      out[3] = static_cast<Uint8>(a);
    }
  }
  return s;
}

void SoftwareRaster::CopyScreen(void* pixels, int pitch) {
  Flush();
  ApplyClear();
  const std::size_t row = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  // Copied row by row because pitch may be larger than a row's own bytes; pixels needs room for
  // height_ rows at that pitch.
  for (int y = 0; y < height_; ++y)
    std::memcpy(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                screen_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_), row);
}

// Converting first gives one known pixel layout whatever the surface's format. A failed conversion
// returns an empty vector.
std::vector<std::uint32_t> SoftwareRaster::ToPixels(SDL_Surface& surface) {
  std::vector<std::uint32_t> px;
  SurfacePtr s(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) return px;
  px.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  SDL_LockSurface(s.get());
  for (int y = 0; y < s->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t p = in[x], a = p >> 24;
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)] =
          a << 24 | Mul((p >> 16) & 255, a) << 16 | Mul((p >> 8) & 255, a) << 8 | Mul(p & 255, a);
    }
  }
  SDL_UnlockSurface(s.get());
  return px;
}

}  // namespace Platform
