/*
 * Stands in for an ad network inside the game. Each ad kind has a slot that goes from Idle through
 * Loading to Ready, and a full-screen ad goes on to Showing and back to Idle when Closed runs. The
 * script decides which loads and shows fail by counting attempts, and the presenter does the
 * drawing. Listener reports go through Post, which queues them on ThreadManager, so the listener
 * is not called from inside Load or Show. The banner never enters Showing: it stays Ready and is
 * only made visible or hidden.
 */
#include "services/HouseAdService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "gameplay/Async.h"
#include "services/ThreadManager.h"

namespace Mahjong {

namespace {
constexpr std::array<const char*, 3> KindNames = {"banner", "interstitial", "rewarded"};
// The banner of a real network retries by itself after a failed load.
constexpr float BannerReloadSeconds = 10;

// `done` is the number of attempts made before this one. With scripted = 2, attempts 0 and 1 fail
// and attempt 2 succeeds; a negative value fails them all.
bool Fails(int scripted, int done) { return scripted < 0 || done < scripted; }
}  // namespace

AdScript AdScript::Parse(std::string_view text, std::string_view source) {
  AdScript script;
  try {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    for (std::size_t i = 0; i < KindNames.size(); ++i) {
      const auto found = json.find(KindNames[i]);
      if (found == json.end()) continue;
      auto& kind = script.kinds[i];
      kind.failLoads = found->value("failLoads", kind.failLoads);
      kind.failShows = found->value("failShows", kind.failShows);
      // Negative durations become 0. The failure counts are not clamped, because a negative count
      // has a meaning of its own.
      kind.loadSeconds = std::max(0.f, found->value("loadSeconds", kind.loadSeconds));
    }
    script.rewardSeconds = std::max(0.f, json.value("rewardSeconds", script.rewardSeconds));
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("{}: {}; every ad loads", source, e.what()));
    // A value of the wrong type also throws, perhaps after some kinds were already read. A fresh
    // script is returned so that no half-read one is used.
    return AdScript{};
  }
  return script;
}

AdScript AdScript::Load(const std::filesystem::path& dataFolder) {
  const auto path = dataFolder / FileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) return AdScript{};
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path.string());
}

HouseAdService::HouseAdService(AdScript script_, AdUnits units_, HouseAdPresenter* presenter_,
                               const std::filesystem::path& dataFolder, bool tablet_, General::MillisClock clock_)
    : script(script_),
      units(std::move(units_)),
      presenter(presenter_),
      tablet(tablet_),
      clock(std::move(clock_)),
      log(dataFolder / LogPath) {}

HouseAdService::~HouseAdService() = default;

// The diagonal in pixels divided by dpi gives inches: 1920x1080 at 400 dpi is about 5.5, not a
// tablet, while 2560x1600 at 300 dpi is about 10. A dpi of 0 or less answers false before the
// division.
bool HouseAdService::LooksLikeTablet(int width, int height, float dpi) {
  return dpi > 0 && std::hypot(float(width), float(height)) / dpi >= 7.f;
}

const std::string& HouseAdService::Unit(AdKind kind) const {
  return kind == AdKind::Banner ? units.banner : kind == AdKind::Interstitial ? units.interstitial : units.rewarded;
}

void HouseAdService::Post(float delay, std::function<void(AdListener&)> report) {
  // The weak pointer expires with the service, so a report that comes due later never touches the
  // dangling `this`. The listener is looked up at delivery, not when the report is posted.
  std::weak_ptr<bool> weak = alive;
  auto deliver = [this, weak, report] {
    General::ThreadManager::AddActions([this, weak, report] {
      if (weak.lock() && listener) report(*listener);
    });
  };
  // If the timed call is refused, the report is queued at once instead of being lost.
  if (delay <= 0 || !Async::Call(deliver, delay)) deliver();
}

void HouseAdService::Initialize() {
  Post(0, [](AdListener& l) { l.OnInitialized(); });
}

