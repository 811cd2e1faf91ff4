/*
 * Keeps the text table in a static map and looks texts up by key. GetText goes through Find, which
 * loads the packaged table on first use, and then picks the current language. Problems with the
 * table are logged and not thrown.
 */
#include "services/LocalizeUtils.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/Log.h"
#include "data/Csv.h"
#include "data/RequiredResource.h"

namespace Localization {

namespace {
constexpr const char* TablePath = "Localization/data";
}

void LocalizeUtils::EnsureLoaded() {
  if (isLoaded) return;
  // Set before loading, so a failed load is logged once and not tried again at each lookup.
  isLoaded = true;
  try {
    Load(Mahjong::Resources::LoadRequiredText(TablePath), TablePath);
  } catch (const std::exception& e) {
    Mahjong::ErrorLog(fmt::format("{}: {}", TablePath, e.what()));
  }
}

void LocalizeUtils::Load(std::string_view text, std::string_view source) {
  // Keeps a later lookup from replacing this table with the packaged one.
  isLoaded = true;
  // The old rows go before parsing, so a text that cannot be parsed leaves the table empty.
  dataDict.clear();
  std::vector<Mahjong::DataUtils::CsvRecord> records;
  try {
    records = Mahjong::DataUtils::ParseCsv(text, source);
  } catch (const Mahjong::DataUtils::CsvError& e) {
    Mahjong::ErrorLog(e.what());
    return;
  }
  for (const auto& record : records) {
    const int rowNumber = record.line;
    // A record of a single empty cell is passed over without an error.
    if (record.cells.size() == 1 && record.cells[0].empty()) continue;
    try {
      LocalizeData data(record.cells, LanguageCount);
      if (dataDict.contains(data.id)) {
        Mahjong::ErrorLog(
            fmt::format("{}: row {}: key \"{}\" already defined, row skipped", source, rowNumber, data.id));
        continue;
      }
      // The key is copied first because `data`, which holds it, is moved in the same call.
      std::string key = data.id;
      dataDict.emplace(std::move(key), std::move(data));
    } catch (const std::invalid_argument& e) {
      Mahjong::ErrorLog(fmt::format("{}: row {} {}, row skipped", source, rowNumber, e.what()));
    }
  }
}

const LocalizeData* LocalizeUtils::Find(std::string_view id) {
  EnsureLoaded();
  const auto found = dataDict.find(std::string(id));
  // The pointer is valid only until the next Load clears the table.
  return found == dataDict.end() ? nullptr : &found->second;
}

std::string LocalizeUtils::GetText(std::string_view id) {
  const LocalizeData* data = Find(id);
  if (!data) {
    Mahjong::ErrorLog(fmt::format("GetText failed: No text found for key -> {}", id));
    return {};
  }
  return data->GetText(defautLanguage);
}

}  // namespace Localization
