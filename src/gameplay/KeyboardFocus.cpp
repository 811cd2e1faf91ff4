/*
 * Keeps one free tile focused for arrow input and lays a ring over it. Move lists the free tiles,
 * asks NearestInDirection or FirstFocus for an index into that list, and ends in Follow. Follow
 * checks that the focused tile is still on the board and free, picks a substitute if not, and
 * places the ring. The focus is a bare pointer into the board, so Follow has to run after tiles
 * leave and before Move reads the focused position again.
 */
#include "gameplay/KeyboardFocus.h"

#include <cmath>
#include <limits>

#include "board/Config.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "gameplay/TileSprites.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace Mahjong {

namespace {

// Drawn over every tile, the matched ones included.
constexpr int RingOrder = 50;

// A tile marked for destroy can still be in the board's list, so the flag is tested besides the
// position.
bool IsFree(const Tile& t) { return !t.IsBlock() && t.IsUp() && !t.isMarkedForDestroy; }

FocusPoint PointOf(const Tile& t) {
  const Vec3 p = t.Pos();
  return {p.x, p.y, t.gridL};
}

}  // namespace

// Scores each candidate by distance ahead plus twice the sideways offset, then compares whole-node
// bands before layers. With offsets in node widths, a tile 2 ahead and 0 aside costs 2 and beats
// one 1 ahead and 1 aside, which costs 3.
int NearestInDirection(std::span<const FocusPoint> points, FocusPoint from, FocusDirection dir) {
  int best = -1;
  long bestBand = std::numeric_limits<long>::max();
  int bestLayer = 0;
  float bestCost = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float dx = points[i].x - from.x, dy = points[i].y - from.y;
    const bool horizontal = dir == FocusDirection::Left || dir == FocusDirection::Right;
    const float ahead = dir == FocusDirection::Right  ? dx
                        : dir == FocusDirection::Left ? -dx
                        : dir == FocusDirection::Up   ? dy
                                                      : -dy;
    const float side = std::fabs(horizontal ? dy : dx);
    // Half a node: a tile that only overlaps the focused one on the layer above is not ahead.
    if (ahead < Config::NodeWidth * 0.5f) continue;
    // Rounding to bands lets tiles of slightly different cost tie, so the layer can decide: costs
    // of 1.9 and 2.2 nodes both give band 2, and the upper tile wins though it is farther. The
    // exact cost counts only within one band and layer.
    const float cost = ahead + 2 * side;
    const long band = std::lround(cost / Config::NodeWidth);
    const bool better =
        band < bestBand ||
        (band == bestBand && (points[i].layer > bestLayer || (points[i].layer == bestLayer && cost < bestCost)));
    if (best < 0 || better) {
      best = static_cast<int>(i);
      bestBand = band;
      bestLayer = points[i].layer;
      bestCost = cost;
    }
  }
  return best;
}

// The middle is the mean of all points, lower layers included, though only the highest layer can
// win.
int FirstFocus(std::span<const FocusPoint> points) {
  if (points.empty()) return -1;
  float cx = 0, cy = 0;
  for (const auto& p : points) cx += p.x, cy += p.y;
  cx /= static_cast<float>(points.size());
  cy /= static_cast<float>(points.size());
  int best = 0;
  float bestDist = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float d = std::hypot(points[i].x - cx, points[i].y - cy);
    const int top = points[static_cast<std::size_t>(best)].layer;
    // A higher layer wins whatever its distance and restarts bestDist, so distances are only ever
    // compared within one layer.
    if (points[i].layer > top || (points[i].layer == top && d < bestDist)) {
      best = static_cast<int>(i);
      bestDist = d;
    }
  }
  return best;
}

void KeyboardFocus::Init(Platform::Scene& scene) {
  ring_ = &scene.CreateObject("KeyboardFocus");
  ring_->AddComponent<Platform::SpriteRenderer>(TileSprites::FocusRing, RingOrder);
  ring_->SetActive(false);
}

// Fills free_ and points_ in step: an index found in points_ names the same tile in free_.
void KeyboardFocus::Collect(TileController& board) {
  free_.clear();
  points_.clear();
  for (Tile* t : board.GetTiles()) {
    if (!IsFree(*t)) continue;
    free_.push_back(t);
    points_.push_back(PointOf(*t));
  }
}

bool KeyboardFocus::Move(TileController& board, FocusDirection dir, Tile* start) {
  Collect(board);
  int next = -1;
  if (focused_) {
    // The focused tile is usually among the points itself, but lies 0 ahead and so is never its
    // own answer.
    next = NearestInDirection(points_, PointOf(*focused_), dir);
    if (next < 0) return true;  // the edge of the board: stay
  } else if (start && IsFree(*start)) {
    // next stays -1 here, so the first press shows start without moving off it.
    focused_ = start;
  } else {
    next = FirstFocus(points_);
  }
  if (next >= 0) focused_ = free_[static_cast<std::size_t>(next)];
  Follow(board);
  return focused_ != nullptr;
}

void KeyboardFocus::Follow(TileController& board) {
  if (!focused_) return;
  bool onBoard = false;
  // Compares pointers only; a tile that has left the board must not be dereferenced, which is also
  // why onBoard is tested before IsFree.
  for (Tile* t : board.GetTiles()) onBoard = onBoard || t == focused_;
  if (!onBoard || !IsFree(*focused_)) {
    // A tile that is gone has no position to read, so the search then starts from the world
    // origin.
    const FocusPoint from = onBoard ? PointOf(*focused_) : FocusPoint{};
    Collect(board);
    focused_ = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < points_.size(); ++i) {
      const float d = std::hypot(points_[i].x - from.x, points_[i].y - from.y);
      // Layers play no part in this hop, and of equally near tiles the first listed wins. With no
      // free tile left the focus stays null and the ring is hidden.
      if (d < bestDist) bestDist = d, focused_ = free_[i];
    }
  }
  ShowRing(focused_ != nullptr);
}

// Turning the ring on requires a focused tile, since its position is read below. Before Init there
// is no ring and the call does nothing.
void KeyboardFocus::ShowRing(bool on) {
  if (!ring_) return;
  ring_->SetActive(on);
  if (!on) return;
  const Vec3 p = focused_->Pos();
  ring_->transform().SetPosition({p.x, p.y, p.z - 0.5f});
  ring_->GetComponent<Platform::SpriteRenderer>()->SetSprite(TileSprites::FocusRing);  // the set may have changed
}

void KeyboardFocus::Clear() {
  focused_ = nullptr;
  ShowRing(false);
}

}  // namespace Mahjong
