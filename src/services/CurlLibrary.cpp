#include "services/CurlLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <map>
#include <mutex>
#include <optional>

#include "base/Log.h"

namespace General {
namespace {

struct Opened {
  std::optional<CurlLibrary> library;
  std::string why;
};

template <typename F>
bool Find(void* handle, const char* name, F& function, std::string& why) {
  function = reinterpret_cast<F>(dlsym(handle, name));
  if (!function) why = fmt::format("{} not found", name);
  return function != nullptr;
}

Opened Load(const std::string& soname) {
  Opened o;
  void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    o.why = error ? error : soname + ": cannot be opened";
    return o;
  }
  CurlLibrary lib;
  decltype(&curl_global_init) globalInit = nullptr;
  if (!Find(handle, "curl_global_init", globalInit, o.why) || !Find(handle, "curl_easy_init", lib.easy_init, o.why) ||
      !Find(handle, "curl_easy_setopt", lib.easy_setopt, o.why) ||
      !Find(handle, "curl_easy_perform", lib.easy_perform, o.why) ||
      !Find(handle, "curl_easy_getinfo", lib.easy_getinfo, o.why) ||
      !Find(handle, "curl_easy_cleanup", lib.easy_cleanup, o.why) ||
      !Find(handle, "curl_easy_strerror", lib.easy_strerror, o.why)) {
    dlclose(handle);
    return o;
  }
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    o.why = fmt::format("curl_global_init: {}", lib.easy_strerror(code));
    return o;  // kept open: what the failed start left behind must not be unloaded under it
  }
  o.library = lib;
  return o;
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(const std::string& soname, std::string& why) {
  static std::mutex mutex;
  static std::map<std::string, Opened> opened;
  const std::lock_guard lock(mutex);
  auto found = opened.find(soname);
  if (found == opened.end()) {
    found = opened.emplace(soname, Load(soname)).first;
    if (!found->second.library)
      Mahjong::WarningLog(
          fmt::format("Network: libcurl is not available ({}); remote configuration is off", found->second.why));
  }
  why = found->second.why;
  return found->second.library ? &*found->second.library : nullptr;
}

}  // namespace General
