#pragma once
// The in-app review service: ask for a review flow, then launch it. Answers come on the main
// thread in a later frame; the game never learns whether the player rated.

#include <functional>
#include <string>

namespace Mahjong {

class ReviewService {
 public:
  // ok false: the service reported an error (message says which).
  using Done = std::function<void(bool ok, const std::string& message)>;
  virtual ~ReviewService() = default;
  virtual void RequestReviewFlow(Done done) = 0;
  // Runs the flow asked for last; `done` when it has ended.
  virtual void LaunchReviewFlow(Done done) = 0;
};

}  // namespace Mahjong
