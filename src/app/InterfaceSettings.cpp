/*
 * Pulls the profile's motion and scale settings anew each frame, so changing them needs no
 * notification.
 */
#include "app/InterfaceSettings.h"

#include <algorithm>

#include "app/Theme.h"
#include "data/UserData.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace Mahjong {

void InterfaceSettings::LateUpdate() {
  TileAssetHolder::ReduceMotion = userData.reduceMotion;
  engine().tweens().reducedMotion = userData.reduceMotion;
  // The profile stores a percentage, so 100 becomes 1.0; an out-of-range value is clamped before
  // the division.
  const float s =
      static_cast<float>(std::clamp(userData.uiScale, General::UserData::UiScaleMin, General::UserData::UiScaleMax)) /
      100.0f;
  for (Platform::Canvas* c : scene().Canvases()) c->SetUiScale(s, Theme::UiRoom);
}

}  // namespace Mahjong
