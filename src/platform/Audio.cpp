/*
 * Loads sounds through an SDL_mixer library opened at run time and plays them from AudioSource
 * components. The constructor brings up only SDL's audio subsystem; the mixer and the device are
 * opened by the first clip that needs them, in Device(). Without a device, clips can still be made
 * and sources still run, silently, because whether a source is playing is worked out from the
 * engine's clock and the clip's length and not asked of the mixer. Clips may outlive Audio: each
 * watches life_ through deviceLife_ and frees its mixer data only while that lasts.
 */
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "base/Log.h"
#include "platform/Engine.h"
#include "platform/MixerLibrary.h"

namespace Platform {
namespace {

// Reads n bytes as a little-endian number, last byte first: 44 AC 00 00 gives 0xAC44, which is
// 44100.
std::uint32_t Le(const std::uint8_t* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Length of a WAV without decoding it: a PCM file's length follows from its "fmt " and "data"
// chunks (a music track is megabytes, and this runs on the frame that hands it over). Other
// encodings are decoded by SDL.
float WavLength(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t rate = 0, frame = 0, dataSize = 0;
  bool pcm = false, haveData = false;
  // Chunks start after the 12 bytes of the RIFF header. The condition keeps a chunk's 8-byte head
  // (name and size) inside the buffer.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t size = Le(chunk + 4, 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= bytes.size()) {
      const std::uint32_t tag = Le(chunk + 8, 2);
      // Formats 1 (PCM) and 3 (float) have frames of a fixed size, so the length follows by
      // division; the rest go to SDL below.
      pcm = tag == 1 || tag == 3;
      rate = Le(chunk + 12, 4);
      frame = Le(chunk + 20, 2);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // A size field that claims more than the file holds is cut to the bytes present.
      dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(size, bytes.size() - at - 8));
      haveData = true;
      break;
    }
    // RIFF pads chunks to an even length: a chunk of size 5 moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  // The integer division drops a partial last frame. With 4-byte frames at 44100 Hz, 176400 bytes
  // are 44100 frames, or 1 second.
  if (pcm && haveData && frame > 0 && rate > 0) return static_cast<float>(dataSize / frame) / static_cast<float>(rate);
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return 0;
  SDL_FreeWAV(buf);
  const int sdlFrame = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  return sdlFrame > 0 && spec.freq > 0 ? static_cast<float>(len) / static_cast<float>(sdlFrame * spec.freq) : 0.f;
}

// A loaded chunk is already converted to the device's format, so its length is reckoned from
// QuerySpec and not from the file's own rate. For 16-bit stereo at 44100 Hz a frame is 4 bytes,
// and 88200 bytes last half a second.
float ChunkLength(const MixerLibrary& mix, const Mix_Chunk& c) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (!mix.QuerySpec(&freq, &format, &channels)) return 0;
  const int frame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
  return frame > 0 && freq > 0 ? static_cast<float>(c.alen) / static_cast<float>(frame * freq) : 0.f;
}

// ALSA writes its own errors to stderr (a machine without a sound card gets a screenful at every
// start); they are dropped, and the game says once in its log that sound is off.
void QuietAlsaLine(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
#ifdef __linux__
  // Loaded as SDL loads it; kept loaded, so the handler stays set.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsaLine);
#endif
}

}  // namespace

// Members are destroyed after this body, so source_ is still there while FreeMusic lets go of the
// music that reads from it.
AudioClip::~AudioClip() {
  if (deviceLife_.expired()) return;  // closing the device freed nothing of ours, but it is gone
  if (chunk_) mix_->FreeChunk(chunk_);
  if (music_) mix_->FreeMusic(music_);
}

Audio::Audio(bool wanted) {
  // With tried_ set, Device() never attempts to open anything; the failure path below sets it for
  // the same reason.
  tried_ = !wanted;
  if (!wanted) return;
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    tried_ = true;
    Mahjong::WarningLog(fmt::format("Sound is off: no audio ({})", SDL_GetError()));
    return;
  }
  // The subsystem stays up until the end even without a device: quitting it joins SDL's device
  // watch thread, which sleeps 100 ms at a time, and the first frame would wait for that.
  subsystem_ = true;
}

