#pragma once
// The review flow's card on a desktop: a thank-you, closed with its "close" button.

#include "app/BasePopup.h"

namespace Mahjong {

class ReviewThanksParam : public BasePopupParam {
 public:
  explicit ReviewThanksParam(std::function<void()> closed) : BasePopupParam(std::move(closed)) {}
};

class ReviewThanksPopup : public BasePopup {
 public:
  static ReviewThanksPopup& Build(Platform::GameObject& canvas);
  void Show(std::shared_ptr<const BasePopupParam> param) override;

 protected:
  void Init() override;
};

}  // namespace Mahjong
