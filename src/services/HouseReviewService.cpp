/*
 * Runs the review flow without a store: LaunchReviewFlow opens the page, shows the card and
 * reports through Answer once the card is closed. Answer queues the result on ThreadManager and
 * drops it if the service has been destroyed by then.
 */
#include "services/HouseReviewService.h"

#include "platform/Browser.h"
#include "services/ThreadManager.h"

namespace Mahjong {

HouseReviewService::HouseReviewService(std::string reviewUrl_, ThankYouPresenter* presenter_, OpenUrl openUrl_)
    : reviewUrl(std::move(reviewUrl_)),
      presenter(presenter_),
      openUrl(openUrl_ ? std::move(openUrl_) : OpenUrl(&Platform::OpenUrl)) {}

HouseReviewService::~HouseReviewService() = default;

void HouseReviewService::Answer(Done done, bool ok, std::string message) {
  std::weak_ptr<bool> weak = alive;
  General::ThreadManager::AddActions([weak, done = std::move(done), ok, message = std::move(message)] {
    if (weak.lock() && done) done(ok, message);
  });
}

void HouseReviewService::RequestReviewFlow(Done done) { Answer(std::move(done), true, {}); }

void HouseReviewService::LaunchReviewFlow(Done done) {
  // With no URL set there is nothing to open, and the flow counts as a success.
  const bool opened = reviewUrl.empty() || openUrl(reviewUrl);
  const std::string message = opened ? std::string() : "the review page could not be opened";
  if (!presenter) return Answer(std::move(done), opened, message);
  std::weak_ptr<bool> weak = alive;
  // The outcome of opening the page is kept until the card closes, and only then reported.
  presenter->ShowThankYouCard([this, weak, done = std::move(done), opened, message] {
    if (weak.lock()) Answer(done, opened, message);
  });
}

}  // namespace Mahjong
