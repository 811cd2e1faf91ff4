#pragma once
// The header of the gameplay screen: the clock, the tiles left, and the star bar with its three
// star marks, following the events of the level's PlayInfo.

#include <array>
#include <string>
#include <vector>

#include "gameplay/PlayInfo.h"
#include "platform/Component.h"
#include "platform/Tween.h"

namespace Platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Mahjong {

struct StarInfo;

class PlayInfoPanelUI : public Platform::Component {
 public:
  // Builds the panel's widgets inside header.
  static PlayInfoPanelUI& Build(Platform::GameObject& header);
  // "m:ss" of the seconds plus 0.5; whole hours are dropped (59.6 s shows 1:00).
  static std::string ClockText(float seconds);

  // Joins the PlayInfo's events, once: the screen owns both and they end together.
  void Init(PlayInfo& info);
  // The star marks placed at their thresholds; every star hidden, the bar empty.
  void Setup(const StarInfo& starInfo);
  // A jump (a bonus, a price) slides the bar there; the clock's small steps are gathered and
  // shown with the clock's change of text, or BarStepsPerSecond times a second, so a ticking
  // clock costs few frames.
  void UpdateProgressBar(float progress);
  // The star bar ends, with a star's icon at its end, short of `right` (header units from the
  // header's left) and is at most its full width; the marks and the fill keep their share.
  void FitBar(float right);
  static constexpr float BarStepsPerSecond = 2;

  int CurrentStar() const { return currentStar; }
  bool StarShown(int i) const;
  const std::string& ClockShown() const;
  const std::string& TilesShown() const;
  float BarWidth() const;
  // The Collect goal as shown: "kind xN" per animal, e.g. "PandaTile x2"; empty in the Classic mode.
  std::vector<std::string> GoalShown() const;

  Platform::Text* pointTxt = nullptr;
  Platform::Text* tileLeftTxt = nullptr;
  static constexpr float BarFullWidth = 600;
  float progressBarMaxWidth = BarFullWidth;
  Platform::RectTransform* starProgressBar = nullptr;
  Platform::Image* flare = nullptr;
  std::array<Platform::GameObject*, 3> stars{};
  std::array<Platform::RectTransform*, 3> marks{};

 protected:
  void Update() override;

 private:
  struct GoalSlot {
    Platform::GameObject* root = nullptr;
    Platform::Image* icon = nullptr;
    Platform::Text* count = nullptr;
  };
  void OnStarChange(int n);
  // A few slow fades of the flare to half and back, then it rests lit: a still board costs no frames.
  void PulseFlare();
  // The bar at `width`, sliding there or at once.
  void ShowBar(float width, bool slide);
  void ShowGoal(const PlayInfo::Goal& goal);

  void PlaceMarks();

  std::vector<GoalSlot> goalSlots;
  std::array<float, 3> markShares{};  // each threshold's share of the bar
  PlayInfo::Goal goalShown;

  PlayInfo* playInfo = nullptr;
  int currentStar = 0;

  Platform::Tween barTween;
  float barProgress = 0;     // the last progress told
  float barSeconds = 1;      // the clock's seconds of a full bar
  float barPending = -1;     // a width not shown yet, or < 0
  double barShownAt = -1e9;  // real time of the last width shown
  bool clockTicked = false;  // the clock's text changed since the bar was last shown
  Platform::Tween flareTween;
};

}  // namespace Mahjong
