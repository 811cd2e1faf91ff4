/*
 * Wraps the dl calls, turning a failed open or lookup into a null or false result with the reason
 * in why.
 */
#include "base/SharedLibrary.h"

#include <dlfcn.h>

namespace Mahjong::SharedLibrary {

void* Open(const std::string& soname, std::string& why) {
  // RTLD_NOW resolves undefined symbols here, so a missing one fails the open, not a later call.
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    why = error ? error : soname + ": cannot be opened";
  }
  return handle;
}

void Close(void* handle) { dlclose(handle); }

bool FindSymbol(void* handle, const char* name, void*& symbol, std::string& why) {
  symbol = dlsym(handle, name);
  if (!symbol) why = std::string(name) + " not found";
  return symbol != nullptr;
}

}  // namespace Mahjong::SharedLibrary
