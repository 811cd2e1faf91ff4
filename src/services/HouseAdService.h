#pragma once
// The desktop's ad service: house ads drawn by the game itself (a banner strip, a full-screen
// interstitial card, a rewarded card with a countdown), so pacing, retries and callbacks run as
// they would with a real network. Loads take `loadSeconds` and may be made to fail, and shows
// to fail, by the script "ads.json" in the data folder (absent: every ad loads):
//   {"interstitial": {"failLoads": 2, "failShows": 1, "loadSeconds": 0.5},
//    "rewarded": {...}, "banner": {...}, "rewardSeconds": 5}
// failLoads / failShows: how many of the first loads / shows fail (-1: all of them).
// Every ad shown is appended to "analytics/ads.jsonl" when it closes:
//   {"t":unix_ms,"ad":"interstitial"|"rewarded","unit":UNIT[,"rewarded":BOOL]}
// Reports reach the listener through ThreadManager, in a later frame.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/AdService.h"
#include "services/AnalyticsSinks.h"

namespace Mahjong {

// What puts the house ads on screen (the app's cards; a test's own).
class HouseAdPresenter {
 public:
  virtual ~HouseAdPresenter() = default;
  // `closed` runs when the player closes the card.
  virtual void ShowInterstitialCard(const std::string& unit, std::function<void()> closed) = 0;
  // The countdown runs `seconds`; `earned` runs at its end (never when the card is closed
  // before), `closed` when the card goes.
  virtual void ShowRewardedCard(const std::string& unit, float seconds, std::function<void()> earned,
                                std::function<void()> closed) = 0;
  virtual void SetBannerVisible(bool visible) = 0;
};

struct AdScript {
  struct Kind {
    int failLoads = 0;
    int failShows = 0;
    float loadSeconds = 0.5f;
  };
  std::array<Kind, 3> kinds{};  // by AdKind
  float rewardSeconds = 5;

  static constexpr const char* FileName = "ads.json";
  // The script in the data folder; none there: every ad loads. A damaged one is logged and
  // read as none.
  static AdScript Load(const std::filesystem::path& dataFolder);
  static AdScript Parse(std::string_view json, std::string_view source);
};

struct AdUnits {
  std::string banner = "local-banner";
  std::string interstitial = "local-interstitial";
  std::string rewarded = "local-rewarded";
};

class HouseAdService final : public AdService {
 public:
  static constexpr const char* LogPath = "analytics/ads.jsonl";

  // presenter: may be null, then every show fails to display. tablet: the device's answer.
  HouseAdService(AdScript script, AdUnits units, HouseAdPresenter* presenter, const std::filesystem::path& dataFolder,
                 bool tablet = false, General::MillisClock clock = General::SystemMillis);
  ~HouseAdService() override;

  void SetListener(AdListener* listener) override { this->listener = listener; }
  void Initialize() override;
  void Load(AdKind kind) override;
  bool IsReady(AdKind kind) const override { return Slot(kind).state == State::Ready; }
  void Show(AdKind kind) override;
  void HideBanner() override;
  bool IsTablet() const override { return tablet; }

  bool IsShowing(AdKind kind) const { return Slot(kind).state == State::Showing; }
  int Loads(AdKind kind) const { return Slot(kind).loads; }
  General::JsonLinesFile& Log() { return log; }
  // A screen of width x height pixels at dpi counts as a tablet from a 7-inch diagonal.
  static bool LooksLikeTablet(int width, int height, float dpi);

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct SlotState {
    State state = State::Idle;
    int loads = 0, shows = 0;
  };
  SlotState& Slot(AdKind kind) { return slots[std::size_t(kind)]; }
  const SlotState& Slot(AdKind kind) const { return slots[std::size_t(kind)]; }
  const AdScript::Kind& Script(AdKind kind) const { return script.kinds[std::size_t(kind)]; }
  const std::string& Unit(AdKind kind) const;
  // Hands a report to the listener through ThreadManager after `delay` seconds, unless this
  // service is gone by then.
  void Post(float delay, std::function<void(AdListener&)> report);
  void Closed(AdKind kind, std::optional<bool> rewarded);

  AdScript script;
  AdUnits units;
  HouseAdPresenter* presenter;
  bool tablet;
  General::MillisClock clock;
  General::JsonLinesFile log;
  AdListener* listener = nullptr;
  std::array<SlotState, 3> slots{};
  bool bannerWanted = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Mahjong