bool Audio::Device() {
  if (tried_) return open_;
  // Set before the attempt, so there is a single one: a failure is logged once, and later clips
  // find sound off without trying again.
  tried_ = true;
  std::string why;
  mix_ = MixerLibrary::Open(MixerLibrary::Soname, why);
  if (!mix_) {
    Mahjong::WarningLog(fmt::format("Sound is off: SDL2_mixer is not available ({})", why));
    return false;
  }
  mix_->Init(MIX_INIT_OGG);
  if (mix_->OpenAudio(SampleRate(), AUDIO_S16SYS, 2, 1024) != 0) {
    Mahjong::WarningLog(fmt::format("Sound is off: no audio device ({})", SDL_GetError()));
    return false;
  }
  // Up to 32 decoded sounds can play at once; streamed music does not use these channels.
  mix_->AllocateChannels(32);
  open_ = true;
  return true;
}

Audio::~Audio() {
  // Goes first, so that clips destroyed from here on see deviceLife_ expired and make no calls
  // into the mixer. The rest undoes the set-up in reverse: playback, device, library, SDL
  // subsystem.
  life_.reset();
  if (open_) {
    mix_->HaltMusic();
    mix_->HaltChannel(-1);
    mix_->CloseAudio();
  }
  if (mix_) mix_->Quit();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                           bool streamed) {
  // Copies the bytes because the other overload takes its buffer over: a streamed clip keeps it as
  // source_.
  return LoadClip(std::vector<std::uint8_t>(bytes), name, streamed);
}

std::shared_ptr<AudioClip> Audio::LoadClip(std::vector<std::uint8_t>&& bytes, const std::string& name, bool streamed) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name;
  clip->deviceLife_ = life_;
  clip->streamed_ = streamed;
  const bool isWav = bytes.size() > 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0;
  const bool isOgg = bytes.size() > 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
  if (!isWav && !isOgg) {
    Mahjong::ErrorLog(fmt::format("{}: not a WAV or OGG sound", name));
    return nullptr;
  }
  // Worked out before the device is tried, so a WAV has its length, and a source playing it ends
  // on time, even with sound off.
  if (isWav) clip->length_ = WavLength(bytes);
  // Having no device is not an error: the clip comes back with neither chunk nor music, and Start
  // then only keeps time for it.
  if (!Device()) return clip;
  clip->mix_ = mix_;
  if (streamed) {
    // Mix_Music reads its source while playing: the clip keeps the bytes (freed after the music).
    clip->source_ = std::move(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(clip->source_.data(), static_cast<int>(clip->source_.size()));
    clip->music_ = mix_->LoadMUS_RW(rw, 1);
    if (!clip->music_) {
      Mahjong::ErrorLog(fmt::format("{}: {}", name, SDL_GetError()));
      return nullptr;
    }
    // The library may lack this function, hence the test of the pointer. Without it, or with no
    // positive duration, a WAV keeps the length found above.
    if (mix_->MusicDuration)
      if (const double d = mix_->MusicDuration(clip->music_); d > 0) clip->length_ = static_cast<float>(d);
  } else {
    // A chunk is decoded whole here, so bytes may be freed when the function returns, unlike the
    // streamed case.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    clip->chunk_ = mix_->LoadWAV_RW(rw, 1);
    if (!clip->chunk_) {
      Mahjong::ErrorLog(fmt::format("{}: {}", name, SDL_GetError()));
      return nullptr;
    }
    clip->length_ = ChunkLength(*mix_, *clip->chunk_);
  }
  return clip;
}

