/*
 * Finds table entries by linear scan: codes must match exactly, and a language without an entry
 * falls back to the first one.
 */
#include "app/Languages.h"

namespace Mahjong {

std::optional<LanguageEntry> FindLanguage(std::string_view code) {
  for (const LanguageEntry& e : Languages)
    if (e.code == code) return e;
  return std::nullopt;
}

const LanguageEntry& EntryOf(Localization::Language language) {
  for (const LanguageEntry& e : Languages)
    if (e.language == language) return e;
  return Languages[0];
}

}  // namespace Mahjong
