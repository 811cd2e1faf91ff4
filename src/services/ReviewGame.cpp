/*
 * Chains delayed steps and service answers, with isReview held from the first call until the flow
 * fails or its closing wait ends.
 */
#include "services/ReviewGame.h"

#include "base/Log.h"
#include "gameplay/Async.h"

namespace Mahjong {

ReviewGame::ReviewGame(ReviewService& service_) : service(service_) {}
ReviewGame::~ReviewGame() = default;

void ReviewGame::Later(float seconds, std::function<void()> action) {
  // `alive` ends with the object, so an action that comes due afterwards is dropped instead of
  // using a dead `this`.
  std::weak_ptr<bool> weak = alive;
  auto run = [weak, action = std::move(action)] {
    if (weak.lock()) action();
  };
  // If Async::Call returns false, the action runs at once without the wait.
  if (!Async::Call(run, seconds)) run();
}

void ReviewGame::Fail(const std::string& step, const std::string& message) {
  ErrorLog("ReviewGame " + step + " failed: " + message);
  isReview = false;
}

void ReviewGame::CallReviewGame() {
  if (isReview) return;
  isReview = true;
  DebugLog("ReviewGame RequestReview");
  std::weak_ptr<bool> weak = alive;
  Later(0.1f, [this, weak] {
    service.RequestReviewFlow([this, weak](bool ok, const std::string& message) {
      if (!weak.lock()) return;
      if (!ok) return Fail("RequestReviewFlow", message);
      service.LaunchReviewFlow([this, weak](bool launched, const std::string& launchMessage) {
        if (!weak.lock()) return;
        if (!launched) return Fail("LaunchReviewFlow", launchMessage);
        // Needs no check of its own, since Later makes it.
        Later(4.f, [this] { isReview = false; });
      });
    });
  });
}

}  // namespace Mahjong
