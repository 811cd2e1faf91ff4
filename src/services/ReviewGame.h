#pragma once
// Runs the in-app review flow: asks the service for a flow and launches it; two flows never
// overlap, and a finished one blocks the next for 4 s. After an error of the service the flow
// is over at once, so a later try can run. Main thread only; the waits run on the timed-call
// scheduler (Async).

#include <memory>

#include "services/ReviewService.h"

namespace Mahjong {

class ReviewGame {
 public:
  explicit ReviewGame(ReviewService& service);
  ~ReviewGame();
  ReviewGame(const ReviewGame&) = delete;
  ReviewGame& operator=(const ReviewGame&) = delete;

  // Starts the review routine unless one is under way.
  void CallReviewGame();
  bool IsReview() const { return isReview; }

 private:
  void Later(float seconds, std::function<void()> action);
  void Fail(const std::string& step, const std::string& message);

  ReviewService& service;
  bool isReview = false;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Mahjong