void HouseAdService::Load(AdKind kind) {
  auto& slot = Slot(kind);
  if (slot.state == State::Loading || slot.state == State::Showing) return;
  // A ready banner is kept, while a ready full-screen ad may be loaded again and is not ready
  // until that load ends.
  if (kind == AdKind::Banner && slot.state == State::Ready) return;
  slot.state = State::Loading;
  const bool fail = Fails(Script(kind).failLoads, slot.loads++);
  std::weak_ptr<bool> weak = alive;
  // The slot leaves Loading only inside this report, and Post runs it only with a listener set, so
  // SetListener must come before the load ends.
  Post(Script(kind).loadSeconds, [this, weak, kind, fail](AdListener& l) {
    auto& s = Slot(kind);
    if (s.state != State::Loading) return;
    if (fail) {
      // The slot is Idle before the callback, so the listener may call Load again from inside it.
      s.state = State::Idle;
      l.OnAdLoadFailed(kind, fmt::format("house {} ad: no fill (scripted)", KindNames[std::size_t(kind)]));
      if (kind == AdKind::Banner) {
        // If the listener has already started another banner load by then, Load sees Loading or
        // Ready and this retry does nothing.
        Async::Call(
            [this, weak] {
              if (weak.lock()) Load(AdKind::Banner);
            },
            BannerReloadSeconds);
      }
      return;
    }
    s.state = State::Ready;
    // Show may have been called before the banner was loaded; bannerWanted carries that wish over
    // to here.
    if (kind == AdKind::Banner && presenter) presenter->SetBannerVisible(bannerWanted);
    l.OnAdLoaded(kind);
  });
}

void HouseAdService::Show(AdKind kind) {
  if (kind == AdKind::Banner) {
    bannerWanted = true;
    if (presenter && IsReady(kind)) presenter->SetBannerVisible(true);
    return;
  }
  auto& slot = Slot(kind);
  // The show is counted even when no ad is loaded, so such a call can use up a scripted failure.
  const bool fail = Fails(Script(kind).failShows, slot.shows++);
  if (slot.state != State::Ready || fail || !presenter) {
    const std::string why = slot.state != State::Ready ? "no ad is loaded"
                            : fail                     ? "display failed (scripted)"
                                                       : "no screen to show house ads on";
    // A failed display uses up the loaded ad, so another Load is needed. A load still under way is
    // left alone.
    if (slot.state == State::Ready) slot.state = State::Idle;
    Post(0, [kind, why](AdListener& l) { l.OnAdDisplayFailed(kind, why); });
    return;
  }
  // Set before the presenter is called, because Closed ignores a slot that is not Showing.
  slot.state = State::Showing;
  std::weak_ptr<bool> weak = alive;
  if (kind == AdKind::Interstitial) {
    presenter->ShowInterstitialCard(units.interstitial, [this, weak] {
      if (weak.lock()) Closed(AdKind::Interstitial, std::nullopt);
    });
  } else {
    // Shared by both card callbacks: it lets the reward be reported once only, and tells Closed
    // whether the countdown had finished.
    auto earned = std::make_shared<bool>(false);
    presenter->ShowRewardedCard(
        units.rewarded, script.rewardSeconds,
        [this, weak, earned] {
          if (!weak.lock() || *earned) return;
          *earned = true;
          Post(0, [](AdListener& l) { l.OnRewardReceived(); });
        },
        [this, weak, earned] {
          if (weak.lock()) Closed(AdKind::Rewarded, *earned);
        });
  }
  Post(0, [kind](AdListener& l) { l.OnAdDisplayed(kind); });
}

void HouseAdService::Closed(AdKind kind, std::optional<bool> rewarded) {
  auto& slot = Slot(kind);
  // A second close of the same show stops here, so each show gives one log line and one
  // OnAdHidden.
  if (slot.state != State::Showing) return;
  slot.state = State::Idle;
  nlohmann::ordered_json line;
  line["t"] = clock();
  line["ad"] = KindNames[std::size_t(kind)];
  line["unit"] = Unit(kind);
  // Left out for an interstitial, which passes nullopt; a rewarded card closed early writes false.
  if (rewarded) line["rewarded"] = *rewarded;
  log.Append(line.dump());
  Post(0, [kind](AdListener& l) { l.OnAdHidden(kind); });
}

// The slot stays Ready, so a later Show needs no new load. Clearing bannerWanted also keeps a load
// still under way from bringing the banner up.
void HouseAdService::HideBanner() {
  bannerWanted = false;
  if (presenter) presenter->SetBannerVisible(false);
}

}  // namespace Mahjong
