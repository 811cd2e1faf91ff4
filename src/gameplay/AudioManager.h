#pragma once
// Background music and short sound effects, switched by the profile's music and sound flags.
// Sound players are pooled: an effect never waits for a player; a player goes back to the pool
// 0.05 s after its clip ends.
// A music track is read on a worker thread, only while music is on, and handed to the music
// player on a later frame: the track starts a moment after it is asked for, and no frame waits
// for the disk.

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/AssetHolder.h"
#include "platform/Component.h"

namespace General {
class UserData;
}
namespace Platform {
class AudioSource;
}

namespace Mahjong {

class AudioManager : public Platform::Component {
 public:
  // The music resource of a track name (fmt format).
  static constexpr const char* BgmPathFormat = "BGM/{0}";

  explicit AudioManager(General::UserData& userData);
  ~AudioManager() override;

  // The live instance, or null before one was made.
  static AudioManager* Instance() { return instance; }

  // Plays the music player when music is on (reading the wanted track first when it is not
  // loaded yet), else stops it.
  void UpdateMusic();
  // Makes "BGM/{bgm}" the wanted track; while music is on it is read and, once loaded, played.
  void UpdateBgMusic(const std::string& bgm);
  // Nothing when sound is off; otherwise the clip once on an idle (or new) player.
  void PlaySound(const SoundClip& clip);

  int IdlePlayers() const { return static_cast<int>(soundSources.size()); }
  int PlayerCount() const { return playerCount; }
  Platform::AudioSource& MusicSource() { return *musicSource; }
  // Track reads started so far, and whether one is still on its way.
  int MusicReads() const { return musicReads; }
  bool MusicLoading() const { return pending.valid(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  using TrackBytes = std::optional<std::vector<std::uint8_t>>;
  Platform::Routine GiveBack(Platform::AudioSource* source, float after);
  void ReadWantedTrack();
  void DropPending();

  General::UserData& userData;
  Platform::AudioSource* musicSource = nullptr;
  Platform::AudioSource* standardSource = nullptr;
  std::vector<Platform::AudioSource*> soundSources;  // idle players
  int playerCount = 0;
  std::string wantedTrack, loadedTrack, pendingTrack;
  std::future<TrackBytes> pending;
  std::vector<std::future<TrackBytes>> dropped;  // reads no longer wanted, left to finish
  int musicReads = 0;
  static inline AudioManager* instance = nullptr;
};

// Plays a clip of the sound bank, when both the bank and the manager exist.
void PlaySfx(SoundClip AssetHolder::*clip);

}  // namespace Mahjong
