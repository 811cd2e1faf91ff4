// A pack's star table "Packs/{n}/star"; the first byte picks the map.
#include <cmath>

#include "FuzzSupport.h"
#include "data/StarTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Fuzz::Scratch();
  try {
    const auto values = Mahjong::DataUtils::LoadStar(Fuzz::Text(data + 1, size - 1), data[0] % 32 - 1, "fuzz");
    Fuzz::Expect(std::isfinite(values.star1) && std::isfinite(values.max));
  } catch (const std::runtime_error&) {
  }
  return 0;
}
