/*
 * Collects what each map brings, sums up each pack's difficulty and paints the chart. SpecialsOf
 * supplies the names from which MarkFirstAppearances fills firsts, and DrawCurve only paints what
 * it finds there, so the marking has to run before the drawing. SummarizePacks stands apart and
 * needs just pack, map and win rate. DrawCurve gives each point a column in vector order, so the
 * caller must pass the points sorted by pack and map.
 */
#include "creator/PackCurve.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "creator/PixelFont.h"

namespace Mahjong {

std::vector<std::string> SpecialsOf(const MapData& map) {
  // The set both sorts the names and drops repeats.
  std::set<std::string> found;
  if (map.playMode == PlayMode::Collect) found.insert("Collect");
  for (const TileData& t : map.tiles) {
    // The fence is laid for the ostriches and arrives with them.
    if (t.objectiveType != ObjectiveType::None && t.objectiveType != ObjectiveType::FenceTile)
      found.insert(std::string(ToString(t.objectiveType)));
    if (t.blockerType != BlockerType::None) found.insert(std::string(ToString(t.blockerType)));
    if (t.powerupType != PowerupType::None) found.insert(std::string(ToString(t.powerupType)));
    // Added beside the tile's other names: a big panda yields "BigTile" and "PandaTile".
    if (t.width == Config::BigSize && t.objectiveType != ObjectiveType::FenceTile) found.insert("BigTile");
  }
  return {found.begin(), found.end()};
}

void MarkFirstAppearances(std::vector<CurvePoint>& points) {
  // Sorting pointers leaves the caller's vector in its own order while firsts is written into the
  // points themselves.
  std::vector<CurvePoint*> order;
  for (auto& p : points) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const CurvePoint* a, const CurvePoint* b) {
    return a->pack != b->pack ? a->pack < b->pack : a->map < b->map;
  });
  // Kept across packs, so a special counts as new once in the whole run. If map 1 holds Frozen and
  // map 2 Frozen and Lightning, map 2 gets only Lightning.
  std::set<std::string> seen;
  for (CurvePoint* p : order) {
    // Clearing first lets the function run again on the same points without doubling names.
    p->firsts.clear();
    for (const auto& s : p->specials)
      if (seen.insert(s).second) p->firsts.push_back(s);
  }
}

namespace {

// Ranks from 1, ties sharing their mean rank.
std::vector<double> Ranks(const std::vector<double>& values) {
  // Holds indices into values, so that ranks can be written back at the original positions.
  std::vector<size_t> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    // Positions i to j hold equal values and share the mean of ranks i + 1 to j + 1. For 0.5, 0.7,
    // 0.5 the first run has i = 0 and j = 1, so the result is 1.5, 3, 1.5.
    for (size_t k = i; k <= j; ++k) ranks[order[k]] = (static_cast<double>(i + j) / 2.0) + 1.0;
    i = j + 1;
  }
  return ranks;
}

// Given ranks instead of raw values, this yields Spearman's rho.
double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (size_t i = 0; i < x.size(); ++i) mx += x[i] / n, my += y[i] / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // A pack with one map, or with the same win rate throughout, has no spread; 0 then stands in for
  // a division by zero.
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

}  // namespace

std::vector<PackFigures> SummarizePacks(const std::vector<CurvePoint>& points) {
  // The nested maps sort by pack and then map number, whatever the order of the points. If a pack
  // and map occur twice, the later point wins.
  std::map<int, std::map<int, double>> packs;
  for (const auto& p : points) packs[p.pack][p.map] = p.winRate;
  std::vector<PackFigures> out;
  for (const auto& [pack, maps] : packs) {
    std::vector<double> number, rate;
    for (const auto& [m, r] : maps) number.push_back(m), rate.push_back(r);
    PackFigures f;
    f.pack = pack;
    f.rho = Pearson(Ranks(number), Ranks(rate));
    // Counts every pair, not just neighbours: 0.50, 0.60, 0.58 gives 2. The tolerance admits a
    // step from 0.30 to 0.35, whose difference falls just short of 0.05 in floating point.
    for (size_t i = 0; i < rate.size(); ++i)
      for (size_t j = i + 1; j < rate.size(); ++j) f.inversions += rate[j] - rate[i] >= 0.05 - 1e-9;
    std::vector<double> sorted = rate;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // A pack exists here only once a point was stored in it, so n is at least 1. For an even count
    // the two middle values are averaged: 0.4, 0.5, 0.7, 0.8 gives 0.6.
    f.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    out.push_back(f);
  }
  return out;
}

namespace {

struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kClassic{40, 100, 220}, kCollect{230, 130, 20}, kTarget{150, 150, 150}, kLost{210, 40, 40},
    kFirst{110, 30, 150}, kGrid{225, 225, 225}, kInk{40, 40, 40}, kTiles{170, 170, 170};
// Indexed by star line: one star, two stars, three stars.
constexpr Rgb kStar[3] = {{176, 110, 60}, {150, 150, 165}, {220, 180, 0}};

class Canvas {
 public:
  // Setting every byte to 255 makes the background opaque white.
  Canvas(int w, int h) : image(w, h) { std::fill(image.rgba.begin(), image.rgba.end(), 255); }
  void Dot(int x, int y, Rgb c) {
    // Clipping here lets Rect take coordinates beyond the picture's edge.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    uint8_t* p = image.At(x, y);
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
  }
  void Rect(int x0, int y0, int x1, int y1, Rgb c) {
    // The corners may come in either order, which lets bars be given from the bottom up. The
    // larger edge is excluded, so equal coordinates paint nothing.
    for (int y = std::min(y0, y1); y < std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x < std::max(x0, x1); ++x) Dot(x, y, c);
  }
  // Text at scale 2 (8 px a character); vertical stacks the characters downwards.
  void Text(int x, int y, std::string_view text, Rgb c, bool vertical = false) {
    for (char ch : text) {
      // A downward step of 12 is the glyph's 5 rows at scale 2 plus a gap of 2 px.
      PixelFont::DrawGlyph(image, x, y, ch, 2, {c.r, c.g, c.b});
      (vertical ? y : x) += vertical ? 12 : 8;
    }
  }
  Image image;
};

// "PandaTile" -> "panda": the labels are short.
std::string Label(std::string name) {
  // The length test keeps a name that is just "Tile" from becoming empty.
  if (name.size() > 4 && name.ends_with("Tile")) name.resize(name.size() - 4);
  return name;
}

}  // namespace

