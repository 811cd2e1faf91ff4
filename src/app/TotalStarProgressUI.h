#pragma once
// The player's rank on the home screen: the rank's name, the total stars against the count at
// which the rank is left, and a bar. Coming home with new stars, it counts them up rank by rank
// and asks for one rank-up popup with the final rank.

#include <functional>
#include <string>

#include "data/LevelUtils.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace Platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace Platform

namespace Mahjong {

class TotalStarProgressUI : public Platform::Component {
 public:
  using RankUp = std::function<void(const LevelInfo&, std::function<void()> resume)>;

  // Builds the bar under parent (rank name above, "stars/amount" beside it).
  static TotalStarProgressUI& Build(Platform::GameObject& parent, Platform::Vec2 barSize);

  // Still display: the bar at currentStar / the rank's amount.
  void Show(int currentStar, const LevelInfo& levelInfo);
  // The animation from currentTotalStar - addedStar to currentTotalStar. unBlockView runs as
  // soon as the screen may be touched again; the routine ends when the display is final.
  Platform::Routine Show(int currentTotalStar, int addedStar, RankUp onRankUp, std::function<void()> unBlockView);

  const std::string& RankShown() const;
  const std::string& StarsShown() const;
  float BarFraction() const;
  bool IsBusy() const { return isBusy; }

  float animTime = 0.04f;    // seconds per star
  float maxAnimTime = 1.2f;  // cap of one step

 private:
  void SetState(const LevelInfo& rank, int stars, float fraction);
  Platform::Routine Step(int from, int to, int max);

  Platform::Text* rankTitleTxt = nullptr;
  Platform::Text* currentStarTxt = nullptr;
  Platform::GameObject* barObject = nullptr;
  Platform::RectTransform* bar = nullptr;
  Platform::Vec2 barMaxSize{};
  int maxShown = 1;
  bool isBusy = false;
};

// A rank's amount as a divisor: a rank table with an amount of 0 or less reads as full.
float RankFraction(int stars, int amount);

}  // namespace Mahjong
