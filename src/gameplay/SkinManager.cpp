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
}

void SkinManager::SetPos(float leftX, float rightX, float topY, float bottomY) {
  Platform::GameObject& bg = background->gameObject();
  bg.SetActive(true);
  bg.transform().SetPosition({(leftX + rightX) / 2, (topY + bottomY) / 2, 5});
  const float s = std::max(1.2f, (rightX - leftX) * 0.0625f);
  bg.transform().SetLocalScale({s, s, 1});
}

void SkinManager::SetSkin(int id) {
  const std::string path = fmt::format("Skins/Bg{}", id);
  Platform::Sprite sprite = engine().assets().LoadSprite(path, BackgroundPixelsPerUnit);
  if (!sprite.Valid()) {
    ErrorLog("SkinManager: no background at " + path);
    return;
  }
  background->SetSprite(std::move(sprite));
}

}  // namespace Mahjong
