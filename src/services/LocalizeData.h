#pragma once
// One row of the text table: a key and its text in every language.

#include <string>
#include <string_view>
#include <vector>

namespace Localization {

enum class Language : int { ENG = 0, VI = 1, FR = 2, RU = 3 };
constexpr int LanguageCount = 4;

class LocalizeData {
 public:
  // Reads one CSV row (data/Csv.h): number, key, two free columns, then one text per language.
  // In a text "\n" becomes a line break and then "\c" a comma. Throws std::invalid_argument
  // when the row has fewer than 4 + languageCount columns.
  LocalizeData(std::string_view row, int languageCount);
  // The same from the row's cells.
  LocalizeData(const std::vector<std::string>& columns, int languageCount);

  // The row's text in that language; empty for a language the row does not carry.
  const std::string& GetText(Language language) const;

  int nbId = 0;  // 0 when column 0 is not a number
  std::string id;
  std::vector<std::string> texts;  // in Language order
};

}  // namespace Localization
