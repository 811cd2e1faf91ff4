#include "app/LevelFlow.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "app/BaseUIMain.h"
#include "app/CheatingPopup.h"
#include "app/EffectTemplates.h"
#include "app/FitToCanvas.h"
#include "app/GamePlayScreen.h"
#include "app/HelpPanelUI.h"
#include "app/LevelErrorPopup.h"
#include "app/MainThreadHost.h"
#include "app/PlayInfoPanelUI.h"
#include "app/Theme.h"
#include "app/UiKit.h"
#include "app/WinningPopup.h"
#include "base/Log.h"
#include "board/PoolController.h"
#include "board/TileController.h"
#include "data/GameConfig.h"
#include "data/Resources.h"
#include "data/UserData.h"
#include "gameplay/AudioManager.h"
#include "gameplay/CrvPrefabPool.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/SkinManager.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TileSprites.h"
#include "gameplay/TutorialManager.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;

namespace {

// The effects' copies are made one pool a frame after the set-up: no frame makes them all, and
// the level's first match comes long after.
Platform::Routine PreparePools(CrvPrefabPool& pools, int count) {
  for (int i = 0; i < count; ++i) {
    co_await Platform::NextFrame{};
    pools.InitialisePool(PoolIdentifier{i});
  }
}

using Theme::FooterHeight;
using Theme::HeaderHeight;

GameObject& MakeCanvas(Scene& scene, const char* name, int order) {
  GameObject& o = scene.CreateObject(name);
  o.AddComponent<Canvas>(Vec2{1080, 1920}, 0.5f, order).SetScaleMode(Canvas::Scale::Expand);
  return o;
}

// Lays the screen out again when its canvas changes size without a resize (the interface size).
class CanvasSizeWatch : public Component {
 public:
  explicit CanvasSizeWatch(std::function<void(Vec2, float)> onChange) : onChange(std::move(onChange)) {}

 protected:
  void LateUpdate() override {
    const Canvas& canvas = *gameObject().GetComponent<Canvas>();
    onChange(canvas.Size(), canvas.ExtraScale());
  }

 private:
  std::function<void(Vec2, float)> onChange;
};

// The header's widgets in one row across the phone's width, or in two rows (clock, tiles left
// and pause above the star bar and the goal) that take less width and so can be shown larger.
struct HeaderSpot {
  const char* name;
  Vec2 oneRow, twoRows;
};
constexpr HeaderSpot HeaderSpots[] = {
    {"Clock", {40, 20}, {40, 115}},
    {"TilesLeft", {44, -80}, {300, 115}},
    {"StarBar", {330, -50}, {40, -40}},
    {"Goal", {330, -122}, {40, -112}},
    // Anchored at their top right corners; in two rows they end the clock's row.
    {"pause", {-70, -70}, {-30, -10}},
    {"cheat", {-200, -70}, {-155, -10}},
};
constexpr Vec2 TwoRowHeader{720, 360};
constexpr float HeaderGap = 12;  // between the star bar's last star and the buttons after it
// A larger interface size grows the bars only this much or more: less is not worth the change.
constexpr float LeastGrowth = 1.1f;

GameObject& MakeBlock(GameObject& canvas, const char* name) {
  GameObject& block = UiKit::Fill(canvas, name);
  UiKit::Panel(block, Color::Clear());  // invisible, but takes every touch
  block.SetActive(false);
  return block;
}

}  // namespace

