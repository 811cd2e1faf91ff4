/*
 * Shows a background picture with a glow as its child, both behind the board. SetPos centres them
 * and records the scale the board needs; LateUpdate then enlarges the background wherever the
 * camera would see past it. SetSkin swaps the pictures without touching placement. Awake has to
 * come first, because the other steps use the renderers it creates.
 */
#include "gameplay/SkinManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/Log.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace Mahjong {

void SkinManager::Awake() {
  Platform::GameObject& bg = gameObject().CreateChild("Background");
  background = &bg.AddComponent<Platform::SpriteRenderer>();
  background->SetSortingOrder(-100);
  // Hidden until SetPos has placed it; LateUpdate skips it until then.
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
  // One sixteenth of the width, with a floor: a board 24 wide gives 1.5, while anything under 19.2
  // stays at 1.2.
  boardScale = std::max(1.2f, (rightX - leftX) * 0.0625f);
  bg.transform().SetLocalScale({boardScale, boardScale, 1});
}

void SkinManager::LateUpdate() {
  const Platform::Camera* cam = scene().MainCamera();
  const Platform::Sprite& sprite = background->GetSprite();
  // Besides waiting for a camera and a picture, this keeps a zero-sized sprite from becoming a
  // divisor below.
  if (!cam || !sprite.Valid() || sprite.WorldSize().x <= 0 || sprite.WorldSize().y <= 0 ||
      !background->gameObject().ActiveSelf())
    return;
  Platform::Transform& bg = background->transform();
  const Platform::Vec3 at = bg.Position(), eye = cam->transform().Position();
  const float halfW = sprite.WorldSize().x / 2, halfH = sprite.WorldSize().y / 2;
  const float viewH = cam->OrthographicSize(), viewW = viewH * cam->Aspect();
  // On each axis, the distance from the picture's centre to the farther view edge over half the
  // picture. A view half-width of 16, a camera 2 off centre and a half-picture of 10 need 18 / 10
  // = 1.8.
  const float cover = std::max((std::fabs(at.x - eye.x) + viewW) / halfW, (std::fabs(at.y - eye.y) + viewH) / halfH);
  const float s = std::max(boardScale, cover);
  if (bg.LocalScale().x != s) bg.SetLocalScale({s, s, 1});
  // The glow keeps to the board's size.
  const float g = boardScale / s;
  if (glow->transform().LocalScale().x != g) glow->transform().SetLocalScale({g, g, 1});
}

namespace {
std::string BackgroundPath(int id) { return fmt::format("Skins/Bg{}", id); }
std::string GlowPath(int id) { return fmt::format("Skins/Glow{}", id); }
}  // namespace

std::vector<std::string> SkinManager::Prefetch(int id) {
  // Built by the same helpers SetSkin uses, so the prefetched paths are the ones it loads.
  std::vector<std::string> paths = {BackgroundPath(id), GlowPath(id)};
  for (const std::string& path : paths) Platform::Engine::Current().assets().Prefetch(path);
  return paths;
}

void SkinManager::SetSkin(int id) {
  // Each picture is swapped on its own, so a skin lacking only its glow still changes the
  // background.
  auto swap = [this](Platform::SpriteRenderer& renderer, const std::string& path) {
    Platform::Sprite sprite = engine().assets().LoadSprite(path, BackgroundPixelsPerUnit);
    if (!sprite.Valid()) {
      ErrorLog("SkinManager: no picture at " + path);
      return;
    }
    renderer.SetSprite(std::move(sprite));
  };
  swap(*background, BackgroundPath(id));
  swap(*glow, GlowPath(id));
}

}  // namespace Mahjong