Image DrawCurve(const std::vector<CurvePoint>& points) {
  constexpr int Left = 56, Column = 12, LabelTop = 8, LabelRows = 13;
  // The bands are stacked from the top, each derived from the one above: the win plot spans y 172
  // to 572, the tiles start at 596, the stars at 720 and the pack numbers at 830.
  constexpr int WinTop = LabelTop + LabelRows * 12 + 8, WinHeight = 400, WinBottom = WinTop + WinHeight;
  constexpr int TilesTop = WinBottom + 24, TilesHeight = 100, StarsTop = TilesTop + TilesHeight + 24, StarsHeight = 100,
                PackRow = StarsTop + StarsHeight + 10;
  const int width = Left + Column * static_cast<int>(points.size()) + 24;
  Canvas c(std::max(width, 200), PackRow + 24);
  const int right = c.image.width - 16;

  for (int percent = 0; percent <= 100; percent += 25) {
    // y grows downwards, so heights are subtracted from the bottom: 75% lies at 572 - 300 = 272.
    const int y = WinBottom - percent * WinHeight / 100;
    c.Rect(Left, y, right, y + 1, kGrid);
    if (percent % 50 == 0) c.Text(8, y - 5, std::to_string(percent) + "%", kInk);
  }
  c.Text(8, TilesTop, "TILES", kInk);
  c.Text(8, StarsTop, "STARS", kInk);
  c.Rect(Left, TilesTop + TilesHeight, right, TilesTop + TilesHeight + 1, kGrid);
  c.Rect(Left, StarsTop + StarsHeight, right, StarsTop + StarsHeight + 1, kGrid);
  c.Rect(Left, StarsTop, right, StarsTop + 1, kGrid);

  // Starting at 1 keeps the bar height below from dividing by zero when no map has tiles.
  int maxTiles = 1;
  for (const auto& p : points) maxTiles = std::max(maxTiles, p.tiles);
  for (size_t i = 0; i < points.size(); ++i) {
    const CurvePoint& p = points[i];
    const int x = Left + static_cast<int>(i) * Column;
    const int mid = x + Column / 2;
    // Compares with the point before only, so a pack whose points are scattered would get several
    // separators.
    if (i == 0 || points[i - 1].pack != p.pack) {
      c.Rect(x, WinTop, x + 1, StarsTop + StarsHeight, kInk);
      c.Text(x + 4, PackRow, std::to_string(p.pack), kInk);
    }
    if (p.lostToDeal > 0) {
      // Painted before the win rate square, which therefore stays visible where they overlap. A
      // share of 0.1 gives a bar of 40 px.
      c.Rect(mid - 2, WinBottom, mid + 2, WinBottom - static_cast<int>(p.lostToDeal * WinHeight + 0.5), kLost);
    }
    for (size_t k = 0; k < p.firsts.size(); ++k) {
      const int lx = mid - 3 + static_cast<int>(k) * 8;
      for (int y = WinTop; y < WinBottom; y += 6) c.Rect(mid, y, mid + 1, y + 3, kFirst);
      // Cut to the 13 characters for which the space above the plot is laid out.
      c.Text(lx, LabelTop, Label(p.firsts[k]).substr(0, LabelRows), kFirst, true);
    }
    if (p.target) {
      const int y = WinBottom - static_cast<int>(*p.target * WinHeight + 0.5);
      c.Rect(x + 1, y, x + Column - 1, y + 1, kTarget);
    }
    const int y = WinBottom - static_cast<int>(p.winRate * WinHeight + 0.5);
    c.Rect(mid - 3, y - 3, mid + 3, y + 3, p.collect ? kCollect : kClassic);

    // Scaled to the largest map: 72 tiles against a maximum of 144 make a bar of 50 px.
    const int barTop = TilesTop + TilesHeight - p.tiles * TilesHeight / maxTiles;
    c.Rect(x + 2, barTop, x + Column - 2, TilesTop + TilesHeight, kTiles);
    // Without a time budget there is no star line to draw, nor anything to divide by.
    if (p.max > 0) {
      const int lines[3] = {p.star1, p.star2, p.star3};
      for (int s = 0; s < 3; ++s) {
        // A threshold can exceed max when a matched pair adds more seconds than the pace costs;
        // clamping keeps its mark in the band. 41 of 205 is 0.2, drawn 20 px above the bottom.
        const double share = std::clamp(static_cast<double>(lines[s]) / p.max, 0.0, 1.0);
        const int sy = StarsTop + StarsHeight - static_cast<int>(share * StarsHeight + 0.5);
        c.Rect(mid - 3, sy - 1, mid + 3, sy + 2, kStar[s]);
      }
    }
  }
  // The image is a member of a local object, so without the move it would be copied.
  return std::move(c.image);
}

}  // namespace Mahjong