LevelFlow::LevelFlow(Engine& engine, General::UserData& userData) : engine(engine), userData(userData) {
  try {
    GameConfigValues::EnsureLoaded();
  } catch (const std::exception& e) {
    ErrorLog(std::string("LevelFlow: settings not loaded, defaults used: ") + e.what());
  }
  if (!TileSprites::RefreshData(userData.currentSkin)) TileSprites::RefreshData(0);
  Scene& scene = engine.scene();

  GameObject& camObject = scene.CreateObject("Main Camera");
  camObject.transform().SetPosition({0, 0, -20});
  camera = &camObject.AddComponent<Platform::Camera>(14.0f);
  camera->SetBackgroundColor(Theme::Table);
  scene.SetMainCamera(camera);

  GameObject& skin = scene.CreateObject("Skin");
  skinManager = &skin.AddComponent<SkinManager>();
  skinManager->SetSkin(TileSprites::CurrentSet() >= 0 ? TileSprites::CurrentSet() : 0);

  GameObject& board = scene.CreateObject("Board");
  Transform* boardRoot = &board.transform();

  GameObject& audio = scene.CreateObject("Audio");
  audioManager = &audio.AddComponent<AudioManager>(userData);
  assetHolder = &audio.AddComponent<AssetHolder>();
  assetHolder->LoadSounds();
  audioManager->UpdateBgMusic(userData.bgmName);

  GameObject& fx = scene.CreateObject("FxPool");
  std::vector<PoolProperties> effects = EffectTemplates::GamePools();
  const int effectPools = static_cast<int>(effects.size());
  fxPool = &fx.AddComponent<CrvPrefabPool>(std::move(effects), InitialisationPoint::OnDemand);
  fxPool->StartRoutine(PreparePools(*fxPool, effectPools));
  GameObject& worldTexts = scene.CreateObject("WorldTexts");

  // The gameplay screen: header (clock, stars, tiles left, pause) and footer (helps).
  gameCanvas = &MakeCanvas(scene, "GameCanvas", 0);
  GameObject& screenObject = UiKit::Fill(*gameCanvas, "GamePlayScreen");
  sideColumn = &UiKit::Rect(screenObject, "Side", {0, 0.5f}, {0, 0}, {Theme::SideColumnWidth, 0});
  UiKit::RectOf(*sideColumn).SetAnchors({0, 0}, {0, 1});
  UiKit::RectOf(*sideColumn).SetPivot({0, 0.5f});
  UiKit::Panel(*sideColumn, Theme::HeaderBar);
  GameObject& header = screenObject.CreateChild("Header");
  header.AddComponent<RectTransform>(Vec2{0.5f, 1}, Vec2{0, 0}, Vec2{1080, HeaderHeight}, Vec2{0.5f, 1});
  UiKit::Panel(header, Theme::HeaderBar);
  this->header = &header;
  auto& playInfoPanel = PlayInfoPanelUI::Build(header);
  infoPanel = &playInfoPanel;
  Button& pauseBtn = UiKit::TextButton(header, "pause", {1, 1}, {-70, -70}, {110, 110}, "II", 56, Theme::ButtonPlain);
  GameObject& footer = screenObject.CreateChild("Footer");
  footer.AddComponent<RectTransform>(Vec2{0.5f, 0}, Vec2{0, 0}, Vec2{1080, FooterHeight}, Vec2{0.5f, 0});
  footerBar = &footer;
  auto& helpPanel = HelpPanelUI::Build(footer);
  helpBar = &helpPanel;

  // Above the popups: the daily challenge's end note shows over the result.
  tutorialManager = &TutorialManager::Build(MakeCanvas(scene, "TutorialCanvas", 20), userData,
                                            [](const char* key) { return Localization::LocalizeUtils::GetText(key); });
  tutorialManager->SetElements({&UiKit::RectOf(playInfoPanel.starProgressBar->transform().Parent()->gameObject()),
                                &UiKit::RectOf(helpPanel.helpLightBtn->gameObject()),
                                &UiKit::RectOf(helpPanel.helpHintBtn->gameObject()),
                                &UiKit::RectOf(helpPanel.helpUndoBtn->gameObject()),
                                &UiKit::RectOf(helpPanel.helpShuffleBtn->gameObject()), nullptr});
  tutorialManager->Init(GameConfigValues::Tutorials);

  GameObject& blockCanvas = MakeCanvas(scene, "BlockCanvas", 5);
  GameObject& controllerBlock = MakeBlock(blockCanvas, "ControllerBlock");
  GameObject& managerBlock = MakeBlock(blockCanvas, "ManagerBlock");

  GameObject& managerObject = scene.CreateObject("GameManager");
  gameController = &managerObject.AddComponent<GameController>(*fxPool, *tutorialManager, &controllerBlock);
  gameController->Framing().uiOffset = Theme::UiOffset;
  gameManager = &managerObject.AddComponent<GameManager>(*gameController, *tutorialManager, *skinManager, userData,
                                                         &managerBlock, &worldTexts.transform());
  gameManager->Init([boardRoot]() -> ITileView* { return &TileAssetHolder::CreateTile(*boardRoot); });
  FitToScreen(false);
  resizeListener = engine.onResized.Join([this](int, int) { FitToScreen(true); });
  gameCanvas->AddComponent<CanvasSizeWatch>([this](Vec2 size, float extra) {
    if (size != fittedCanvas || extra != fittedExtra) FitToScreen(true);
  });

  screen = &screenObject.AddComponent<GamePlayScreen>(*gameManager, playInfoPanel, helpPanel, pauseBtn);
  screenObject.SetActive(false);

  screenCanvas = &MakeCanvas(scene, "ScreenCanvas", 8);
  popupCanvas = &MakeCanvas(scene, "PopupCanvas", 10);
  winningPopup = &WinningPopup::Build(*popupCanvas, &UiKit::RectOf(*sideColumn));
  TutorialManager::Elements notes = tutorialManager->GetElements();
  notes.resultCard = &winningPopup->Card();
  tutorialManager->SetElements(notes);
  errorPopup = &LevelErrorPopup::Build(*popupCanvas);
  GameObject& pause = UiKit::Fill(*popupCanvas, "PauseOverlay");
  UiKit::Panel(pause, Theme::Dim);
  Button& resume = pause.AddComponent<Button>();
  GameObject& pausedTexts = UiKit::Rect(pause, "Texts", {0.5f, 0.5f}, {0, 0}, {900, 300});
  pausedTexts.AddComponent<FitToCanvas>(Vec2{900, 300}, Vec2{60, 60});
  GameObject& pausedTitle = UiKit::Rect(pausedTexts, "Title", {0.5f, 0.5f}, {0, 70}, {900, 140});
  pauseTitle = &UiKit::Label(pausedTitle, "Text", "", 110);
  GameObject& pausedHint = UiKit::Rect(pausedTexts, "Hint", {0.5f, 0.5f}, {0, -60}, {900, 90});
  pauseHint = &UiKit::Label(pausedHint, "Text", "", 58, Theme::TextSoft);
  resume.onClick.Join([this] { Resume(); });
  pause.SetActive(false);
  pauseOverlay = &pause;

  scene.CreateObject("MainThread").AddComponent<MainThreadHost>();

  GameObject& ui = scene.CreateObject("UIMain");
  uiMain = &ui.AddComponent<BaseUIMain>();
  uiMain->Init({screen}, {winningPopup, errorPopup});
}

