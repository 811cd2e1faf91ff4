#pragma once
// libcurl, opened on first use instead of linked: the game starts without loading it and the
// libraries it needs, and runs without it (what needs the network is then off).

#include <curl/curl.h>

#include <string>

namespace General {

struct CurlLibrary {
  static constexpr const char* Soname = "libcurl.so.4";

  // The library of that name, opened and globally initialised once for the process and never
  // closed. Nothing when it cannot be opened or lacks a function: `why` tells, and the first
  // failure for each name is logged.
  static const CurlLibrary* Open(const std::string& soname, std::string& why);

  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

}  // namespace General
