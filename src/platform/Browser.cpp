#include "platform/Browser.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "base/Log.h"

namespace Platform {

bool OpenUrl(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Mahjong::ErrorLog("OpenUrl: not a web address, not opened: " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Mahjong::ErrorLog("OpenUrl: " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace Platform
