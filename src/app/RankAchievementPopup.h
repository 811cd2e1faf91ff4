#pragma once
// The rank table: one row per rank with its name, the stars reached of its amount, and a mark
// on the ranks reached; the current rank stands out, the ranks above are dimmed.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/BasePopup.h"

namespace Platform {
class GameObject;
class Text;
}  // namespace Platform

namespace Mahjong {

class RankAchievementPopupParam : public BasePopupParam {
 public:
  explicit RankAchievementPopupParam(int totalStar) : totalStar(totalStar) {}
  const int totalStar;
};

class RankAchievementPopup : public BasePopup {
 public:
  static RankAchievementPopup& Build(Platform::GameObject& canvas);
  void Show(std::shared_ptr<const BasePopupParam> param) override;
  // Per row shown: "<mark> <name> <stars>/<amount>".
  std::vector<std::string> RowsShown() const;

 protected:
  void Init() override;

 private:
  struct Row {
    Platform::GameObject* object;
    Platform::Text* mark;
    Platform::Text* name;
    Platform::Text* progress;
  };
  static constexpr int MaxRows = 16;
  Platform::Text* title = nullptr;
  std::array<Row, MaxRows> rows{};
};

}  // namespace Mahjong
