#include "platform/MixerLibrary.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <map>
#include <mutex>
#include <optional>

namespace Platform {
namespace {

struct Opened {
  std::optional<MixerLibrary> library;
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
  MixerLibrary m;
  std::string& why = o.why;
  const bool found =
      Find(handle, "Mix_Init", m.Init, why) && Find(handle, "Mix_Quit", m.Quit, why) &&
      Find(handle, "Mix_OpenAudio", m.OpenAudio, why) && Find(handle, "Mix_CloseAudio", m.CloseAudio, why) &&
      Find(handle, "Mix_AllocateChannels", m.AllocateChannels, why) &&
      Find(handle, "Mix_QuerySpec", m.QuerySpec, why) && Find(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, why) &&
      Find(handle, "Mix_LoadMUS_RW", m.LoadMUS_RW, why) && Find(handle, "Mix_FreeChunk", m.FreeChunk, why) &&
      Find(handle, "Mix_FreeMusic", m.FreeMusic, why) &&
      Find(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, why) &&
      Find(handle, "Mix_PlayMusic", m.PlayMusic, why) && Find(handle, "Mix_HaltChannel", m.HaltChannel, why) &&
      Find(handle, "Mix_HaltMusic", m.HaltMusic, why) && Find(handle, "Mix_Volume", m.Volume, why) &&
      Find(handle, "Mix_VolumeMusic", m.VolumeMusic, why) && Find(handle, "Mix_PlayingMusic", m.PlayingMusic, why) &&
      Find(handle, "Mix_GetChunk", m.GetChunk, why);
  if (!found) {
    dlclose(handle);
    return o;
  }
  m.MusicDuration = reinterpret_cast<double (*)(Mix_Music*)>(dlsym(handle, "Mix_MusicDuration"));
  o.library = m;
  return o;
}

}  // namespace

const MixerLibrary* MixerLibrary::Open(const std::string& soname, std::string& why) {
  static std::mutex mutex;
  static std::map<std::string, Opened> opened;
  const std::lock_guard lock(mutex);
  auto found = opened.find(soname);
  if (found == opened.end()) found = opened.emplace(soname, Load(soname)).first;
  why = found->second.why;
  return found->second.library ? &*found->second.library : nullptr;
}

}  // namespace Platform
