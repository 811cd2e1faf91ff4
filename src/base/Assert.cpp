#include "base/Assert.h"

#include <cstdlib>
#include <string>

#include "base/Log.h"

namespace Mahjong::Detail {

void AssertFailed(std::string_view condition, std::string_view what, const char* file, int line) {
  ErrorLog("Assertion failed: " + std::string(condition) + " (" + std::string(what) + ") at " + file + ":" +
           std::to_string(line));
  std::abort();
}

}  // namespace Mahjong::Detail
