#pragma once
// The game's analytics events. Each goes to both sinks under one name: typed parameters to the
// analytics service, the same keys with text values (in the same order) to the attribution
// service. Until sinks are installed, the JSON-lines files of the data folder are used. Main
// thread only; the files are written by threads of their own, so sending never waits on the disk.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/AnalyticsSinks.h"

namespace Mahjong {

struct ResultInfo;

class TrackingManager {
 public:
  // The analytics service's dependency check: "Available" when every dependency is there,
  // otherwise a status text. The default answers LUMORA_ANALYTICS_DEPENDENCIES when set, else
  // "Available".
  using DependencyCheck = std::function<std::string()>;

  // Runs the dependency check; `callback(available)` runs on the main thread in a later frame
  // (through ThreadManager), after an information or an error line in the log.
  static void Init(std::function<void(bool)> callback);
  static void SetDependencyCheck(DependencyCheck check);
  // Replaces both sinks (a null one drops its events). Returns nothing; the old sinks write
  // what they hold before they go.
  static void Install(std::unique_ptr<General::AnalyticsService> analytics,
                      std::unique_ptr<General::AttributionService> attribution);

  // timeout: seconds away since the previous opening; hour: the local hour now (0 to 23).
  static void OpenGame(std::int64_t timeout, int hour);
  // stars: the best stars held on the map so far; playCounter: its finished count so far.
  static void StartLevel(int packId, int mapId, int stars, int playCounter);
  static void EndLevel(const ResultInfo& result);
  static void NextLevel(const ResultInfo& result);
  static void ReplayLevel(const ResultInfo& result);
  static void PauseReplayLevel(const ResultInfo& result);
  static void HomeLevel(const ResultInfo& result, int sessionCount);
  static void PauseHomeLevel(const ResultInfo& result, int sessionCount);
  static void TrackSettings(bool sfx, int theme, std::string_view bgm);
  static void TrackRankUp(std::string_view rankName);
  static void RateUsPanel(std::string_view scenario, int counter, int localRating);
  static void NoRate(int counter);
  static void RateUsButton(int count);

  // "{pack}_{map}".
  static std::string LevelId(int packId, int mapId);

  // One event's parameters for both sinks, built side by side so the order is the same.
  struct Event {
    Event& Text(std::string key, std::string value);
    Event& Integer(std::string key, std::int64_t value);
    // Typed as a double; its text is the float's own shortest decimal form ("12.5").
    Event& Float(std::string key, float value);
    std::vector<General::Parameter> parameters;
    General::TextValues texts;
  };
  // The operations above all end here.
  static void Send(std::string_view name, const Event& event);
};

}  // namespace Mahjong
