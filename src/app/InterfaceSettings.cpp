#include "app/InterfaceSettings.h"

#include <algorithm>

#include "data/UserData.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace Mahjong {

void InterfaceSettings::LateUpdate() {
  TileAssetHolder::ReduceMotion = userData.reduceMotion;
  engine().tweens().reducedMotion = userData.reduceMotion;
  std::erase_if(known, [](const Known& k) { return !k.canvas.Get(); });
  const float s =
      static_cast<float>(std::clamp(userData.uiScale, General::UserData::UiScaleMin, General::UserData::UiScaleMax)) /
      100.0f;
  for (Platform::Canvas* c : scene().Canvases()) {
    auto it = std::find_if(known.begin(), known.end(), [c](const Known& k) { return k.canvas.Get() == c; });
    if (it == known.end()) it = known.insert(known.end(), {c, c->ReferenceResolution(), c->ReferenceResolution()});
    // Changed by someone else since (a layout for the window's shape): that is the new base.
    if (c->ReferenceResolution() != it->applied) it->reference = c->ReferenceResolution();
    it->applied = {it->reference.x / s, it->reference.y / s};
    c->SetReferenceResolution(it->applied);
  }
}

}  // namespace Mahjong
