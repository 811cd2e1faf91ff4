// The pack list (dat/pList) as the game reads it and saves a win over it.
#include "FuzzProgressRun.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::RunProgress("pList", data, size);
  return 0;
}
