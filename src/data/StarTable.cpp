#include "data/StarTable.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/RequiredResource.h"
#include "data/Resources.h"

namespace Mahjong::DataUtils {

namespace {
std::string_view LineAt(std::string_view text, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = text.find('\n', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  std::string_view line = text.substr(start, text.find('\n', start) - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

float ParseFloat(std::string_view field) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  float value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  return error == std::errc{} && end == field.data() + field.size() ? value : 0.0f;
}
}  // namespace

StarValues LoadStar(int packId, int mapId) {
  const std::string path = fmt::format(fmt::runtime(Resources::NormalStarDataPath), packId);
  return LoadStar(Resources::LoadRequiredText(path), mapId, path);
}

StarValues LoadStar(std::string_view data, int mapId, std::string_view source) {
  const std::string_view line = mapId >= 0 ? LineAt(data, mapId) : std::string_view{};
  std::vector<std::string_view> fields;
  for (std::size_t start = 0; !line.empty();) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() < 5)
    throw std::runtime_error(fmt::format("{}: line {} has no star values for map {}", source, mapId, mapId));
  return {ParseFloat(fields[1]), ParseFloat(fields[2]), ParseFloat(fields[3]), ParseFloat(fields[4])};
}

}  // namespace Mahjong::DataUtils