LevelFlow::~LevelFlow() { engine.onResized.Leave(resizeListener); }

void LevelFlow::FitToScreen(bool reframe) {
  const Canvas& canvas = *gameCanvas->GetComponent<Canvas>();
  const Vec2 size = canvas.Size();
  const float safeBottom = engine.SafeArea().y / canvas.ScaleFactor();
  // A wide screen gives the board its whole height: the bars stand in a column at the left.
  fittedCanvas = size;
  fittedExtra = canvas.ExtraScale();
  const bool wide = size.x >= Theme::SideLayoutAspect * size.y;
  // A larger interface size the canvas has no room for (a narrow window) grows the bars instead:
  // the helps in two rows and the header in two rows take less width, and the board keeps the
  // rest of the height.
  const Vec2 tallBars{TwoRowHeader.x, TwoRowHeader.y + HelpPanelUI::Size(true).y};
  const float grown =
      wide ? 1 : std::min({fittedExtra, size.x / tallBars.x, size.y * Theme::GrownBarsShare / tallBars.y});
  const bool tall = grown >= LeastGrowth;
  sideColumn->SetActive(wide);
  helpBar->SetGrid(wide || tall);
  RectTransform& header = UiKit::RectOf(*this->header);
  RectTransform& footer = UiKit::RectOf(*footerBar);
  for (const HeaderSpot& spot : HeaderSpots)
    for (Transform* child : header.transform().Children())
      if (child->gameObject().Name() == spot.name)
        UiKit::RectOf(child->gameObject()).SetAnchoredPosition(tall ? spot.twoRows : spot.oneRow);
  const Vec2 help = HelpPanelUI::Size(wide || tall);
  const float headerHeight = tall ? TwoRowHeader.y : HeaderHeight, footerHeight = tall ? help.y : FooterHeight;
  // The bars are laid out at fixed sizes: where the canvas is small in canvas units (a small
  // window or a large interface size) they shrink so that the board keeps its share.
  float k = 1;
  if (wide) {
    k = FitToCanvas::Factor({Theme::SideColumnWidth, HeaderHeight + help.y}, {size.x * Theme::SideColumnShare, size.y});
    const float column = Theme::SideColumnWidth * k;
    UiKit::RectOf(*sideColumn).SetSizeDelta({column, 0});
    header.SetAnchors({0, 1}, {0, 1});
    header.SetPivot({0, 1});
    header.SetSizeDelta({Theme::SideColumnWidth, HeaderHeight});
    // The helps in two rows, as large as the column allows, in the middle of the room below
    // the header.
    const float below = size.y - HeaderHeight * k;
    const float grow = std::min({Theme::SideHelpScale, column * 0.9f / help.x, below * 0.85f / help.y});
    footer.SetAnchors({0, 0}, {0, 0});
    footer.SetPivot({0.5f, 0.5f});
    footer.SetSizeDelta(help);
    footer.SetAnchoredPosition({column / 2, below / 2});
    footer.transform().SetLocalScale({grow, grow, 1});
    // Out of sight below the window when the banner takes its place.
    helpBar->hidePosY = -(below / 2 / grow + help.y / 2);
  } else {
    k = tall ? grown
             : FitToCanvas::Factor({Theme::SideColumnWidth, HeaderHeight + FooterHeight},
                                   {size.x, size.y * Theme::BarsShare});
    // Stretched across the canvas after the scale.
    const float across = size.x / k - size.x;
    header.SetAnchors({0, 1}, {1, 1});
    header.SetPivot({0.5f, 1});
    header.SetSizeDelta({across, headerHeight});
    footer.SetAnchors({0, 0}, {1, 0});
    footer.SetPivot({0.5f, 0});
    footer.SetSizeDelta({across, footerHeight});
    footer.SetAnchoredPosition({0, 0});
    footer.transform().SetLocalScale({k, k, 1});
    helpBar->hidePosY = -(footerHeight + 40);
  }
  header.transform().SetLocalScale({k, k, 1});
  // In one row the star bar ends short of the buttons at its right: its last star may stand at its end.
  float right = tall ? std::numeric_limits<float>::max() : (wide ? Theme::SideColumnWidth : size.x / k);
  const float headerWidth = right;
  if (!tall)
    for (Transform* child : header.transform().Children()) {
      GameObject& o = child->gameObject();
      if (!o.ActiveSelf() || !o.GetComponent<Button>()) continue;
      const RectTransform& r = UiKit::RectOf(o);
      right = std::min(right, headerWidth + r.AnchoredPosition().x - r.SizeDelta().x * r.Pivot().x - HeaderGap);
    }
  infoPanel->FitBar(right);
  CameraFraming::Screen layout{safeBottom, size.y, headerHeight * k, footerHeight * k};
  if (wide) layout.side = Theme::SideColumnWidth * k, layout.canvasWidth = size.x;
  if (reframe)
    gameController->Reframe(layout);
  else
    gameController->SetScreenLayout(layout);
}

