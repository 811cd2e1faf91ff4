/*
 * Looks up the SDL2_mixer functions by name at run time and hands them out as one table of
 * pointers, so nothing here needs the library at link time. SDL_mixer.h serves only for its types,
 * which are compared with the table's fields while compiling. Open goes through
 * SharedLibrary::Once to Load, which gives either a table with every required function set or no
 * table and the reason in `why`.
 */
#include "platform/MixerLibrary.h"

#include <SDL_mixer.h>
#include <fmt/format.h>

#include <string>
#include <type_traits>

#include "base/SharedLibrary.h"

namespace Platform {
namespace {

// The function is named only inside decltype, which is not evaluated, so the checks leave nothing
// to link. A field whose type differs from the header's stops the build with the function's name;
// unchecked, calls would go through a pointer of the wrong type.
#define LUMORA_SAME_AS_HEADER(field, function) \
  static_assert(std::is_same_v<decltype(MixerLibrary::field), decltype(&function)>, #function)
LUMORA_SAME_AS_HEADER(Init, Mix_Init);
LUMORA_SAME_AS_HEADER(Quit, Mix_Quit);
LUMORA_SAME_AS_HEADER(OpenAudio, Mix_OpenAudio);
LUMORA_SAME_AS_HEADER(CloseAudio, Mix_CloseAudio);
LUMORA_SAME_AS_HEADER(AllocateChannels, Mix_AllocateChannels);
LUMORA_SAME_AS_HEADER(QuerySpec, Mix_QuerySpec);
LUMORA_SAME_AS_HEADER(LoadWAV_RW, Mix_LoadWAV_RW);
LUMORA_SAME_AS_HEADER(LoadMUS_RW, Mix_LoadMUS_RW);
LUMORA_SAME_AS_HEADER(FreeChunk, Mix_FreeChunk);
LUMORA_SAME_AS_HEADER(FreeMusic, Mix_FreeMusic);
LUMORA_SAME_AS_HEADER(PlayChannelTimed, Mix_PlayChannelTimed);
LUMORA_SAME_AS_HEADER(PlayMusic, Mix_PlayMusic);
LUMORA_SAME_AS_HEADER(HaltChannel, Mix_HaltChannel);
LUMORA_SAME_AS_HEADER(HaltMusic, Mix_HaltMusic);
LUMORA_SAME_AS_HEADER(Volume, Mix_Volume);
LUMORA_SAME_AS_HEADER(VolumeMusic, Mix_VolumeMusic);
LUMORA_SAME_AS_HEADER(PlayingMusic, Mix_PlayingMusic);
LUMORA_SAME_AS_HEADER(GetChunk, Mix_GetChunk);
#undef LUMORA_SAME_AS_HEADER

using Mahjong::SharedLibrary::Find;

Mahjong::SharedLibrary::Loaded<MixerLibrary> Load(const std::string& soname) {
  Mahjong::SharedLibrary::Loaded<MixerLibrary> o;
  void* handle = Mahjong::SharedLibrary::Open(soname, o.why);
  if (!handle) return o;
  MixerLibrary m;
  std::string& why = o.why;
  // The chain stops at the first function that is missing; the later ones are not looked up.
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
    // `m` is dropped along with the handle, as its pointers lead into the library closed here.
    Mahjong::SharedLibrary::Close(handle);
    return o;
  }
  // A miss goes into a string of its own and does not fail the load, so `why` stays clear of it.
  std::string optional;  // an older mixer lacks it: music then has no known length
  Find(handle, "Mix_MusicDuration", m.MusicDuration, optional);
  o.table = m;
  return o;
}

}  // namespace

const MixerLibrary* MixerLibrary::Open(const std::string& soname, std::string& why) {
  return Mahjong::SharedLibrary::Once<MixerLibrary>(soname, why, Load, [](const std::string&) {});
}

}  // namespace Platform
