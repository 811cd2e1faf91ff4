#pragma once
// The desktop's review flow: a thank-you card, and the review page (reviewUrl of the game
// settings) opened in the browser when one is set. The flow ends when the card is closed.

#include <functional>
#include <memory>
#include <string>

#include "services/ReviewService.h"

namespace Mahjong {

class ThankYouPresenter {
 public:
  virtual ~ThankYouPresenter() = default;
  // `closed` runs when the player closes the card.
  virtual void ShowThankYouCard(std::function<void()> closed) = 0;
};

class HouseReviewService final : public ReviewService {
 public:
  using OpenUrl = std::function<bool(const std::string&)>;

  // presenter: may be null (no card; the flow ends at once). openUrl: Platform::OpenUrl unless
  // replaced (tests).
  HouseReviewService(std::string reviewUrl, ThankYouPresenter* presenter, OpenUrl openUrl = {});
  ~HouseReviewService() override;

  void RequestReviewFlow(Done done) override;
  void LaunchReviewFlow(Done done) override;

 private:
  void Answer(Done done, bool ok, std::string message);

  std::string reviewUrl;
  ThankYouPresenter* presenter;
  OpenUrl openUrl;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Mahjong
