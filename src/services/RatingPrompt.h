#pragma once
// The rating prompt's rules, apart from its popup's looks: when the flow may ask for it, what
// showing it counts, and what its buttons and the settings rate button do (events, review flow,
// profile). Main thread only.

#include <string>
#include <string_view>

namespace General {
class UserData;
}

namespace Mahjong {

class ReviewGame;

struct RatingPrompt {
  static constexpr const char* RankUpTrigger = "Mahjong.RankUpPopup";
  static constexpr const char* CollectAllStarsTrigger = "Mahjong.CollectAllStarsPopup";

  // A rank-up to this rank level offers the prompt (at least RateUsLv of the game settings).
  static bool RankUpOffers(int rankLevel, int rateUsLv);
  // The flow's ShowRatingPopup gate: false once rated or already asked during this stay on the
  // home screen; otherwise notes the request (doShowRate) and answers true: queue the popup.
  static bool Request(General::UserData& user);
  // The home screen was shown: a new stay, the prompt may be asked for again.
  static void OnHomeShown(General::UserData& user);
  // The popup was shown: one more time asked; saves.
  static void OnShown(General::UserData& user);
  // Rate now: "rate_us", the review flow, and never again; saves.
  static void OnRateNow(General::UserData& user, std::string_view trigger, ReviewGame& review);
  // A close button: "no_rate" (the back key closes without it).
  static void OnClosed(const General::UserData& user);
  // The settings screen's rate button: rated, one more press, "rate_button", the review flow.
  static void OnSettingsRate(General::UserData& user, ReviewGame& review);
};

}  // namespace Mahjong
