#pragma once
// The languages the game speaks, written once: the code a command line or the system gives,
// and the name the settings show (in that language).

#include <array>
#include <optional>
#include <string_view>

#include "services/LocalizeData.h"

namespace Mahjong {

struct LanguageEntry {
  std::string_view code;  // "en", "vi", "fr", "ru"
  Localization::Language language;
  std::string_view name;  // as its speakers write it
};

inline constexpr std::array<LanguageEntry, Localization::LanguageCount> Languages{{
    {"en", Localization::Language::ENG, "English"},
    {"vi", Localization::Language::VI, "Tiếng Việt"},
    {"fr", Localization::Language::FR, "Français"},
    {"ru", Localization::Language::RU, "Русский"},
}};

// The entry of a code ("fr"), or nothing.
std::optional<LanguageEntry> FindLanguage(std::string_view code);
const LanguageEntry& EntryOf(Localization::Language language);

}  // namespace Mahjong
