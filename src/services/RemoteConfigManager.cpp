/*
 * Init and InitEveryTime follow one path: set the built-in values, hand them to the service as
 * defaults, fetch, and after a success activate and read the values into the static fields. Both
 * test and set isInit, so whichever runs first shuts out the other for the rest of the run.
 * ApplyFirstOpening then copies the fields into the profile and the store.
 */
#include "services/RemoteConfigManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/Log.h"
#include "data/GameConfig.h"
#include "data/KeyValueStore.h"
#include "data/UserData.h"
#include "services/CurlRemoteConfig.h"

namespace Mahjong {

namespace {
// Kept as 64-bit numbers so that ReadInt compares before it narrows to int.
constexpr std::int64_t IntMin = std::numeric_limits<int>::min();
constexpr std::int64_t IntMax = std::numeric_limits<int>::max();

// Returns a reference to the pointer itself, so Install and Reset can replace or clear what it
// holds.
std::unique_ptr<General::RemoteConfigService>& Current() {
  static std::unique_ptr<General::RemoteConfigService> service;
  return service;
}

// The key's value when it is an integer within [low, high], else `fallback`.
int ReadInt(General::RemoteConfigService& service, const char* key, int fallback, std::int64_t low, std::int64_t high) {
  const nlohmann::json* value = service.GetValue(key);
  if (!value) return fallback;
  // A number written with a fraction, such as 2.0, is a float in JSON and is refused too.
  if (!value->is_number_integer()) {
    ErrorLog(fmt::format("Remote config: {} is not an integer ({}), {} kept", key, value->dump(), fallback));
    return fallback;
  }
  // A large unsigned value would turn negative if read as signed, so it is compared as unsigned:
  // 3000000000 is above 2147483647 and is refused. That branch skips `low`, which holds only while
  // callers pass a `low` of 0 or less.
  const bool fits = value->is_number_unsigned()
                        ? value->get<std::uint64_t>() <= std::uint64_t(high)
                        : value->get<std::int64_t>() >= low && value->get<std::int64_t>() <= high;
  if (!fits) {
    ErrorLog(
        fmt::format("Remote config: {} = {} is outside {} .. {}, {} kept", key, value->dump(), low, high, fallback));
    return fallback;
  }
  return int(value->get<std::int64_t>());
}

std::string ReadText(General::RemoteConfigService& service, const char* key, const std::string& fallback) {
  const nlohmann::json* value = service.GetValue(key);
  if (!value) return fallback;
  if (!value->is_string()) {
    ErrorLog(fmt::format("Remote config: {} is not a text ({}), \"{}\" kept", key, value->dump(), fallback));
    return fallback;
  }
  return value->get<std::string>();
}

const char* StatusText(General::FetchStatus status) {
  return status == General::FetchStatus::Cancelled ? "cancelled" : "failed";
}
}  // namespace

General::RemoteConfigService& RemoteConfigManager::Service() {
  auto& service = Current();
  if (!service) service = std::make_unique<General::CurlRemoteConfig>(RemoteConfigUrl());
  return *service;
}

void RemoteConfigManager::Install(std::unique_ptr<General::RemoteConfigService> service) {
  // Destroys the service held before, so references obtained from Service() must not be kept
  // across this call.
  Current() = std::move(service);
}

std::string RemoteConfigManager::RemoteConfigUrl() {
  // A variable that is set but empty counts as not set.
  if (const char* url = std::getenv("LUMORA_REMOTE_CONFIG"); url && *url) return url;
  try {
    GameConfigValues::EnsureLoaded();
  } catch (const std::exception& e) {
    ErrorLog(e.what());
  }
  return GameConfigValues::RemoteConfigUrl;
}

void RemoteConfigManager::ApplyFirstOpening(General::UserData& user, KeyValueStore& store, int totalTileset) {
  user.bgmName = BgmValue;
  user.hasSound = SoundValue();
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  // With 5 tile sets a value of 9 becomes 4; with none the result is 0.
  user.currentSkin = std::clamp(TileSetValue, 0, std::max(0, totalTileset - 1));
  try {
    user.Save();
  } catch (const std::exception& e) {
    ErrorLog(e.what());
  }
  // A separate try, so the interval is still stored when the profile could not be saved.
  try {
    store.SetInt(InterAdIntervalKey, InterAdInterval);
  } catch (const std::exception& e) {
    ErrorLog(e.what());
  }
}

void RemoteConfigManager::Reset() {
  Current().reset();
  // These values also stand in the header, in Init and as fallbacks in the two read functions;
  // change them together.
  soundRawValue = 1;
  BgmValue = "1_Classic";
  TileSetValue = 1;
  InterAdInterval = 2;
  interstitial_interval = 119;
  isInit = false;
}

void RemoteConfigManager::Init(std::function<void(bool)> callback) {
  if (isInit) return;
  // Set before the fetch and not cleared when it fails, so a failed read is not repeated in this
  // run.
  isInit = true;
  soundRawValue = 1;
  BgmValue = "1_Classic";
  InterAdInterval = 2;
  TileSetValue = 1;
  interstitial_interval = 119;
  auto& service = Service();
  nlohmann::json defaults = nlohmann::json::object();
  defaults[SoundKey] = soundRawValue;
  defaults[BgmKey] = BgmValue;
  defaults[TileSetKey] = TileSetValue;
  defaults[InterAdIntervalKey] = InterAdInterval;
  defaults[InterstitialIntervalKey] = interstitial_interval;
  service.SetDefaults(std::move(defaults));
  service.Fetch([callback = std::move(callback)](General::FetchStatus status, const std::string& message) {
    if (status != General::FetchStatus::Success) {
      ErrorLog(fmt::format("Config: fetch {} ({}), built-in defaults kept", StatusText(status), message));
      if (callback) callback(false);
      return;
    }
    // GetValue answers from the active values, so activation has to come before the read.
    Service().Activate();
    RefrectProperties();
    if (callback) callback(true);
  });
}

// Leaves the sound, music, tile set and InterAdInterval fields alone, and a failed fetch passes
// without a log line.
void RemoteConfigManager::InitEveryTime() {
  if (isInit) return;
  isInit = true;
  interstitial_interval = 119;
  auto& service = Service();
  service.SetDefaults({{InterstitialIntervalKey, interstitial_interval}});
  service.Fetch([](General::FetchStatus status, const std::string&) {
    if (status != General::FetchStatus::Success) return;
    Service().Activate();
    RefrectPropertiesEveryTime();
  });
}

void RemoteConfigManager::RefrectProperties() {
  auto& service = Service();
  soundRawValue = ReadInt(service, SoundKey, 1, IntMin, IntMax);
  BgmValue = ReadText(service, BgmKey, "1_Classic");
  TileSetValue = ReadInt(service, TileSetKey, 1, IntMin, IntMax);
  // The two intervals accept nothing below 0, so -1 leaves 2 here. Sound and tile set take the
  // whole int range, because one is only tested against 0 and the other is clamped in
  // ApplyFirstOpening.
  InterAdInterval = ReadInt(service, InterAdIntervalKey, 2, 0, IntMax);
  interstitial_interval = ReadInt(service, InterstitialIntervalKey, 119, 0, IntMax);
  DebugLog(fmt::format("Config: {} | {} | {} | {} | {}", soundRawValue, TileSetValue, BgmValue, InterAdInterval,
                       interstitial_interval));
}

void RemoteConfigManager::RefrectPropertiesEveryTime() {
  interstitial_interval = ReadInt(Service(), InterstitialIntervalKey, 119, 0, IntMax);
  DebugLog(fmt::format("Config EveryTime:  | {}", interstitial_interval));
}

}  // namespace Mahjong