void LevelFlow::SetSeed(std::optional<uint64_t> seed) { gameManager->SetDealSeed(seed); }

LevelStart LevelFlow::PlayLevel(int pack, int map, bool isDaily) {
  packId = pack;
  mapId = map;
  pauseOverlay->SetActive(false);
  std::shared_ptr<GamePlayScreenParam> param;
  if (routes)
    param = std::make_shared<GamePlayScreenParam>(pack, map, isDaily, routes->onPause, routes->onResult, nullptr);
  else
    param = std::make_shared<GamePlayScreenParam>(
        pack, map, isDaily, [this](const ResultInfo&) { OnPause(); },
        [this](const ResultInfo& result) { OnResult(result); }, nullptr);
  LevelStart start = screen->Play(std::move(param));
  if (!start) {
    OnStartFailed(pack, map, start.Reason());
    return start;
  }
  lastStarted.emplace(pack, map);
  // The screen's texts are made here rather than by the level's first frame.
  engine.ui().Prepare(engine.graphics());
  return start;
}

void LevelFlow::OnStartFailed(int pack, int map, const std::string& reason) {
  const std::pair<int, int> failed{pack, map};
  // A level that stopped loading is no way back any more; pack 1 map 1 is the last resort.
  if (lastStarted == failed) lastStarted.reset();
  std::optional<std::pair<int, int>> back = lastStarted;
  if (!back && failed != std::pair<int, int>{1, 1}) back.emplace(1, 1);
  std::function<void()> onBack;
  if (routes && routes->onHome)
    onBack = [this] {
      gameManager->Clear();
      routes->onHome();
    };
  else if (back)
    onBack = [this, to = *back] {
      gameManager->Clear();
      PlayLevel(to.first, to.second);
    };
  uiMain->ShowPopup<LevelErrorPopup>(std::make_shared<LevelErrorPopupParam>(
      std::move(onBack), [this] { engine.Quit(); }, pack, map, reason));
}

