#pragma once
// The picture under the board and the skin's glow over it (under the tiles): placed and scaled
// to the board at level start, and swapped with the selected skin.

#include <string>
#include <vector>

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
  // The background and glow of skin id ("Skins/Bg{id}", "Skins/Glow{id}"); a missing picture
  // leaves the old one.
  void SetSkin(int id);
  // Starts decoding skin id's two pictures on loader threads: their paths.
  static std::vector<std::string> Prefetch(int id);
  Platform::SpriteRenderer* Background() const { return background; }
  Platform::SpriteRenderer* Glow() const { return glow; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  Platform::SpriteRenderer* background = nullptr;
  float boardScale = 1.2f;
  Platform::SpriteRenderer* glow = nullptr;
};

}  // namespace Mahjong
