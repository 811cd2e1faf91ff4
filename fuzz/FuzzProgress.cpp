// A level list (dat/p1) as the game reads it and saves a win over it.
#include "FuzzProgressRun.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::RunProgress("p1", data, size);
  return 0;
}
