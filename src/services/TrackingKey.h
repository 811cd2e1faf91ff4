/*
 * These strings are what TrackingManager hands to both the analytics and the attribution service,
 * some as event names and others as parameter keys. Changing a string changes the reported data,
 * while renaming a constant does not.
 */
#pragma once
// Names of the analytics events and their parameters.

namespace Mahjong {

struct TrackingKey {
  static constexpr const char* StartLevel = "start_level";
  static constexpr const char* EndLevel = "end_level";
  static constexpr const char* NextLevel = "next_level";
  static constexpr const char* ReplayLevel = "replay_level";
  static constexpr const char* HomeLevel = "home_level";
  static constexpr const char* PauseHomeLevel = "pause_home_level";
  static constexpr const char* PauseReplayLevel = "pause_replay_level";
  // The value sent under this key joins pack and map, such as "3_12".
  static constexpr const char* LevevId = "level_ID";
  static constexpr const char* Stars = "stars";
  static constexpr const char* PlayCounter = "play_counter";
  static constexpr const char* Speed = "speed";
  static constexpr const char* SessionCounter = "session_count";
  static constexpr const char* NoRate = "no_rate";
  static constexpr const char* RateButton = "rate_button";
  static constexpr const char* Settings = "settings";
  static constexpr const char* Music = "music";
  static constexpr const char* Sfx = "sfx";
  static constexpr const char* Theme = "theme";
  static constexpr const char* Rankup = "rank_up";
  static constexpr const char* Rank = "rank";
  static constexpr const char* OpenGame = "open_game";
  static constexpr const char* Timeout = "time_out";
  static constexpr const char* LocalTime = "local_time";
  static constexpr const char* RateUs = "rate_us";
  static constexpr const char* Scenario = "scenario";
  // Shared by three events: "rate_us" and "no_rate" carry the number of showings, "rate_button"
  // the number of presses.
  static constexpr const char* RateCounter = "counter";
  // Differs from Stars by one letter; this one belongs to "rate_us".
  static constexpr const char* LocalRating = "star";
};

}  // namespace Mahjong
