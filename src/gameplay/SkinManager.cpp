#include "gameplay/SkinManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Log.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"

namespace Mahjong {

void SkinManager::Awake() {
  Platform::GameObject& bg = gameObject().CreateChild("Background");
  background = &bg.AddComponent<Platform::SpriteRenderer>();
  background->SetSortingOrder(-100);
  bg.SetActive(false);
  // A child of the background: it follows its place and scale.
  Platform::GameObject& light = bg.CreateChild("Glow");
  glow = &light.AddComponent<Platform::SpriteRenderer>();
  glow->SetSortingOrder(-99);
}

void SkinManager::SetPos(float leftX, float rightX, float topY, float bottomY) {
  Platform::GameObject& bg = background->gameObject();
  bg.SetActive(true);
  bg.transform().SetPosition({(leftX + rightX) / 2, (topY + bottomY) / 2, 5});
  const float s = std::max(1.2f, (rightX - leftX) * 0.0625f);
  bg.transform().SetLocalScale({s, s, 1});
}

void SkinManager::SetSkin(int id) {
  auto swap = [this](Platform::SpriteRenderer& renderer, const std::string& path) {
    Platform::Sprite sprite = engine().assets().LoadSprite(path, BackgroundPixelsPerUnit);
    if (!sprite.Valid()) {
      ErrorLog("SkinManager: no picture at " + path);
      return;
    }
    renderer.SetSprite(std::move(sprite));
  };
  swap(*background, fmt::format("Skins/Bg{}", id));
  swap(*glow, fmt::format("Skins/Glow{}", id));
}

}  // namespace Mahjong
