#pragma once
// The picture under the board: placed and scaled to the board at level start, and swapped with
// the selected skin.

#include "platform/Component.h"

namespace Platform {
class SpriteRenderer;
}

namespace Mahjong {

class SkinManager : public Platform::Component {
 public:
  static constexpr float BackgroundPixelsPerUnit = 30;

  // Shows the background at the board's centre, scaled by its width (at least 1.2), and larger
  // where the camera sees more (a wide window), so no bare table shows at the sides.
  void SetPos(float leftX, float rightX, float topY, float bottomY);
  // The background of skin id ("Skins/Bg{id}"); a missing picture leaves the old one.
  void SetSkin(int id);
  Platform::SpriteRenderer* Background() const { return background; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  Platform::SpriteRenderer* background = nullptr;
  float boardScale = 1.2f;
};

}  // namespace Mahjong
