/*
 * Keeps ads loaded by answering the service's reports. Init leads to OnInitialized, which requests
 * the loads; a failed interstitial or rewarded load is tried again later, and such an ad is
 * requested anew once it has closed or failed to display. Banner reports change the flags from
 * which BannerHeight is derived. Delayed steps go through Later, which drops them once the manager
 * is destroyed.
 */
#include "services/AdmobManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "data/FileIO.h"
#include "data/KeyValueStore.h"
#include "gameplay/Async.h"
#include "services/RemoteConfigManager.h"

namespace Mahjong {

namespace {
AdmobManager*& Live() {
  static AdmobManager* live = nullptr;
  return live;
}
}  // namespace

AdmobManager::AdmobManager(AdService& service_, KeyValueStore& store_, std::function<float()> dpi_)
    : service(service_), store(store_), dpi(std::move(dpi_)) {
  // The first manager stays the one Instance gives while it lives; a second does not replace it.
  if (!Live()) Live() = this;
  service.SetListener(this);
}

AdmobManager::~AdmobManager() {
  service.SetListener(nullptr);
  if (Live() == this) Live() = nullptr;
}

AdmobManager* AdmobManager::Instance() { return Live(); }

void AdmobManager::Init() { service.Initialize(); }

void AdmobManager::OnInitialized() {
  DebugLog("AdmobManager: ad service initialised");
  service.Load(AdKind::Interstitial);
  service.Load(AdKind::Banner);
  service.Load(AdKind::Rewarded);
}

float AdmobManager::ShowBanner() {
  service.Show(AdKind::Banner);
  SetBanner(bannerLoaded, true);
  return BannerHeight();
}

void AdmobManager::HideBanner() {
  service.HideBanner();
  SetBanner(bannerLoaded, false);
}

float AdmobManager::BannerHeight() {
  if (!bannerLoaded || !bannerShown) return 0;
  // -1 means not worked out yet; later calls reuse the result without asking dpi again. Off a
  // tablet, 320 dpi gives 60 x 320 / 160 = 120 pixels.
  if (px == -1) px = (service.IsTablet() ? 100.f : 60.f) * ((dpi ? dpi() : 160.f) / 160.f);
  return px;
}

void AdmobManager::SetBanner(bool loaded, bool shown) {
  // Compares the height around the change, so a banner that loads while hidden (0 to 0) raises
  // nothing.
  const float before = BannerHeight();
  bannerLoaded = loaded;
  bannerShown = shown;
  const float after = BannerHeight();
  if (after != before) BannerHeightChanged.Raise(after);
}

void AdmobManager::ShowInterstitial() {
  DebugLog("AdsManager : ShowInterstitial");
  if (!service.IsReady(AdKind::Interstitial)) return;
  std::int64_t interval = store.GetInt(IntervalKey, RemoteConfigManager::InterAdInterval);
  // A damaged store must not turn into an ad on every offer.
  if (interval < 0 || interval > std::numeric_limits<int>::max()) interval = RemoteConfigManager::InterAdInterval;
  const std::int64_t count = store.GetInt(CountKey, 0);
  DebugLog(fmt::format("AdsManager : ShowInterstitial | {} | {}", interval, count));
  try {
    // With an interval of 3 and a count of 0, three offers raise the count to 3 and the fourth
    // shows the ad; an interval of 0 holds no offer back.
    if (count < interval) {
      store.SetInt(CountKey, count + 1);
      return;
    }
    store.SetInt(CountKey, 0);
  } catch (const DataUtils::FileError& e) {
    ErrorLog(e.what());  // the count lives on in memory
  }
  service.Show(AdKind::Interstitial);
}

void AdmobManager::ShowRewardBasedVideo(Callback reward, Callback error, Callback noReward) {
  if (!service.IsReady(AdKind::Rewarded)) {
    if (error) error();
    return;
  }
  // Cleared before the show, or the reward of an earlier ad would count for this one.
  isReward = false;
  RewardCallback = std::move(reward);
  Errorcallback = std::move(error);
  NoRewardCallback = std::move(noReward);
  service.Show(AdKind::Rewarded);
}

void AdmobManager::OnAdLoaded(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: interstitialRetryAttempt = 0; break;
    case AdKind::Rewarded: rewardRetryAttempt = 0; break;
    case AdKind::Banner: SetBanner(true, bannerShown); break;
  }
}

void AdmobManager::OnAdLoadFailed(AdKind kind, const std::string& message) {
  switch (kind) {
    case AdKind::Interstitial:
      ErrorLog("AdmobManager: OnInterstitialLoadFailedEvent " + message);
      RetryLoad(kind, interstitialRetryAttempt);
      break;
    case AdKind::Rewarded: RetryLoad(kind, rewardRetryAttempt); break;
    case AdKind::Banner:
      ErrorLog("AdsManager: OnBannerAdLoadFailedEvent " + message);
      // No retry here, since the service reloads the banner by itself; the height is 0 until it
      // has.
      SetBanner(false, bannerShown);
      break;
  }
}

void AdmobManager::RetryLoad(AdKind kind, int& attempt) {
  ++attempt;
  // The first failure waits 2 s, the sixth and later ones 64 s; a successful load sets the
  // attempts back to 0.
  const float delay = std::pow(2.f, float(std::min(6, attempt)));
  Later(delay, [this, kind] { service.Load(kind); });
}

void AdmobManager::OnAdDisplayFailed(AdKind kind, const std::string& message) {
  if (kind == AdKind::Interstitial) {
    ErrorLog("AdmobManager: OnInterstitialAdFailedToDisplayEvent " + message);
    service.Load(kind);
  } else if (kind == AdKind::Rewarded) {
    if (Errorcallback) Errorcallback();
    service.Load(kind);
  }
}

void AdmobManager::OnAdHidden(AdKind kind) {
  if (kind == AdKind::Interstitial) {
    Later(0.2f, [this] { service.Load(AdKind::Interstitial); });
  } else if (kind == AdKind::Rewarded) {
    // isReward is read when the delay ends, so a reward reported shortly after the ad closed still
    // counts.
    Later(0.2f, [this] {
      const Callback& callback = isReward ? RewardCallback : NoRewardCallback;
      if (callback) callback();
      service.Load(AdKind::Rewarded);
    });
  }
}

void AdmobManager::Later(float seconds, std::function<void()> action) {
  // Only a weak hold: alive dies with the manager, so the lock then fails and action, which may
  // capture this, is not run.
  std::weak_ptr<bool> weak = alive;
  Async::Call(
      [weak, action = std::move(action)] {
        if (weak.lock()) action();
      },
      seconds);
}

}  // namespace Mahjong
