// The text table "Localization/data".
#include "FuzzSupport.h"
#include "services/LocalizeUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Scratch();
  // No catch surrounds the load, so an exception from it escapes and counts as a crash, even when
  // the text is malformed.
  Localization::LocalizeUtils::Load(Fuzz::Text(data, size), "fuzz");
  for (int language = 0; language < Localization::LanguageCount; ++language) {
    Localization::LocalizeUtils::Switch(Localization::Language(language));
    (void)Localization::LocalizeUtils::GetText("PLAY");
  }
  return 0;
}
