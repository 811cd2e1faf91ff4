#include "app/FlipElementUI.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Tweens.h"

namespace Mahjong {

void FlipElementUI::Flip(bool isUp) {
  up = target = isUp;
  upButton.gameObject().SetActive(isUp);
  downButton.gameObject().SetActive(!isUp);
}

void FlipElementUI::SetInteractable(bool on) {
  upButton.SetInteractable(on);
  downButton.SetInteractable(on);
}

void FlipElementUI::Toggle(bool isUp) {
  if (isUp == target) return;
  target = isUp;
  turn.Kill(false);
  SetInteractable(false);
  // The UI is flat: a turn about the vertical axis shows as the width shrinking to nothing and back.
  Platform::Transform& t = transform();
  auto seq = Platform::Tweens::NewSequence();
  seq.Append(Platform::Tweens::Scale(t, {0, 1, 1}, animTime));
  Platform::Weak<FlipElementUI> self(this);
  seq.AppendCallback([self, isUp] {
    if (auto* s = self.Get()) s->Flip(isUp);
  });
  seq.Append(Platform::Tweens::Scale(t, {1, 1, 1}, animTime));
  seq.AppendCallback([self] {
    if (auto* s = self.Get()) s->SetInteractable(true);
  });
  turn = seq;
}

}  // namespace Mahjong
