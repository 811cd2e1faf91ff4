// The rank table "Config/LevelConfig".
#include <climits>

#include "FuzzSupport.h"
#include "data/LevelUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Scratch();
  try {
    Mahjong::LevelUtils::Load(Fuzz::Text(data, size), "fuzz");
  } catch (const std::runtime_error&) {
    return 0;
  }
  // Reached only when the load returned; the star counts include both ends of int, where a sum or
  // difference in the lookup could overflow.
  for (int stars : {INT_MIN, -1, 0, 1, 100, INT_MAX}) (void)Mahjong::LevelUtils::GetCurrentLv(stars);
  (void)Mahjong::LevelUtils::GetLv(Mahjong::LevelUtils::MaxLevel().level);
  return 0;
}
