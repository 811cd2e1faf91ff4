#pragma once
// The player-facing texts by key, from the packaged table "Localization/data", loaded on first
// use. Main thread only.

#include <string>
#include <string_view>
#include <unordered_map>

#include "services/LocalizeData.h"

namespace Localization {

class LocalizeUtils {
 public:
  // The key's text in the current language; for an unknown key the error line
  // "GetText failed: No text found for key -> <key>" and an empty text.
  static std::string GetText(std::string_view id);
  static void Switch(Language language) { defautLanguage = language; }
  static Language CurrentLanguage() { return defautLanguage; }

  // Replaces the table with the rows of `text`. A row with too few columns or a key seen
  // before is logged with `source` and its row number, and skipped.
  static void Load(std::string_view text, std::string_view source);
  // The row of a key, or null.
  static const LocalizeData* Find(std::string_view id);

 private:
  static void EnsureLoaded();

  static inline bool isLoaded = false;
  static inline std::unordered_map<std::string, LocalizeData> dataDict;
  static inline Language defautLanguage = Language::ENG;
};

}  // namespace Localization
