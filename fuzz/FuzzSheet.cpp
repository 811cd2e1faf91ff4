// The designer's specification sheet (CSV).
#include "FuzzSupport.h"
#include "creator/MainMapInfo.h"

// Only SpecRowError counts as a normal refusal of the sheet; another exception type escapes to the
// fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::Scratch();
  try {
    (void)Mahjong::ParseSpecification(Fuzz::Text(data, size));
  } catch (const Mahjong::SpecRowError&) {
  }
  return 0;
}