std::pair<int, int> LevelFlow::NextMap(int pack, int map) {
  auto exists = [](int p, int m) {
    return Resources::FindResource(fmt::format(fmt::runtime(Resources::NormalMapDataPath), p, m)).has_value();
  };
  if (exists(pack, map + 1)) return {pack, map + 1};
  if (exists(pack + 1, 1)) return {pack + 1, 1};
  return {1, 1};
}

void LevelFlow::OnResult(const ResultInfo& result) {
  if (onWon) onWon(result);
  const float left = screen->Info().CurrentScore();
  auto next = [this] {
    const auto [p, m] = NextMap(packId, mapId);
    gameManager->Clear();
    PlayLevel(p, m);
  };
  auto replay = [this] {
    gameManager->Clear();
    PlayLevel(packId, mapId);
  };
  uiMain->ShowPopup<WinningPopup>(std::make_shared<WinningPopupParam>(next, replay, next, result, false, left));
}

void LevelFlow::OnPause() {
  UiKit::SetFitted(*pauseTitle, Localization::LocalizeUtils::GetText("pause_title"), 110, 900);
  UiKit::SetFitted(*pauseHint, Localization::LocalizeUtils::GetText("pause_resume"), 58, 900);
  pauseOverlay->SetActive(true);
  gameManager->Tiles().ToggleTiles(false);  // no peeking at the faces while the clock stands
}

void LevelFlow::Resume() {
  pauseOverlay->SetActive(false);
  gameManager->Tiles().ToggleTiles(true);
  uiMain->Show<GamePlayScreen>(std::make_shared<GamePlayScreenParam>());
}

bool LevelFlow::Paused() const { return pauseOverlay->ActiveSelf(); }

void LevelFlow::EnableCheats(std::function<void()> quit) {
  if (cheats) return;
  CheatingPopup::Hooks hooks{[this] { return camera->OrthographicSize(); }, std::move(quit)};
  cheats = &CheatingPopup::Build(*popupCanvas, userData, std::move(hooks));
  uiMain->Init({}, {cheats});
  Button& button = UiKit::TextButton(*header, "cheat", {1, 1}, {-200, -70}, {110, 110}, "$", 56, Theme::ButtonQuit);
  screen->SetCheatButton(button, [this] { ShowCheat(); });
  FitToScreen(false);  // the new button's place in the header's rows as they are now
}

void LevelFlow::ShowCheat() {
  auto onWin = [this](int star) {
    const ResultInfo played = screen->GetResult(true);
    const ResultInfo result(played.packId, played.mapId, played.isDaily, star, -1, true, played.finishCount - 1);
    if (routes)
      routes->onResult(result);
    else
      OnResult(result);
  };
  uiMain->ShowPopup<CheatingPopup>(
      std::make_shared<CheatingPopupParam>(std::move(onWin), [this] { gameManager->Play(); }));
}

}  // namespace Mahjong
