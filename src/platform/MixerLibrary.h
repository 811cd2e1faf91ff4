#pragma once
// SDL2_mixer, opened on first use instead of linked: it pulls in players of formats the game never
// plays (MIDI, MOD, FLAC, MP3) and their libraries, which every start would load. The game plays
// without it, silent.

#include <SDL_mixer.h>

#include <string>

namespace Platform {

struct MixerLibrary {
  static constexpr const char* Soname = "libSDL2_mixer-2.0.so.0";

  // The library of that name, opened once for the process and never closed. Null when it cannot
  // be opened or lacks a function; `why` tells.
  static const MixerLibrary* Open(const std::string& soname, std::string& why);

  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;
  // Null in libraries before 2.6: the length of music is then known for WAV files only.
  double (*MusicDuration)(Mix_Music*) = nullptr;
};

}  // namespace Platform
