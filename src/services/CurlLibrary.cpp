/*
 * Fills a table of libcurl functions from a shared library loaded at run time. Open passes Load to
 * SharedLibrary::Once, along with the warning to log on failure. Load opens the library, finds
 * every function, then starts libcurl, and sets the table only when all three succeed.
 */
#include "services/CurlLibrary.h"

#include <fmt/format.h>

#include <string>

#include "base/Log.h"
#include "base/SharedLibrary.h"

namespace General {
namespace {

using Mahjong::SharedLibrary::Find;

Mahjong::SharedLibrary::Loaded<CurlLibrary> Load(const std::string& soname) {
  Mahjong::SharedLibrary::Loaded<CurlLibrary> o;
  void* handle = Mahjong::SharedLibrary::Open(soname, o.why);
  if (!handle) return o;
  CurlLibrary lib;
  // Needed only for the start below, so it stays out of the table callers get.
  decltype(&curl_global_init) globalInit = nullptr;
  if (!Find(handle, "curl_global_init", globalInit, o.why) || !Find(handle, "curl_easy_init", lib.easy_init, o.why) ||
      !Find(handle, "curl_easy_setopt", lib.easy_setopt, o.why) ||
      !Find(handle, "curl_easy_perform", lib.easy_perform, o.why) ||
      !Find(handle, "curl_easy_getinfo", lib.easy_getinfo, o.why) ||
      !Find(handle, "curl_easy_cleanup", lib.easy_cleanup, o.why) ||
      !Find(handle, "curl_easy_strerror", lib.easy_strerror, o.why)) {
    Mahjong::SharedLibrary::Close(handle);
    return o;
  }
  // Comes after the lookups, so easy_strerror is already there to name a failure.
  if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    o.why = fmt::format("curl_global_init: {}", lib.easy_strerror(code));
    return o;  // kept open: what the failed start left behind must not be unloaded under it
  }
  o.table = lib;
  return o;
}

}  // namespace

const CurlLibrary* CurlLibrary::Open(const std::string& soname, std::string& why) {
  return Mahjong::SharedLibrary::Once<CurlLibrary>(soname, why, Load, [](const std::string& failure) {
    Mahjong::WarningLog(fmt::format("Network: libcurl is not available ({}); remote configuration is off", failure));
  });
}

}  // namespace General
