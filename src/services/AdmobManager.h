#pragma once
// The game's only contact with the ad service: keeps one banner, one interstitial and one
// rewarded ad loaded (failed loads retried after 2, 4, ..., 64 s), reports the banner height
// and paces interstitials: of the offers that find an ad ready, only every (N + 1)-th shows one,
// N from the key-value store ("config_inter_ad_interval") or else from remote configuration;
// the count of passed offers is kept in the store ("InterAdCurrentCount").
// Main thread only. Delays run on the timed-call scheduler (Async).

#include <functional>
#include <memory>

#include "platform/Event.h"
#include "services/AdService.h"

namespace Mahjong {

class KeyValueStore;

class AdmobManager final : public AdListener {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* IntervalKey = "config_inter_ad_interval";
  static constexpr const char* CountKey = "InterAdCurrentCount";

  // dpi: the screen's dots per inch, asked when the banner height is first needed.
  AdmobManager(AdService& service, KeyValueStore& store, std::function<float()> dpi);
  ~AdmobManager() override;
  AdmobManager(const AdmobManager&) = delete;
  AdmobManager& operator=(const AdmobManager&) = delete;

  // The live manager, or null.
  static AdmobManager* Instance();

  // Starts the service; once it is up, loads the interstitial, creates the banner and loads
  // the rewarded ad, in this order.
  void Init();
  // Shows the banner and answers BannerHeight().
  float ShowBanner();
  void HideBanner();
  // The banner's height in screen pixels: (100 on a tablet, else 60) x dpi / 160 while a banner
  // is loaded and shown, 0 otherwise, so nothing makes room for a banner that is not there.
  float BannerHeight();
  // The same in the units of a canvas that draws `canvasScale` pixels per unit.
  float BannerHeightInCanvas(float canvasScale) { return canvasScale > 0 ? BannerHeight() / canvasScale : 0; }
  // Raised with the new BannerHeight() when it changes (the banner loads, shows or hides).
  Platform::Event<float> BannerHeightChanged;

  // One interstitial offer: without a ready ad nothing happens (the count stays); otherwise
  // the offer passes while the count is below N, and shows the ad when it reaches N.
  void ShowInterstitial();
  // Shows a ready rewarded ad; the reward or no-reward callback follows 0.2 s after it closes.
  // Without a ready ad the error callback runs at once. Any callback may be empty.
  void ShowRewardBasedVideo(Callback reward, Callback error, Callback noReward);

  int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
  int RewardRetryAttempt() const { return rewardRetryAttempt; }

  void OnInitialized() override;
  void OnAdLoaded(AdKind kind) override;
  void OnAdLoadFailed(AdKind kind, const std::string& message) override;
  void OnAdDisplayed(AdKind) override {}
  void OnAdDisplayFailed(AdKind kind, const std::string& message) override;
  void OnAdHidden(AdKind kind) override;
  void OnRewardReceived() override { isReward = true; }

 private:
  // Runs `action` `seconds` later on the timed-call scheduler, unless this manager is gone.
  void Later(float seconds, std::function<void()> action);
  void RetryLoad(AdKind kind, int& attempt);
  void SetBanner(bool loaded, bool shown);

  AdService& service;
  KeyValueStore& store;
  std::function<float()> dpi;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  float px = -1;
  int interstitialRetryAttempt = 0;
  bool isReward = false;
  Callback RewardCallback, NoRewardCallback, Errorcallback;
  int rewardRetryAttempt = 0;
  bool bannerLoaded = false, bannerShown = false;
};

}  // namespace Mahjong