std::shared_ptr<AudioClip> Audio::CreateClip(const std::vector<std::int16_t>& stereoSamples, const std::string& name) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = name;
  clip->deviceLife_ = life_;
  // The samples are interleaved left and right, so two values make one frame: at 48000 Hz, 96000
  // values last 1 second.
  clip->length_ = static_cast<float>(stereoSamples.size() / 2) / static_cast<float>(SampleRate());
  if (stereoSamples.empty() || !Device()) return clip;
  clip->mix_ = mix_;
  // Mix_QuickLoad_RAW keeps the caller's buffer: give the chunk a buffer SDL_mixer frees itself.
  const Uint32 bytes = static_cast<Uint32>(stereoSamples.size() * sizeof(std::int16_t));
  SDL_AudioCVT cvt;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  mix_->QuerySpec(&freq, &format, &channels);
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, SampleRate(), format, static_cast<Uint8>(channels), freq) < 0)
    return clip;
  cvt.len = static_cast<int>(bytes);
  // SDL converts in place, and the data may grow to len_mult times its length on the way, so the
  // buffer is sized for that.
  cvt.buf = static_cast<Uint8*>(
      SDL_malloc(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(std::max(1, cvt.len_mult))));
  std::memcpy(cvt.buf, stereoSamples.data(), bytes);
  if (cvt.needed) SDL_ConvertAudio(&cvt);
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  // With allocated at 1, FreeChunk frees abuf along with the chunk, which is why both come from
  // SDL_malloc.
  chunk->allocated = 1;
  chunk->abuf = cvt.buf;
  chunk->alen = static_cast<Uint32>(cvt.len_cvt);
  chunk->volume = MIX_MAX_VOLUME;
  clip->chunk_ = chunk;
  return clip;
}

void AudioSource::SetVolume(float v) {
  // Kept even when nothing is playing, as Start applies it to the next sound. The mixer counts to
  // MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
  volume_ = std::clamp(v, 0.f, 1.f);
  Audio& a = engine().audio();
  if (!a.open_ || !IsPlaying()) return;
  const int vol = static_cast<int>(volume_ * MIX_MAX_VOLUME);
  if (playing_ && playing_->IsMusic())
    a.mix_->VolumeMusic(vol);
  else if (channel_ >= 0)
    a.mix_->Volume(channel_, vol);
}

void AudioSource::Play() {
  if (clip_) Start(clip_, loop_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip) {
  if (clip) Start(clip, false);
}

void AudioSource::Start(const std::shared_ptr<AudioClip>& clip, bool loop) {
  // An inactive source returns before Stop(), leaving its state untouched. Otherwise a source has
  // one sound at a time: PlayOneShot, too, cuts off what the source was playing.
  if (!IsActiveAndEnabled()) return;
  Stop();
  Audio& a = engine().audio();
  ++a.playCount_;
  playing_ = clip;
  looping_ = loop;
  // A clip of 2.5 seconds started at time 10 counts as playing until 12.5, with or without a
  // device.
  endTime_ = engine().time().time + clip->Length();
  if (!a.open_) return;
  const int vol = static_cast<int>(volume_ * MIX_MAX_VOLUME);
  if (clip->music_) {
    a.mix_->VolumeMusic(vol);
    if (a.mix_->PlayMusic(clip->music_, loop ? -1 : 1) != 0)
      Mahjong::WarningLog(fmt::format("{}: {}", clip->Name(), SDL_GetError()));
  } else if (clip->chunk_) {
    // The last choice differs from the music call: PlayMusic counts plays, so once is 1, while
    // this counts repeats after the first play, so once is 0. A negative result means no channel
    // was free; the source then stays silent but keeps its time.
    channel_ = a.mix_->PlayChannelTimed(-1, clip->chunk_, loop ? -1 : 0, -1);
    if (channel_ >= 0) a.mix_->Volume(channel_, vol);
  }
}

void AudioSource::Stop() {
  if (!playing_) return;
  if (const Audio& a = engine().audio(); a.open_) {
    if (playing_->music_ && a.mix_->PlayingMusic()) a.mix_->HaltMusic();
    // Once a sound has ended, the mixer may give its channel to another source's sound. It is
    // halted only if it still holds this clip's chunk.
    if (channel_ >= 0 && a.mix_->GetChunk(channel_) == playing_->chunk_) a.mix_->HaltChannel(channel_);
  }
  playing_.reset();
  channel_ = -1;
  endTime_ = -1;
}

bool AudioSource::IsPlaying() const {
  if (!playing_) return false;
  // A looping sound has no end time that counts: it plays until Stop() clears playing_.
  return looping_ || engine().time().time < endTime_;
}

}  // namespace Platform
