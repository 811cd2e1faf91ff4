/*
 * Builds each game event once and delivers it to two sinks, one taking typed parameters and the
 * other plain texts. The public event functions assemble an Event and pass it to Send, which sets
 * up the file sinks on first use unless Install has supplied others. Init is separate from this
 * path: it only reports the dependency status, and Send does not wait for it.
 */
#include "services/TrackingManager.h"

#include <fmt/format.h>

#include <cstdlib>
#include <exception>

#include "base/Log.h"
#include "data/AppDataFolder.h"
#include "gameplay/ResultInfo.h"
#include "services/ThreadManager.h"
#include "services/TrackingKey.h"

namespace Mahjong {

namespace {
struct Sinks {
  // Says that setup was done or tried, not that the pointers below are set.
  bool installed = false;
  std::unique_ptr<General::AnalyticsService> analytics;
  std::unique_ptr<General::AttributionService> attribution;
  TrackingManager::DependencyCheck check;
};

Sinks& State() {
  static Sinks sinks;
  return sinks;
}

// An unset or empty variable gives "Available", the one status that Init accepts.
std::string DefaultDependencyStatus() {
  const char* status = std::getenv("LUMORA_ANALYTICS_DEPENDENCIES");
  return status && *status ? status : "Available";
}

void EnsureSinks() {
  auto& s = State();
  if (s.installed) return;
  // Set before the attempt, so a failure is logged once and not tried again at every event. If
  // AppDataFolder throws, both pointers stay null and Send drops the events.
  s.installed = true;
  try {
    const auto folder = AppDataFolder();
    s.analytics = std::make_unique<General::EventsFile>(folder);
    s.attribution = std::make_unique<General::AttributionFile>(folder);
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("Analytics: no data folder, events are dropped ({})", e.what()));
  }
}

// The part shared by the events that end or leave a level. The star count travels as text even to
// analytics, while the play counter and speed stay numbers there.
TrackingManager::Event LevelEvent(const ResultInfo& result) {
  TrackingManager::Event e;
  e.Text(TrackingKey::LevevId, TrackingManager::LevelId(result.packId, result.mapId))
      .Text(TrackingKey::Stars, std::to_string(result.star))
      .Integer(TrackingKey::PlayCounter, result.finishCount)
      .Float(TrackingKey::Speed, result.speed);
  return e;
}

// Adds the session count to the four level parameters, so the two home events carry five.
TrackingManager::Event HomeEvent(const ResultInfo& result, int sessionCount) {
  auto e = LevelEvent(result);
  e.Text(TrackingKey::SessionCounter, std::to_string(sessionCount));
  return e;
}
}  // namespace

TrackingManager::Event& TrackingManager::Event::Text(std::string key, std::string value) {
  // Each value is stored twice, in `texts` for attribution and in `parameters` for analytics. The
  // copy must come first, because the next line moves the strings away.
  texts.emplace_back(key, value);
  parameters.push_back({std::move(key), std::move(value)});
  return *this;
}

TrackingManager::Event& TrackingManager::Event::Integer(std::string key, std::int64_t value) {
  texts.emplace_back(key, std::to_string(value));
  parameters.push_back({std::move(key), value});
  return *this;
}

TrackingManager::Event& TrackingManager::Event::Float(std::string key, float value) {
  // Formatted as a float, which gives the shortest exact text: 1.1f becomes "1.1", whereas the
  // widened double below is about 1.10000002.
  texts.emplace_back(key, fmt::format("{}", value));
  parameters.push_back({std::move(key), double(value)});
  return *this;
}

void TrackingManager::Init(std::function<void(bool)> callback) {
  auto& check = State().check;
  // The status is taken right here, but the log line and the callback wait until
  // ThreadManager::Update runs the queued action. Without those updates the callback does not
  // come.
  const std::string status = check ? check() : DefaultDependencyStatus();
  General::ThreadManager::AddActions([status, callback = std::move(callback)] {
    const bool available = status == "Available";
    if (available) {
      DebugLog("Analytics: dependencies available, default app ready");
    } else {
      ErrorLog("Analytics: could not resolve all dependencies: " + status);
    }
    if (callback) callback(available);
  });
}

