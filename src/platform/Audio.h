#pragma once
// Sound over SDL2_mixer, opened with the device by the first clip (or the first ask for the
// device), not at the start. Without an audio device or the library (or with audio off)
// everything here still works and stays silent: clips load with their length, players keep their state, nothing is
// heard. Whether a player is playing is judged on game time from the clip's length, so it is the same with and without
// a device.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Platform {

struct MixerLibrary;

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }  // seconds; 0 when unknown
  bool IsMusic() const { return music_ != nullptr || streamed_; }

 private:
  friend class Audio;
  friend class AudioSource;
  AudioClip() = default;
  std::string name_;
  float length_ = 0;
  bool streamed_ = false;
  Mix_Chunk* chunk_ = nullptr;
  Mix_Music* music_ = nullptr;
  const MixerLibrary* mix_ = nullptr;
  std::vector<std::uint8_t> source_;
  std::weak_ptr<const int> deviceLife_;
};

class Audio {
 public:
  // Starts SDL's audio when wanted; the device is opened on first use. A missing device or
  // library is logged once and leaves the system silent.
  explicit Audio(bool wanted);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device if that was not tried yet.
  bool HasDevice() { return Device(); }
  // Decodes a WAV/OGG file held in memory; streamed clips are music (one plays at a time).
  // Null (logged) when the bytes are not a sound.
  std::shared_ptr<AudioClip> LoadClip(const std::vector<std::uint8_t>& bytes, const std::string& name, bool streamed);
  // The same, keeping the bytes without a copy (a streamed track is megabytes).
  std::shared_ptr<AudioClip> LoadClip(std::vector<std::uint8_t>&& bytes, const std::string& name, bool streamed);
  // Clip made by code: 16-bit signed stereo samples at SampleRate().
  std::shared_ptr<AudioClip> CreateClip(const std::vector<std::int16_t>& stereoSamples, const std::string& name);
  int SampleRate() const { return 44100; }
  // Sounds started since the last frame, for tests and logs.
  int PlayCount() const { return playCount_; }

 private:
  friend class AudioSource;
  bool Device();
  bool subsystem_ = false;
  bool tried_ = false;
  bool open_ = false;
  const MixerLibrary* mix_ = nullptr;
  int playCount_ = 0;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// A player on a scene object: one clip at a time (a music clip uses the one music stream).
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> Clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  float Volume() const { return volume_; }
  void SetVolume(float v);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  void Play();
  // Plays a clip once without changing Clip().
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip);
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDisable() override { Stop(); }

 private:
  void Start(const std::shared_ptr<AudioClip>& clip, bool loop);
  std::shared_ptr<AudioClip> clip_, playing_;
  float volume_ = 1;
  bool loop_ = false;
  int channel_ = -1;
  double endTime_ = -1;  // game time at which a non-looping clip ends
  bool looping_ = false;
};

}  // namespace Platform
