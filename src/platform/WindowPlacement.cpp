#include "platform/WindowPlacement.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "base/Log.h"
#include "data/FileIO.h"

namespace Platform {

std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  try {
    const auto bytes = Mahjong::DataUtils::LoadFile(file);
    const auto j = nlohmann::json::parse(bytes.begin(), bytes.end());
    WindowPlacement p;
    p.width = j.at("width").get<int>();
    p.height = j.at("height").get<int>();
    if (p.width < 100 || p.height < 100 || p.width > 8192 || p.height > 8192)
      throw std::out_of_range(fmt::format("size {}x{}", p.width, p.height));
    if (j.contains("x") && j.contains("y")) p.x = j.at("x").get<int>(), p.y = j.at("y").get<int>();
    p.fullscreen = j.value("fullscreen", false);
    return p;
  } catch (const std::exception& e) {
    Mahjong::WarningLog(fmt::format("Window placement {} not read, defaults used: {}", file.string(), e.what()));
    return std::nullopt;
  }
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
