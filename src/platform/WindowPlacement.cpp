/*
 * Reads and writes the window's placement as JSON and moves a stored placement back onto the
 * displays present now. Load turns a missing or unusable file into nothing, so a caller can start
 * from the defaults. FitInto works on a copy: Covered decides whether a window with a corner has
 * to change, and Overlap picks the display that takes it.
 */
#include "platform/WindowPlacement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/Log.h"
#include "data/FileIO.h"

namespace Platform {
namespace {

// 64 bits: a corner read from the file may lie anywhere an int reaches, plus a width.
struct Span64 {
  std::int64_t x0, y0, x1, y1;
  explicit Span64(const DesktopRect& r) : x0(r.x), y0(r.y), x1(std::int64_t{r.x} + r.w), y1(std::int64_t{r.y} + r.h) {}
};

// The sign check is needed: for rectangles apart on both axes, gaps of -10 and -20 would multiply
// to an overlap of 200.
std::int64_t Overlap(const Span64& a, const Span64& b) {
  const std::int64_t w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
  const std::int64_t h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
  return w > 0 && h > 0 ? w * h : 0;
}

// Whether every point of r lies on some area. The areas' edges cut r into cells each wholly on
// an area or wholly off it, so the centre of each cell decides (coordinates doubled: no halves).
bool Covered(const Span64& r, const std::vector<Span64>& areas) {
  std::vector<std::int64_t> xs{r.x0, r.x1}, ys{r.y0, r.y1};
  for (const Span64& a : areas) {
    for (std::int64_t x : {a.x0, a.x1})
      if (x > r.x0 && x < r.x1) xs.push_back(x);
    for (std::int64_t y : {a.y0, a.y1})
      if (y > r.y0 && y < r.y1) ys.push_back(y);
  }
  // Displays side by side bring in their shared edge twice; dropping duplicates avoids testing
  // empty cells.
  for (auto* edges : {&xs, &ys}) {
    std::sort(edges->begin(), edges->end());
    edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
  }
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
      // The sum of two edges is twice the centre: the cell from 100 to 500 gives 600, compared
      // with the doubled area edges.
      const std::int64_t cx = xs[i] + xs[i + 1], cy = ys[j] + ys[j + 1];
      const bool on = std::any_of(areas.begin(), areas.end(), [&](const Span64& a) {
        return 2 * a.x0 <= cx && cx < 2 * a.x1 && 2 * a.y0 <= cy && cy < 2 * a.y1;
      });
      if (!on) return false;
    }
  return true;
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& file) {
  // With ec a failing check answers false instead of throwing, and ends here without a log line.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  try {
    const auto bytes = Mahjong::DataUtils::LoadFile(file);
    const auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
    WindowPlacement p;
    p.width = j.at("width").get<int>();
    p.height = j.at("height").get<int>();
    // Thrown so that a bad size ends in the same catch as broken JSON or a missing field.
    if (p.width < 100 || p.height < 100 || p.width > 8192 || p.height > 8192)
      throw std::out_of_range(fmt::format("size {}x{}", p.width, p.height));
    // One coordinate alone is ignored, leaving the window centred.
    if (j.contains("x") && j.contains("y")) p.x = j.at("x").get<int>(), p.y = j.at("y").get<int>();
    p.fullscreen = j.value("fullscreen", false);
    return p;
  } catch (const std::exception& e) {
    Mahjong::WarningLog(fmt::format("Window placement {} not read, defaults used: {}", file.string(), e.what()));
    return std::nullopt;
  }
}

WindowPlacement WindowPlacement::FitInto(std::span<const DesktopRect> usable) const {
  std::vector<DesktopRect> areas;
  // Empty areas are left out, or the window could shrink to nothing.
  std::copy_if(usable.begin(), usable.end(), std::back_inserter(areas),
               [](const DesktopRect& a) { return a.w > 0 && a.h > 0; });
  if (areas.empty()) return *this;
  WindowPlacement p = *this;
  const DesktopRect* target = &areas.front();
  if (x && y) {
    const Span64 window(DesktopRect{*x, *y, width, height});
    std::vector<Span64> spans;
    for (const DesktopRect& a : areas) spans.emplace_back(a);
    if (Covered(window, spans)) return p;
    std::int64_t most = 0;
    // Strictly more, so a tie keeps the earlier display and no overlap keeps the first.
    for (size_t i = 0; i < areas.size(); ++i)
      if (const std::int64_t o = Overlap(window, spans[i]); o > most) most = o, target = &areas[i];
  }
  // The size shrinks first because the clamp below depends on it: its upper bound must not fall
  // under the lower. On an area from 0 to 1920, a window 540 wide at x 1700 moves to 1380.
  p.width = std::min(width, target->w);
  p.height = std::min(height, target->h);
  if (x && y) {
    p.x = static_cast<int>(std::clamp<std::int64_t>(*x, target->x, std::int64_t{target->x} + target->w - p.width));
    p.y = static_cast<int>(std::clamp<std::int64_t>(*y, target->y, std::int64_t{target->y} + target->h - p.height));
  }
  return p;
}

bool WindowPlacement::Save(const std::filesystem::path& file) const {
  nlohmann::json j{{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
  if (x && y) j["x"] = *x, j["y"] = *y;
  const std::string text = j.dump(1);
  try {
    Mahjong::DataUtils::WriteToFile(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return true;
  } catch (const std::exception& e) {
    Mahjong::WarningLog(fmt::format("Window placement not saved: {}", e.what()));
    return false;
  }
}

}  // namespace Platform
