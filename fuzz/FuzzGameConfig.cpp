// The settings asset "Config/GameConfig".
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Scratch();
  try {
    // Parse runs before Apply, so text it throws on leaves the earlier values for the lookup
    // below.
    Mahjong::GameConfigValues::Apply(Mahjong::GameConfig::Parse(Fuzz::Text(data, size), "fuzz"));
  } catch (const std::runtime_error&) {
  }
  (void)Mahjong::GameConfigValues::GetTotalMapInPack(1);
  return 0;
}
