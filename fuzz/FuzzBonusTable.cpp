// The bonus table "Config/BonusConfig".
#include "FuzzSupport.h"
#include "data/BonusUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Scratch();
  try {
    Mahjong::BonusUtils::Load(Fuzz::Text(data, size), "fuzz");
  } catch (const std::runtime_error&) {
    return 0;
  }
  // Reached only after an accepted load; a table whose lowest level lies above its highest offers
  // no level to look up.
  if (Mahjong::BonusUtils::MinLevel() <= Mahjong::BonusUtils::MaxLevel())
    (void)Mahjong::BonusUtils::Get(Mahjong::BonusUtils::MinLevel());
  return 0;
}
