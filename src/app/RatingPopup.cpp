/*
 * Adds rating bookkeeping to MessagePopup: showing, declining and confirming are each passed on to
 * RatingPrompt, with the user data as shared state.
 */
#include "app/RatingPopup.h"

#include "data/UserData.h"
#include "platform/Button.h"
#include "services/RatingPrompt.h"
#include "services/ReviewGame.h"

namespace Mahjong {

RatingPopup& RatingPopup::Build(Platform::GameObject& canvas, General::UserData& userData, ReviewGame* review) {
  auto& p = Make<RatingPopup>(canvas, "RatingPopup", {"rate_title", "rate_text", "rate_later", "rate_now"});
  p.userData = &userData;
  p.reviewGame = review;
  p.confirmBtn->gameObject().SetName("rateNowBtn");
  return p;
}

void RatingPopup::ToExit() {
  // The close button's exit sends "no_rate"; the back key goes through Hide alone.
  if (!hasAction && userData) RatingPrompt::OnClosed(*userData);
  MessagePopup::ToExit();
}

void RatingPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  MessagePopup::Show(param);
  // A param of another type leaves the trigger name as it was.
  if (auto p = std::dynamic_pointer_cast<const RatingPopupParam>(param)) triggerName = p->trigger;
  if (userData) RatingPrompt::OnShown(*userData);
}

void RatingPopup::OnConfirm() {
  // Hidden before the review flow starts, and also when there is no user data to record the answer
  // in.
  Hide();
  if (!userData) return;
  if (reviewGame) {
    RatingPrompt::OnRateNow(*userData, triggerName, *reviewGame);
  } else {
    // With no review flow to start, the answer itself counts as rated.
    userData->isRated = true;
  }
}

}  // namespace Mahjong
