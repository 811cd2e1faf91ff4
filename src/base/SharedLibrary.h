#pragma once
// Libraries opened on first use instead of linked (so a start does not load them and what they pull
// in): dlopen by soname, functions by name, each soname opened once for the process and never closed.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Mahjong::SharedLibrary {

// The handle of the library, or null with `why` set (the loader's words).
void* Open(const std::string& soname, std::string& why);
void Close(void* handle);
// The function `name` of the library into `function`; false with `why` set when it lacks it.
bool FindSymbol(void* handle, const char* name, void*& symbol, std::string& why);
template <typename F>
bool Find(void* handle, const char* name, F& function, std::string& why) {
  void* symbol = nullptr;
  const bool found = FindSymbol(handle, name, symbol, why);
  function = reinterpret_cast<F>(symbol);
  return found;
}

// What loading one soname gave: the function table, or why there is none.
template <typename Table>
struct Loaded {
  std::optional<Table> table;
  std::string why;
};

// The table load(soname) gives, made once per soname for the process (later calls, from any thread,
// get the same answer); null with `why` set when it failed. onFirstFailure runs once, with the why.
template <typename Table, typename Load, typename OnFailure>
const Table* Once(const std::string& soname, std::string& why, Load load, OnFailure onFirstFailure) {
  static std::mutex mutex;
  static std::map<std::string, Loaded<Table>> opened;
  const std::lock_guard lock(mutex);
  auto found = opened.find(soname);
  if (found == opened.end()) {
    found = opened.emplace(soname, load(soname)).first;
    if (!found->second.table) onFirstFailure(found->second.why);
  }
  why = found->second.why;
  return found->second.table ? &*found->second.table : nullptr;
}

}  // namespace Mahjong::SharedLibrary
