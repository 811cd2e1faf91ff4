/*
 * Picks one map's star thresholds and time budget out of a pack's CSV table. The overload taking a
 * pack id loads the packaged text and passes its path on as the source, so errors name the
 * resource.
 */
#include "data/StarTable.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Csv.h"
#include "data/RequiredResource.h"
#include "data/Resources.h"

namespace Mahjong::DataUtils {

namespace {
// from_chars does not skip spaces, so they are trimmed first, and the number must fill the field:
// " 12.5 " gives 12.5, "12s" gives 0. It does accept "inf" and "nan", which LoadStar refuses
// later.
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
  const std::vector<CsvRecord> records = ParseCsv(data, source);
  const std::vector<std::string> none;
  // Records are indexed from 0, so map 3 uses records[3], the fourth record.
  const std::vector<std::string>& fields =
      mapId >= 0 && mapId < static_cast<int>(records.size()) ? records[std::size_t(mapId)].cells : none;
  if (fields.size() < 5)
    throw std::runtime_error(fmt::format("{}: line {} has no star values for map {}", source, mapId, mapId));
  const StarValues values{ParseFloat(fields[1]), ParseFloat(fields[2]), ParseFloat(fields[3]), ParseFloat(fields[4])};
  for (float v : {values.star1, values.star2, values.star3, values.max})
    if (!std::isfinite(v))
      throw std::runtime_error(
          fmt::format("{}: line {} holds a value that is not a finite number for map {}", source, mapId, mapId));
  return values;
}

}  // namespace Mahjong::DataUtils
