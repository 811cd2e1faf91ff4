#include "services/LocalizeData.h"

#include <charconv>
#include <stdexcept>

namespace Localization {

namespace {
constexpr int FirstTextColumn = 4;

std::vector<std::string_view> SplitColumns(std::string_view row) {
  std::vector<std::string_view> columns;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = row.find(',', start);
    columns.push_back(row.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return columns;
    start = comma + 1;
  }
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string Unescape(std::string_view raw) {
  std::string text(raw);
  ReplaceAll(text, "\\n", "\n");
  ReplaceAll(text, "\\c", ",");
  return text;
}
}  // namespace

LocalizeData::LocalizeData(std::string_view row, int languageCount) {
  const auto columns = SplitColumns(row);
  if (int(columns.size()) < FirstTextColumn + languageCount)
    throw std::invalid_argument("has " + std::to_string(columns.size()) + " columns, needs " +
                                std::to_string(FirstTextColumn + languageCount));
  const auto number = columns[0];
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), nbId);
  if (error != std::errc{} || end != number.data() + number.size()) nbId = 0;
  id = std::string(columns[1]);
  for (int i = 0; i < languageCount; ++i) texts.push_back(Unescape(columns[FirstTextColumn + i]));
}

const std::string& LocalizeData::GetText(Language language) const {
  static const std::string none;
  const auto index = std::size_t(language);
  return index < texts.size() ? texts[index] : none;
}

}  // namespace Localization