// Has to be called before Init to have an effect on it; an empty function brings back the
// environment variable.
void TrackingManager::SetDependencyCheck(DependencyCheck check) { State().check = std::move(check); }

void TrackingManager::Install(std::unique_ptr<General::AnalyticsService> analytics,
                              std::unique_ptr<General::AttributionService> attribution) {
  auto& s = State();
  // Keeps EnsureSinks from replacing these with the file sinks, even when a null pointer was
  // passed to switch one off.
  s.installed = true;
  s.analytics = std::move(analytics);
  s.attribution = std::move(attribution);
}

// The underscore keeps ids distinct: pack 1 map 23 is "1_23", pack 12 map 3 is "12_3".
std::string TrackingManager::LevelId(int packId, int mapId) { return fmt::format("{}_{}", packId, mapId); }

void TrackingManager::Send(std::string_view name, const Event& event) {
  EnsureSinks();
  auto& s = State();
  // Each sink is tested on its own, so one still receives events when the other is absent.
  if (s.analytics) s.analytics->LogEvent(name, event.parameters);
  if (s.attribution) s.attribution->TrackEvent(name, event.texts);
}

void TrackingManager::OpenGame(std::int64_t timeout, int hour) {
  // The temporary Event lives until Send returns, so the reference passed on by the chained calls
  // stays valid.
  Send(TrackingKey::OpenGame,
       Event{}.Integer(TrackingKey::Timeout, timeout).Text(TrackingKey::LocalTime, std::to_string(hour)));
}

// Uses the same keys as LevelEvent but no speed, and takes plain values instead of a ResultInfo.
void TrackingManager::StartLevel(int packId, int mapId, int stars, int playCounter) {
  Send(TrackingKey::StartLevel, Event{}
                                    .Text(TrackingKey::LevevId, LevelId(packId, mapId))
                                    .Text(TrackingKey::Stars, std::to_string(stars))
                                    .Integer(TrackingKey::PlayCounter, playCounter));
}

void TrackingManager::EndLevel(const ResultInfo& result) { Send(TrackingKey::EndLevel, LevelEvent(result)); }
void TrackingManager::NextLevel(const ResultInfo& result) { Send(TrackingKey::NextLevel, LevelEvent(result)); }
void TrackingManager::ReplayLevel(const ResultInfo& result) { Send(TrackingKey::ReplayLevel, LevelEvent(result)); }
void TrackingManager::PauseReplayLevel(const ResultInfo& result) {
  Send(TrackingKey::PauseReplayLevel, LevelEvent(result));
}

void TrackingManager::HomeLevel(const ResultInfo& result, int sessionCount) {
  Send(TrackingKey::HomeLevel, HomeEvent(result, sessionCount));
}

void TrackingManager::PauseHomeLevel(const ResultInfo& result, int sessionCount) {
  Send(TrackingKey::PauseHomeLevel, HomeEvent(result, sessionCount));
}

void TrackingManager::TrackSettings(bool sfx, int theme, std::string_view bgm) {
  Send(TrackingKey::Settings, Event{}
                                  .Text(TrackingKey::Music, std::string(bgm))
                                  .Text(TrackingKey::Sfx, sfx ? "1" : "0")
                                  .Text(TrackingKey::Theme, std::to_string(theme)));
}

void TrackingManager::TrackRankUp(std::string_view rankName) {
  Send(TrackingKey::Rankup, Event{}.Text(TrackingKey::Rank, std::string(rankName)));
}

// Takes the counter as given, so the caller must raise it before the call.
void TrackingManager::RateUsPanel(std::string_view scenario, int counter, int localRating) {
  Send(TrackingKey::RateUs, Event{}
                                .Text(TrackingKey::Scenario, std::string(scenario))
                                .Integer(TrackingKey::RateCounter, counter)
                                .Text(TrackingKey::LocalRating, std::to_string(localRating)));
}

void TrackingManager::NoRate(int counter) {
  Send(TrackingKey::NoRate, Event{}.Integer(TrackingKey::RateCounter, counter));
}

void TrackingManager::RateUsButton(int count) {
  Send(TrackingKey::RateButton, Event{}.Integer(TrackingKey::RateCounter, count));
}

}  // namespace Mahjong
