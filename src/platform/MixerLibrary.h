#pragma once
// SDL2_mixer, opened on first use instead of linked: it pulls in players of formats the game never
// plays (MIDI, MOD, FLAC, MP3) and their libraries, which every start would load. The game plays
// without it, silent.

#include <cstdint>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
struct SDL_RWops;

namespace Platform {

// The functions as SDL_mixer.h declares them (checked where the library is opened).
struct MixerLibrary {
  static constexpr const char* Soname = "libSDL2_mixer-2.0.so.0";

  // The library of that name, opened once for the process and never closed. Null when it cannot
  // be opened or lacks a function; `why` tells.
  static const MixerLibrary* Open(const std::string& soname, std::string& why);

  int (*Init)(int flags) = nullptr;
  void (*Quit)() = nullptr;
  int (*OpenAudio)(int frequency, std::uint16_t format, int channels, int chunkSize) = nullptr;
  void (*CloseAudio)() = nullptr;
  int (*AllocateChannels)(int count) = nullptr;
  int (*QuerySpec)(int* frequency, std::uint16_t* format, int* channels) = nullptr;
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource) = nullptr;
  Mix_Music* (*LoadMUS_RW)(SDL_RWops* source, int freeSource) = nullptr;
  void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
  void (*FreeMusic)(Mix_Music* music) = nullptr;
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
  int (*PlayMusic)(Mix_Music* music, int loops) = nullptr;
  int (*HaltChannel)(int channel) = nullptr;
  int (*HaltMusic)() = nullptr;
  int (*Volume)(int channel, int volume) = nullptr;
  int (*VolumeMusic)(int volume) = nullptr;
  int (*PlayingMusic)() = nullptr;
  Mix_Chunk* (*GetChunk)(int channel) = nullptr;
  // Null in libraries before 2.6: the length of music is then known for WAV files only.
  double (*MusicDuration)(Mix_Music* music) = nullptr;
};

}  // namespace Platform
