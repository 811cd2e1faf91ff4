#pragma once
// Background music and short sound effects, switched by the profile's music and sound flags.
// Sound players are pooled: an effect never waits for a player; a player goes back to the pool
// 0.05 s after its clip ends.

#include <memory>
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

  // Plays the music player when music is on, else stops it.
  void UpdateMusic();
  // Loads "BGM/{bgm}" into the music player; plays it when it exists and music is on.
  void UpdateBgMusic(const std::string& bgm);
  // Nothing when sound is off; otherwise the clip once on an idle (or new) player.
  void PlaySound(const SoundClip& clip);

  int IdlePlayers() const { return static_cast<int>(soundSources.size()); }
  int PlayerCount() const { return playerCount; }
  Platform::AudioSource& MusicSource() { return *musicSource; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Platform::Routine GiveBack(Platform::AudioSource* source, float after);

  General::UserData& userData;
  Platform::AudioSource* musicSource = nullptr;
  Platform::AudioSource* standardSource = nullptr;
  std::vector<Platform::AudioSource*> soundSources;  // idle players
  int playerCount = 0;
  static inline AudioManager* instance = nullptr;
};

// Plays a clip of the sound bank, when both the bank and the manager exist.
void PlaySfx(SoundClip AssetHolder::*clip);

}  // namespace Mahjong
