/*
 * Holds the live numbers of a level and tells listeners about them. Setters store first and raise
 * afterwards, so a handler that reads back sees the new value. Countdown drives the rest: clock,
 * then progress, then stars.
 */
#include "gameplay/PlayInfo.h"

namespace Mahjong {

void PlayInfo::StarProgress(float value) {
  if (value == starProgress) return;
  starProgress = value;
  OnStarProgressChange.Raise(value);
}

void PlayInfo::CurrentScore(float value) {
  if (value <= 0) value = 0;
  if (value == currentScore) return;
  currentScore = value;
  OnScoreChange.Raise(value);
}

void PlayInfo::CurrentStar(int value) {
  currentStar = value;
  OnStarChange.Raise(value);
}

void PlayInfo::TileLeft(int value) {
  tileLeft = value;
  OnTileLeftChange.Raise(value);
}

void PlayInfo::GoalLeft(const Goal& value) {
  // Equal goals are dropped here, so callers may pass the goal again without waking listeners.
  if (value == goalLeft) return;
  goalLeft = value;
  OnGoalChange.Raise(goalLeft);
}

// Leaves star progress, tiles left and totalTile as they were.
void PlayInfo::Clear() {
  if (currentScore != 0) {
    currentScore = 0;
    OnScoreChange.Raise(0.0f);
  }
  CurrentStar(3);
  GoalLeft({});
}

// Thresholds are inclusive and tested from the top, so they must ascend: with 30, 60 and 90, a
// score of 60 earns 2 stars and 59 earns 1.
int PlayInfo::StarsFor(float score, const StarInfo& starInfo) {
  if (score >= starInfo.star3Point) return 3;
  if (score >= starInfo.star2Point) return 2;
  if (score >= starInfo.star1Point) return 1;
  return 0;
}

void PlayInfo::CheckStar(const StarInfo& starInfo) {
  const int stars = StarsFor(currentScore, starInfo);
  if (stars != currentStar) CurrentStar(stars);
}

void PlayInfo::Countdown(float deltaTime, const StarInfo& starInfo) {
  CurrentScore(currentScore - deltaTime);
  // Uses the clock after its floor at 0. maxPoint is the divisor and must be above 0; added time
  // can push the ratio past 1, as 120 of 100 does, hence the cap.
  float progress = currentScore / starInfo.maxPoint;
  if (progress > 1) progress = 1;
  StarProgress(progress);
  CheckStar(starInfo);
}

}  // namespace Mahjong
