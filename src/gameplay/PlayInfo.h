#pragma once
// The live values of a level in play: the clock (seconds left), the stars it earns, the tiles
// left, and their change events. Owned by the gameplay screen, changed by the game manager.

#include <utility>
#include <vector>

#include "board/Types.h"
#include "gameplay/StarInfo.h"
#include "platform/Event.h"

namespace Mahjong {

class PlayInfo {
 public:
  float StarProgress() const { return starProgress; }
  void StarProgress(float value);  // raises only on a change
  float CurrentScore() const { return currentScore; }
  void CurrentScore(float value);  // 0 or less becomes 0; raises only on a change
  int CurrentStar() const { return currentStar; }
  void CurrentStar(int value);  // always raises
  int TileLeft() const { return tileLeft; }
  void TileLeft(int value);  // always raises
  // The Collect mode's goal: each animal kind of the level with the tiles of it still on the
  // board, in the order they first appear (empty in the Classic mode).
  using Goal = std::vector<std::pair<ObjectiveType, int>>;
  const Goal& GoalLeft() const { return goalLeft; }
  void GoalLeft(const Goal& value);  // raises only on a change

  // Score to 0 (raising if it changed), then 3 stars (always raising), then no goal.
  void Clear();
  // Recomputes the stars from the score; raises only when the count changes.
  void CheckStar(const StarInfo& starInfo);
  // Runs the clock down by deltaTime (negative adds time), then progress and stars follow.
  void Countdown(float deltaTime, const StarInfo& starInfo);
  void AddPoint(float point, const StarInfo& starInfo) { Countdown(-point, starInfo); }
  // Takes a help's price off the score (floor 0); stars and progress follow at the next countdown.
  void Charge(float price) { CurrentScore(currentScore - price); }

  static int StarsFor(float score, const StarInfo& starInfo);

  Platform::Event<float> OnStarProgressChange;
  Platform::Event<float> OnScoreChange;
  Platform::Event<int> OnStarChange;
  Platform::Event<int> OnTileLeftChange;
  Platform::Event<const Goal&> OnGoalChange;
  int totalTile = 0;

 private:
  float starProgress = 0;
  float currentScore = 0;
  int currentStar = 0;
  int tileLeft = 0;
  Goal goalLeft;
};

}  // namespace Mahjong
