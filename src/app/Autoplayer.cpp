#include "app/Autoplayer.h"

#include "app/BaseUIMain.h"
#include "board/BotController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

namespace Mahjong {

namespace {
// Frames between two taps: a touch shows Began in one frame and Ended in the next, and only the
// first touch is read, so the next one must begin after the last has gone.
constexpr int TapGap = 3;
}  // namespace

Autoplayer::Autoplayer(GameManager& gameManager, BaseUIMain& uiMain, Platform::Camera& camera)
    : gameManager(gameManager), uiMain(uiMain), camera(camera), bot(std::make_unique<BotController>()) {}

Autoplayer::~Autoplayer() = default;

Platform::Vec2 Autoplayer::ScreenPoint(const Platform::Camera& cam, const Tile& tile) {
  const Mahjong::Vec3 p = tile.view ? tile.view->GetPicturePosition() : tile.Pos();
  const Platform::Vec3 s = cam.WorldToScreenPoint({p.x, p.y, p.z});
  return {s.x, s.y};
}

void Autoplayer::Tap(const Tile& tile) {
  engine().input().InjectTap(ScreenPoint(camera, tile));
  ++taps;
  wait = TapGap;
}

void Autoplayer::Update() {
  if (wait > 0) {
    --wait;
    return;
  }
  if (!enabled || !gameManager.IsReady() || !gameManager.IsPlaying() || !gameManager.IsInteractive() ||
      uiMain.HasPopupShowed()) {
    first = second = nullptr;
    return;
  }
  GameController& controller = gameManager.Controller();
  if (first) {
    // The first tap selected its tile: the second one takes the pair.
    if (controller.CurrentTile() == first && second && second->CanChoose()) {
      Tap(*second);
      ++pairs;
      if (onPair) onPair(pairs);
    }
    first = second = nullptr;
    return;
  }
  TileController& tiles = gameManager.Tiles();
  Tile* a = nullptr;
  Tile* b = nullptr;
  if (bot->FindSmart(tiles, a, b)) {
    // A tile left selected by a tap of our own would turn the first tap into a deselection.
    if (controller.CurrentTile() == a) std::swap(a, b);
    first = a;
    second = b;
    Tap(*a);
    return;
  }
  // No pair: a Lightning tile goes off when tapped, free or not.
  auto& live = tiles.GetTiles();
  for (int i = live.Count() - 1; i >= 0; --i) {
    Tile* t = live[i];
    if (t->powerupType != PowerupType::Lightning || t->isMarkedForDestroy) continue;
    // Only where it shows: a tap on a tile lying over it would hit that tile.
    const Mahjong::Vec3 p = t->view ? t->view->GetPicturePosition() : t->Pos();
    if (tiles.FindTileAt(p.x, p.y, tiles.maxLayer) == t) {
      Tap(*t);
      return;
    }
  }
}

}  // namespace Mahjong
