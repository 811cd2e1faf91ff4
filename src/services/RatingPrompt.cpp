/*
 * Turns prompt events into changes of the profile's rating fields, tracking events and the review
 * flow. Request and OnHomeShown change doShowRate without saving, while the functions that count
 * or rate do save.
 */
#include "services/RatingPrompt.h"

#include "base/Log.h"
#include "data/FileIO.h"
#include "data/UserData.h"
#include "services/ReviewGame.h"
#include "services/TrackingManager.h"

namespace Mahjong {

namespace {
void Save(const General::UserData& user) {
  try {
    user.Save();
  } catch (const std::exception& e) {
    ErrorLog(e.what());  // the profile lives on in memory until the next save
  }
}
}  // namespace

bool RatingPrompt::RankUpOffers(int rankLevel, int rateUsLv) { return rankLevel >= rateUsLv; }

bool RatingPrompt::Request(General::UserData& user) {
  if (user.isRated || user.doShowRate) return false;
  user.doShowRate = true;
  return true;
}

void RatingPrompt::OnHomeShown(General::UserData& user) { user.doShowRate = false; }

void RatingPrompt::OnShown(General::UserData& user) {
  ++user.rateCount;
  Save(user);
}

void RatingPrompt::OnRateNow(General::UserData& user, std::string_view trigger, ReviewGame& review) {
  // OnShown must already have run for the counter to include this showing: a rateCount of 0 before
  // the popup is reported as 1.
  TrackingManager::RateUsPanel(trigger, user.rateCount, user.localRating);
  review.CallReviewGame();
  user.isRated = true;
  Save(user);
}

void RatingPrompt::OnClosed(const General::UserData& user) { TrackingManager::NoRate(user.rateCount); }

void RatingPrompt::OnSettingsRate(General::UserData& user, ReviewGame& review) {
  user.isRated = true;
  // Counted before the event below, which therefore includes this press.
  ++user.rateBtnPress;
  Save(user);
  TrackingManager::RateUsButton(user.rateBtnPress);
  review.CallReviewGame();
}

}  // namespace Mahjong
