#pragma once
// "Enjoying Lumora?": rate now starts the review flow and the game never asks again; "not now"
// closes it (the "no_rate" event; the back key closes without it).

#include <memory>
#include <string>

#include "app/MessagePopup.h"

namespace General {
class UserData;
}

namespace Mahjong {

class ReviewGame;

class RatingPopupParam : public BasePopupParam {
 public:
  // trigger: the full class name of the popup that led here.
  explicit RatingPopupParam(std::string trigger) : trigger(std::move(trigger)) {}
  const std::string trigger;
};

class RatingPopup : public MessagePopup {
 public:
  // review may be null (no review flow). Both must outlive the popup.
  static RatingPopup& Build(Platform::GameObject& canvas, General::UserData& userData, ReviewGame* review);
  void Show(std::shared_ptr<const BasePopupParam> param) override;
  void SetReview(ReviewGame* review) { reviewGame = review; }

 protected:
  void ToExit() override;
  void OnConfirm() override;

 private:
  General::UserData* userData = nullptr;
  ReviewGame* reviewGame = nullptr;
  std::string triggerName;
};

}  // namespace Mahjong
