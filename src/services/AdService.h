#pragma once
// The advertising mediation service as the game uses it: one banner, one interstitial and one
// rewarded ad, loaded, shown and hidden, reporting what happened to one listener. Every report
// reaches the listener on the main thread (a service posts them through ThreadManager).

#include <string>

namespace Mahjong {

enum class AdKind { Banner, Interstitial, Rewarded };

class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnAdLoaded(AdKind kind) = 0;
  virtual void OnAdLoadFailed(AdKind kind, const std::string& message) = 0;
  virtual void OnAdDisplayed(AdKind kind) = 0;
  virtual void OnAdDisplayFailed(AdKind kind, const std::string& message) = 0;
  virtual void OnAdHidden(AdKind kind) = 0;
  // The rewarded ad was watched to its end.
  virtual void OnRewardReceived() = 0;
};

class AdService {
 public:
  virtual ~AdService() = default;
  // The listener must outlive the service's last report or be replaced by null first.
  virtual void SetListener(AdListener* listener) = 0;
  // Starts the service; OnInitialized follows.
  virtual void Initialize() = 0;
  // Loads one ad of the kind (the banner: creates it hidden and loads it; it reloads by itself
  // after a failure). OnAdLoaded or OnAdLoadFailed follows.
  virtual void Load(AdKind kind) = 0;
  virtual bool IsReady(AdKind kind) const = 0;
  // Interstitial and rewarded: shows the loaded ad (OnAdDisplayed, later OnAdHidden, or
  // OnAdDisplayFailed). Banner: shows the strip once it has loaded.
  virtual void Show(AdKind kind) = 0;
  virtual void HideBanner() = 0;
  // Whether the device counts as a tablet (the service's own answer).
  virtual bool IsTablet() const = 0;
};

}  // namespace Mahjong
