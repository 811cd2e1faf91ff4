/*
 * Slides a header and a footer between their hidden and shown heights. Both methods kill the
 * running tweens first, so an old slide cannot pull against the new positions.
 */
#include "app/GameInfoPanelUI.h"

#include "platform/RectTransform.h"
#include "platform/Tweens.h"

namespace Mahjong {

void GameInfoPanelUI::Show() {
  headerMove.Kill(true);
  footerMove.Kill(true);
  // Each slide starts from the hidden height wherever the panel stands now; x is kept.
  infoHeaderPanel.SetAnchoredPosition({infoHeaderPanel.AnchoredPosition().x, headerHidePos});
  infoFooterPanel.SetAnchoredPosition({infoFooterPanel.AnchoredPosition().x, footerHidePos});
  headerMove = Platform::Tweens::AnchorPosY(infoHeaderPanel, headerShowPos, 0.1f);
  footerMove = Platform::Tweens::AnchorPosY(infoFooterPanel, footerShowPos, 0.1f);
}

void GameInfoPanelUI::Hide() {
  headerMove.Kill(false);
  footerMove.Kill(false);
  infoHeaderPanel.SetAnchoredPosition({infoHeaderPanel.AnchoredPosition().x, headerHidePos});
  infoFooterPanel.SetAnchoredPosition({infoFooterPanel.AnchoredPosition().x, footerHidePos});
}

}  // namespace Mahjong
