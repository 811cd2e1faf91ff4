/*
 * Builds a headless scene of the game and lets the editor aim its camera and step it. The
 * constructor starts the engine, loads settings and tile art, then creates the camera, the board
 * and, last, the controller, which needs the effect pool and the tutorials to exist. The raw
 * pointers it keeps refer to objects of the engine's scene, so they are of use only while the
 * engine lives. Callers frame, move or zoom the camera, and Step then draws with it.
 */
#include "EditorScene.h"

#include <SDL.h>

#include <algorithm>

#include "app/EffectTemplates.h"
#include "base/Log.h"
#include "board/PoolController.h"
#include "board/Utils.h"
#include "creator/LevelCreator.h"
#include "data/GameConfig.h"
#include "gameplay/CrvPrefabPool.h"
#include "gameplay/GameController.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TileSprites.h"
#include "gameplay/TutorialManager.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

namespace Mahjong {
namespace {

// The 16 x 18-cell board as a thin outline, so the designer sees where tiles may go.
void AddBoardGuide(Platform::Engine& engine) {
  // In world units, around the same centre as the camera's starting position: the outline runs
  // from -0.7 to 21.7 across and from -0.95 to 33.25 up.
  constexpr float width = 22.4f, height = 34.2f, cx = 10.5f, cy = 16.15f, line = 0.08f;
  Platform::SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
  // The guide is only an aid, so without a surface the scene simply goes without it.
  if (!white) return;
  SDL_FillRect(white.get(), nullptr, 0xffffffff);
  // A single white pixel serves all four edges; the scale given in edge() is then the bar's size,
  // 22.4 by 0.08 for the top and bottom.
  const Platform::Sprite pixel = Platform::Sprite::Whole(engine.graphics().CreateTexture(*white), 1);
  Platform::GameObject& guide = engine.scene().CreateObject("BoardGuide");
  auto edge = [&](float x, float y, float w, float h) {
    Platform::GameObject& e = guide.CreateChild("Edge");
    e.transform().SetPosition({x, y, 50});
    e.transform().SetLocalScale({w, h, 1});
    e.AddComponent<Platform::SpriteRenderer>(pixel, -100).SetColor({1, 1, 1, 0.25f});
  };
  edge(cx, cy - height / 2, width, line);
  edge(cx, cy + height / 2, width, line);
  edge(cx - width / 2, cy, line, height);
  edge(cx + width / 2, cy, line, height);
}

}  // namespace

EditorScene::EditorScene() {
  Platform::EngineConfig config;
  config.backend = Platform::Backend::Headless;
  config.width = BoardWidth;
  config.height = BoardHeight;
  config.audio = false;
  config.title = "Lumora level creator";
  engine_ = std::make_unique<Platform::Engine>(config);
  try {
    // Missing settings are logged and not fatal, so the editor still opens.
    GameConfigValues::EnsureLoaded();
  } catch (const std::exception& e) {
    ErrorLog(std::string("Level creator: settings not loaded, defaults used: ") + e.what());
  }
  if (!TileSprites::RefreshData(0)) ErrorLog("Level creator: tile set 0 not found; tiles are drawn without art");
  Platform::Scene& scene = engine_->scene();
  Platform::GameObject& camObject = scene.CreateObject("Main Camera");
  camObject.transform().SetPosition({10.5f, 16.15f, -20});
  camera_ = &camObject.AddComponent<Platform::Camera>(18.0f);
  camera_->SetBackgroundColor(Platform::Color::Hex(0x14303cff));
  scene.SetMainCamera(camera_);
  AddBoardGuide(*engine_);

  Platform::GameObject& board = scene.CreateObject("Board");
  boardRoot_ = &board.transform();
  Platform::GameObject& fx = scene.CreateObject("FxPool");
  fxPool_ = &fx.AddComponent<CrvPrefabPool>(EffectTemplates::GamePools());
  // The controller asks the tutorials about every tap; here none is ever shown.
  Platform::GameObject& tutorialCanvas = scene.CreateObject("TutorialCanvas");
  tutorialCanvas.AddComponent<Platform::Canvas>();
  tutorials_ = &TutorialManager::Build(tutorialCanvas, user_);
  Platform::GameObject& manager = scene.CreateObject("GameController");
  controller_ = &manager.AddComponent<GameController>(*fxPool_, *tutorials_, nullptr);
  controller_->Init();
}

EditorScene::~EditorScene() = default;

TileViewFactory EditorScene::ViewFactory() const {
  // The factory captures the board's transform and not this object; it must not be called once the
  // engine and its scene are gone.
  Platform::Transform* root = boardRoot_;
  return [root]() -> ITileView* { return &TileAssetHolder::CreateTile(*root); };
}

// The order matters: the old extent is reset before the camera is fitted to the new limits, and
// the pixels per unit are read after the fit, because they decide which atlas level suits the
// tiles.
bool EditorScene::Frame(const LevelCreator& creator) {
  float left, right, top, bottom;
  if (!creator.Limits(left, right, top, bottom)) return false;
  controller_->Framing().ResetExtent();
  controller_->MoveCamera(false, left, right, top, bottom);
  return TileSprites::ChooseLevel(controller_->PixelsPerUnit());
}

void EditorScene::MoveCamera(float dx, float dy) {
  auto& t = camera_->transform();
  const auto p = t.Position();
  t.SetPosition({p.x + dx, p.y + dy, p.z});
}

void EditorScene::Zoom(float steps) {
  // Positive steps zoom in, and the size stops at 1 so that it cannot reach zero or turn negative.
  // Two steps take 18 to 16.6; one step from 1.2 would give 0.5 and is held at 1. There is no
  // upper limit.
  camera_->SetOrthographicSize(std::max(1.0f, camera_->OrthographicSize() - steps * ZoomStep));
}

Vec3 EditorScene::ToWorld(Platform::Vec2 boardPixel) const {
  const Platform::Vec3 w = camera_->ScreenToWorldPoint({boardPixel.x, boardPixel.y, 0});
  // The camera's depth is dropped: the result lies on the plane z = 0.
  return {w.x, w.y, 0};
}

void EditorScene::Step(float dt) { engine_->Step(dt); }

void EditorScene::SetBackground(Platform::Color color) { camera_->SetBackgroundColor(color); }

}  // namespace Mahjong
