#pragma once
// A handful of values read from the remote configuration service: the first-run sound, music
// and tile set of a new player and the interstitial pacing. Main thread only.
//
// Integers are read as 64-bit values and kept only when they fit the key's range; a value of
// another JSON type or out of range leaves the key's default (with a log line), so a huge or
// negative pacing interval from the server can never turn into an ad on every offer.

#include <functional>
#include <memory>
#include <string>

#include "services/RemoteConfigService.h"

namespace General {
class UserData;
}

namespace Mahjong {

class KeyValueStore;

class RemoteConfigManager {
 public:
  static constexpr const char* SoundKey = "config_sound";
  static constexpr const char* BgmKey = "config_bgm";
  static constexpr const char* TileSetKey = "config_tile_set";
  static constexpr const char* InterAdIntervalKey = "config_inter_ad_interval";
  static constexpr const char* InterstitialIntervalKey = "interstitial_interval";

  // The full read, for the player's first opening: defaults, fetch, activate, read.
  // callback(false) when the fetch failed or was cancelled (the defaults stay), callback(true)
  // once the values are read; it runs on the main thread in a later frame. Does nothing, and
  // never calls back, when a read was already started in this run.
  static void Init(std::function<void(bool)> callback);
  // The light read of later openings: only "interstitial_interval". Does nothing when a read
  // was already started in this run.
  static void InitEveryTime();

  // Replaces the service. Until one is installed, the first read makes the desktop's own:
  // libcurl on RemoteConfigUrl() with a 3 s limit.
  static void Install(std::unique_ptr<General::RemoteConfigService> service);
  // LUMORA_REMOTE_CONFIG when set, else remoteConfigUrl of the game settings (empty: offline).
  static std::string RemoteConfigUrl();
  // What a first opening takes from a successful full read: the music, the sound and the tile
  // set (clamped to 0 .. totalTileset - 1) into the profile, which is saved, and the pacing
  // interval into the key-value store. A failed save is logged; the game goes on.
  static void ApplyFirstOpening(General::UserData& user, KeyValueStore& store, int totalTileset);
  // Back to the state of a fresh run, without a service (tests).
  static void Reset();

  static bool SoundValue() { return soundRawValue != 0; }

  static inline int soundRawValue = 1;
  static inline std::string BgmValue = "1_Classic";
  static inline int TileSetValue = 1;
  static inline int InterAdInterval = 2;
  static inline int interstitial_interval = 119;
  static inline bool isInit = false;

 private:
  static General::RemoteConfigService& Service();
  static void RefrectProperties();
  static void RefrectPropertiesEveryTime();
};

}  // namespace Mahjong
