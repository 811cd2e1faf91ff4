#pragma once
// A header and footer pair that slides in from outside the screen.

#include "platform/Component.h"
#include "platform/Tween.h"

namespace Platform {
class RectTransform;
}

namespace Mahjong {

class GameInfoPanelUI : public Platform::Component {
 public:
  GameInfoPanelUI(Platform::RectTransform& header, Platform::RectTransform& footer, float headerShowPos,
                  float headerHidePos, float footerShowPos, float footerHidePos)
      : infoHeaderPanel(header),
        infoFooterPanel(footer),
        headerShowPos(headerShowPos),
        headerHidePos(headerHidePos),
        footerShowPos(footerShowPos),
        footerHidePos(footerHidePos) {}

  // Both panels from their hidden places to their shown ones in 0.1 s (a running slide ends first).
  void Show();
  // Both at their hidden places at once.
  void Hide();

 private:
  Platform::RectTransform& infoHeaderPanel;
  Platform::RectTransform& infoFooterPanel;
  float headerShowPos, headerHidePos, footerShowPos, footerHidePos;
  Platform::Tween headerMove, footerMove;
};

}  // namespace Mahjong
