/*
 * Turns one row of the text table into a key and its texts. The constructor that takes a CSV line
 * parses it and passes the cells to the other, which checks the column count and unescapes each
 * text. Both report a bad row as std::invalid_argument.
 */
#include "services/LocalizeData.h"

#include <charconv>
#include <stdexcept>

#include "data/Csv.h"

namespace Localization {

namespace {
constexpr int FirstTextColumn = 4;

// A cell writes a line break as \n and a comma as \c.
std::string Unescape(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Any other backslash, including one at the end, is kept as it stands.
    if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == 'c')) {
      text += raw[++i] == 'n' ? '\n' : ',';
    } else {
      text += raw[i];
    }
  }
  return text;
}
}  // namespace

LocalizeData::LocalizeData(std::string_view row, int languageCount)
    : LocalizeData(
          [&] {
            try {
              auto records = Mahjong::DataUtils::ParseCsv(row, "row");
              // An empty input gives no cells, which the other constructor then rejects for its
              // column count.
              return records.empty() ? std::vector<std::string>{} : std::move(records.front().cells);
            } catch (const Mahjong::DataUtils::CsvError& e) {
              throw std::invalid_argument(e.what());
            }
          }(),
          languageCount) {}

LocalizeData::LocalizeData(const std::vector<std::string>& columns, int languageCount) {
  // With 4 languages a row needs 8 columns; extra ones are ignored.
  if (int(columns.size()) < FirstTextColumn + languageCount)
    throw std::invalid_argument("has " + std::to_string(columns.size()) + " columns, needs " +
                                std::to_string(FirstTextColumn + languageCount));
  const std::string_view number = columns[0];
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), nbId);
  // from_chars stops at the first non-digit, so "12a" would leave 12; the whole cell must be a
  // number.
  if (error != std::errc{} || end != number.data() + number.size()) nbId = 0;
  id = std::string(columns[1]);
  for (int i = 0; i < languageCount; ++i) texts.push_back(Unescape(columns[FirstTextColumn + i]));
}

const std::string& LocalizeData::GetText(Language language) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  const auto index = std::size_t(language);
  return index < texts.size() ? texts[index] : none;
}

}  // namespace Localization
