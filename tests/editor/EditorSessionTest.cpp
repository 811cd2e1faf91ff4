// A designer's session in the real window, on SDL's dummy (memory-only) display with the software
// renderer: buttons are clicked where the panels drew them and the board is clicked with the
// modifier keys, all through SDL's event queue as a mouse and keyboard would.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EditorUi.h"
#include "EditorWindow.h"
#include "board/Tile.h"
#include "board/Utils.h"
#include "creator/FolderActions.h"
#include "creator/ThumbnailDrawer.h"
#include "data/MapFile.h"
#include "gameplay/TileAssetHolder.h"
#include "gameplay/TileSprites.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/TextRenderer.h"
#include "support/TileRecords.h"

using namespace Mahjong;
using TestSupport::Rec;
namespace fs = std::filesystem;

namespace {

struct Session : ::testing::Test {
  fs::path dir;
  fs::path map;
  std::unique_ptr<EditorWindow> window;

  void SetUp() override {
    dir = fs::temp_directory_path() / ("lumora-editor-session-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("LUMORA_DATA_DIR", (dir / "data").c_str(), 1);
    setenv("LUMORA_ASSETS", LUMORA_SOURCE_DIR "/assets", 1);
    setenv("LUMORA_GENERATED_ASSETS", LUMORA_BINARY_DIR "/assets-gen", 1);
    // A shipped map of three layers or more, edited as a copy.
    for (int pack = 1; pack <= 6 && map.empty(); ++pack) {
      for (int id = 1; id <= 30 && map.empty(); ++id) {
        MapData shipped;
        try {
          shipped = DataUtils::LoadMap(pack, id);
        } catch (const std::exception&) {
          continue;
        }
        int top = 0;
        for (const auto& t : shipped.tiles) top = std::max(top, t.gridL);
        if (top < 2) continue;
        map = dir / "map.bytes";
        DataUtils::SaveTiles(map, DataUtils::ToExtraInfo(shipped), std::span<const TileData>(shipped.tiles));
      }
    }
    ASSERT_FALSE(map.empty()) << "no shipped map with three layers";
    fs::create_directories(dir / "export");
    std::ofstream(dir / "prefs.json") << R"({"TotalTest": 40, "exportKey": ")" << (dir / "export").string()
                                      << R"(", "pickerFolder": ")" << dir.string() << R"("})";
    EditorWindow::Options options;
    options.softwareRenderer = true;
    options.vsync = false;
    options.screen.store = dir / "prefs.json";
    options.screen.threads = 2;
    options.screen.seed = 7;
    window = std::make_unique<EditorWindow>(options);
    Frames(2);  // the panels are drawn once before the first click
  }
  void TearDown() override {
    window.reset();
    fs::remove_all(dir);
  }

  LevelCreatorScreen& Screen() { return window->Screen(); }
  LevelCreator& Creator() { return Screen().Creator(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(window->Frame(1.0f / 60.0f));
  }
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Key(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(window->Window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    e.key.keysym.sym = SDL_GetKeyFromScancode(key);
    Push(e);
  }
  // Moves the pointer there (SDL keeps where it is), presses and releases a button.
  void Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_WarpMouseInWindow(window->Window(), x, y);
    Frames(1);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window->Window());
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
    Frames(1);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
    Frames(2);
  }
  void ClickButton(const std::string& label) {
    auto at = EditorUi::Where(label);
    ASSERT_TRUE(at) << label << " is not drawn";
    Click(static_cast<int>(at->x), static_cast<int>(at->y));
  }
  // The window pixel over the lower-left quarter of a 2 x 2 tile at that cell.
  SDL_Point CellPixel(int x, int y, int layer) {
    const Vec3 offset = Utils::GetLayerOffset(layer);
    const Platform::Vec3 world{Utils::GetTilePosX(x, 2) + offset.x * 2 - Config::NodeWidth / 2,
                               Utils::GetTilePosY(y, 2) + offset.y * 2 - Config::NodeHeight / 2, 0};
    const Platform::Vec3 board = Screen().Scene().Camera().WorldToScreenPoint(world);
    const SDL_Rect r = window->BoardRect();
    return {r.x + static_cast<int>(board.x * r.w / EditorScene::BoardWidth),
            r.y + static_cast<int>((EditorScene::BoardHeight - board.y) * r.h / EditorScene::BoardHeight)};
  }
  void ClickCell(int x, int y, int layer, SDL_Scancode modifier = SDL_SCANCODE_UNKNOWN,
                 SDL_Scancode second = SDL_SCANCODE_UNKNOWN, Uint8 button = SDL_BUTTON_LEFT) {
    const SDL_Point p = CellPixel(x, y, layer);
    if (modifier != SDL_SCANCODE_UNKNOWN) Key(modifier, true);
    if (second != SDL_SCANCODE_UNKNOWN) Key(second, true);
    Click(p.x, p.y, button);
    if (second != SDL_SCANCODE_UNKNOWN) Key(second, false);
    if (modifier != SDL_SCANCODE_UNKNOWN) Key(modifier, false);
    Frames(1);
  }
  // A free 2 x 2 place on the layer whose two cells to the right are free too.
  GridPos FreePlace(int layer) {
    for (int y = 0; y + 2 <= Config::MaxHeight; y += 2)
      for (int x = 0; x + 4 <= Config::MaxWidth; x += 2)
        if (Creator().Board().IsAvailableAt(x, y, layer, 4, 2)) return {x, y};
    return {-1, -1};
  }
  // Frames until the running job has ended and its outcome was taken.
  void AwaitJob() {
    for (int i = 0; i < 6000 && Screen().JobRunning(); ++i) Frames(1);
    ASSERT_FALSE(Screen().JobRunning());
    Frames(1);
  }
  static bool BlockedLook(const Tile& t) {
    const auto* view = dynamic_cast<const TileAssetHolder*>(t.view);
    return view != nullptr && view->IsBlockedLook();
  }
  static bool SelectedLook(const Tile& t) {
    const auto* view = dynamic_cast<const TileAssetHolder*>(t.view);
    return view != nullptr && view->IsSelectedLook();
  }
  // The effect pool's texts in sight.
  int ShownEffectTexts() {
    const Platform::GameObject* pool = Screen().Scene().Engine().scene().Find("FxPool");
    if (pool == nullptr) return -1;
    int shown = 0;
    auto walk = [&shown](auto& self, const Platform::Transform& t) -> void {
      const Platform::GameObject& o = t.gameObject();
      if (o.ActiveInHierarchy() && o.GetComponent<Platform::TextRenderer>() != nullptr) ++shown;
      for (const Platform::Transform* c : t.Children()) self(self, *c);
    };
    walk(walk, pool->transform());
    return shown;
  }
  void Shot(const std::string& name) {
    fs::create_directories(LUMORA_BINARY_DIR "/editor-shots");
    window->SaveScreenshot(fs::path(LUMORA_BINARY_DIR "/editor-shots") / name);
    Frames(1);
    EXPECT_EQ(window->ShotError(), "");
  }
};

TEST_F(Session, OpenEditSaveReopenAndTest) {
  Screen().Open(map);
  Frames(2);
  ASSERT_EQ(Screen().Error(), "");
  const int amount = Creator().Amount();
  ASSERT_GT(amount, 0);

  for (int i = 0; i < 3; ++i) ClickButton("Layer up");
  ASSERT_EQ(Creator().DisplayedLayer(), 2);
  Shot("layer2.png");

  // Ctrl-click adds a tile on the shown layer, twice (a pair); Shift-click takes one away.
  const GridPos place = FreePlace(2);
  ASSERT_GE(place.x, 0);
  // Ctrl held over the board outlines the tile a click would add: green, it fits there.
  Key(SDL_SCANCODE_LCTRL, true);
  const SDL_Point over = CellPixel(place.x, place.y, 2);
  SDL_WarpMouseInWindow(window->Window(), over.x, over.y);
  Frames(1);
  Shot("add-outline.png");
  Key(SDL_SCANCODE_LCTRL, false);
  const Image outline = ReadPng(fs::path(LUMORA_BINARY_DIR "/editor-shots") / "add-outline.png");
  int green = 0;
  for (int y = 0; y < outline.height; ++y)
    for (int x = 0; x < window->BoardRect().w; ++x) {
      const uint8_t* p = outline.At(x, y);
      green += p[0] == 90 && p[1] == 230 && p[2] == 120;
    }
  EXPECT_GT(green, 40);
  ClickCell(place.x, place.y, 2, SDL_SCANCODE_LCTRL);
  ClickCell(place.x + 2, place.y, 2, SDL_SCANCODE_LCTRL);
  ASSERT_EQ(Creator().Amount(), amount + 2);
  ClickCell(place.x + 2, place.y, 2, SDL_SCANCODE_LSHIFT);
  ASSERT_EQ(Creator().Amount(), amount + 1);
  // The layers keep their looks: the shown one plain, the one below greyed.
  for (int layer : {1, 2})
    for (const Tile* t : Creator().LayerTiles(layer)) EXPECT_EQ(BlockedLook(*t), layer == 1) << layer;
  ClickCell(place.x + 2, place.y, 2, SDL_SCANCODE_LCTRL);
  ASSERT_EQ(Creator().Amount(), amount + 2);
  ClickCell(place.x + 1, place.y, 2, SDL_SCANCODE_LCTRL);  // overlaps both: refused, and says why
  EXPECT_EQ(Creator().Amount(), amount + 2);
  EXPECT_EQ(Screen().Status().rfind("No tile added: ", 0), 0u) << Screen().Status();

  // Select the first new tile, then Alt-click: its face goes one up, and Alt-right one down twice.
  ClickCell(place.x, place.y, 2);
  Tile* tile = Creator().CurrentTile();
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(tile->gridX, place.x);
  ClickCell(place.x, place.y, 2, SDL_SCANCODE_LALT);
  EXPECT_EQ(tile->type, 1);
  EXPECT_TRUE(SelectedLook(*tile));  // the new face keeps the selected look
  ClickButton("Frozen##b");
  EXPECT_TRUE(SelectedLook(*tile));
  ClickButton("None##b");
  ClickCell(place.x, place.y, 2, SDL_SCANCODE_LALT, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RIGHT);
  ClickCell(place.x, place.y, 2, SDL_SCANCODE_LALT, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_RIGHT);
  EXPECT_EQ(tile->type, TileUtils::MaxNormalTile() - 1);
  // D and A, typed over the board, shift the whole layout one cell right and back (the tiles are
  // laid again: the selection follows the tile).
  ASSERT_TRUE(Creator().CanMove(Direction::Right));
  for (const auto& [key, x] : {std::pair{SDL_SCANCODE_D, place.x + 1}, std::pair{SDL_SCANCODE_A, place.x}}) {
    Key(key, true);
    Key(key, false);
    Frames(1);
    ASSERT_NE(Creator().CurrentTile(), nullptr);
    EXPECT_EQ(Creator().CurrentTile()->gridX, x);
  }
  Shot("edited.png");

  // Opening another map asks before the edits are lost; kept, they stay on the board.
  ClickButton("Open...");
  ClickButton("map.bytes");
  ClickButton("Open");
  Frames(1);  // a popup takes its place on its second frame
  ClickButton("Keep edits");
  EXPECT_TRUE(Creator().Dirty());
  EXPECT_EQ(Creator().Amount(), amount + 2);

  // An odd count refuses the save and says how many; the buttons stay where they were, and the
  // error goes once the count has changed.
  Frames(1);
  const auto flipDownBefore = EditorUi::Where("Flip down");
  ClickCell(place.x + 2, place.y, 2, SDL_SCANCODE_LSHIFT);
  ASSERT_EQ(Creator().Amount(), amount + 1);
  ClickButton("Save");
  EXPECT_EQ(Screen().Error(), LevelCreator::WrongTileCount);
  EXPECT_EQ(Screen().Status(),
            fmt::format("{} tiles: a map needs an even number of them (the fence not counted)", amount + 1));
  Frames(1);
  const auto flipDownAfter = EditorUi::Where("Flip down");
  ASSERT_TRUE(flipDownBefore && flipDownAfter);
  EXPECT_EQ(flipDownAfter->y, flipDownBefore->y);
  ClickCell(place.x + 2, place.y, 2, SDL_SCANCODE_LCTRL);
  ASSERT_EQ(Creator().Amount(), amount + 2) << Screen().Status();
  Frames(1);
  EXPECT_EQ(Screen().Error(), "");

  ClickButton("Save");
  ASSERT_EQ(Screen().Error(), "");
  EXPECT_FALSE(Creator().Dirty());
  EXPECT_EQ(DataUtils::LoadMap(map).tiles.size(), static_cast<size_t>(amount + 2));

  // Reopen without dealing: the new tile keeps the face it was given.
  Screen().Open(map, false);
  Frames(1);
  EXPECT_EQ(Creator().Amount(), amount + 2);
  bool found = false;
  for (const Tile* t : Creator().Tiles().GetTiles())
    if (t->gridX == place.x && t->gridY == place.y && t->gridL == 2) found = t->type == TileUtils::MaxNormalTile() - 1;
  EXPECT_TRUE(found);

  // The AI test runs as a job while frames go on; its text arrives in the panel.
  ClickButton("AI test");
  for (int i = 0; i < 3000 && Screen().TestResult().rfind("Win/Lose:", 0) != 0; ++i) Frames(1);
  EXPECT_EQ(Screen().TestResult().rfind("Win/Lose: ", 0), 0u) << Screen().TestResult();
  EXPECT_NE(Screen().TestResult().find("WinRate: "), std::string::npos);

  // The manual test plays a copy: a tap selects there, leaving brings the board back untouched.
  ClickButton("Manual test");
  ASSERT_TRUE(Creator().IsManualTest());
  Frames(5);
  // Tapping a free pair matches it; the seconds it adds rise over it and are gone after.
  const auto& play = Creator().PlayTiles().GetTiles();
  const int before = play.Count();
  std::pair<Tile*, Tile*> pair{};
  for (Tile* a : play)
    for (Tile* b : play)
      if (!pair.first && a != b && a->width == 2 && b->width == 2 && a->CanChoose() && b->CanChoose() &&
          a->CanMatchWith(*b))
        pair = {a, b};
  ASSERT_TRUE(pair.first) << "no free pair on the board";
  for (Tile* t : {pair.first, pair.second}) {
    const SDL_Point p = CellPixel(t->gridX, t->gridY, t->gridL);
    Click(p.x, p.y);
  }
  Frames(90);
  EXPECT_EQ(play.Count(), before - 2);
  EXPECT_EQ(Screen().Clock().TileLeft(), before - 2);
  EXPECT_EQ(ShownEffectTexts(), 0);
  Shot("manual.png");
  ClickButton("Stop manual test");
  EXPECT_FALSE(Creator().IsManualTest());
  EXPECT_EQ(Screen().TestResult(), "Stopped");
  EXPECT_EQ(Creator().Amount(), amount + 2);
  EXPECT_FALSE(Creator().TestButtonsEnabled());
  ClickButton("Refresh");
  EXPECT_TRUE(Creator().TestButtonsEnabled());
}

TEST_F(Session, ABigMapIsDrawnFromTheAtlasLevelOfItsSize) {
  const MapData big = DataUtils::LoadMap(6, 23);
  const fs::path file = dir / "big.bytes";
  DataUtils::SaveTiles(file, DataUtils::ToExtraInfo(big), std::span<const TileData>(big.tiles));
  Screen().Open(file);
  Frames(2);
  ASSERT_EQ(Screen().Error(), "");
  // The tiles were laid before the board was framed; they are drawn at the level framing chose.
  ASSERT_GT(TileSprites::CurrentDivisor(), 1);
  int stale = 0;
  for (const Tile* t : Creator().Tiles().GetTiles())
    stale += t->objectiveType == ObjectiveType::None &&
             TileAssetHolder::Of(*t)->artRenderer->GetSprite().texture != TileSprites::Body.texture;
  EXPECT_EQ(stale, 0) << "tiles drawn from another level's page";
}

TEST_F(Session, AnUnreadableFileIsShownAndLosesNothing) {
  Screen().Open(map);
  Frames(1);
  const int amount = Creator().Amount();
  std::ofstream(dir / "broken.bytes") << "not a map";
  Screen().Open(dir / "broken.bytes");
  Frames(1);
  EXPECT_NE(Screen().Error().find("broken.bytes"), std::string::npos) << Screen().Error();
  EXPECT_EQ(Creator().Amount(), amount);
  EXPECT_EQ(Creator().SingleFilePath(), map);
  ClickButton("Dismiss");
  EXPECT_EQ(Screen().Error(), "");
}

TEST_F(Session, BrowseAFolderWithThumbnailsInWinRateOrder) {
  const MapData m = DataUtils::LoadMap(map);
  for (const char* name : {"map_7_0_61.bytes", "map_7_1_42.bytes", "map_7_2_88.bytes"})
    DataUtils::SaveTiles(dir / "export" / name, DataUtils::ToExtraInfo(m), std::span<const TileData>(m.tiles));
  ASSERT_EQ(DrawThumbnails(dir / "export", {}), 3);
  // A manual test leaves the test buttons waiting for Refresh; the browse steps test all the same.
  Screen().Open(map);
  Frames(1);
  ClickButton("Manual test");
  ClickButton("Stop manual test");
  ASSERT_FALSE(Creator().TestButtonsEnabled());
  Screen().Open(dir / "export");
  Frames(2);
  ASSERT_EQ(Creator().BrowseList().size(), 3u);
  EXPECT_EQ(Creator().SingleFilePath().filename(), "map_7_1_42.bytes");
  ClickButton("Prev");
  EXPECT_EQ(Creator().SingleFilePath().filename(), "map_7_2_88.bytes");
  // Every step tests the map shown.
  for (int i = 0; i < 3000 && (Screen().JobRunning() || Screen().TestResult().rfind("Win/Lose:", 0) != 0); ++i)
    Frames(1);
  EXPECT_EQ(Screen().TestResult().rfind("Win/Lose: ", 0), 0u) << Screen().TestResult();
  Shot("browse.png");
}

TEST_F(Session, ScreenshotOfAShippedMapIsATransparentPng) {
  ClickButton("Shot 1: lay 1-1");
  Frames(2);
  EXPECT_GT(Creator().Amount(), 0);
  ClickButton("Shot 2: capture");
  Frames(2);
  const int w = EditorScene::BoardWidth, h = EditorScene::BoardHeight;
  const fs::path shot = dir / "export" / "Screenshots" / fmt::format("{}x{}", w, h) / "1" / "1.png";
  ASSERT_TRUE(fs::exists(shot)) << Screen().Error();
  const Image image = ReadPng(shot);
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  EXPECT_EQ(image.At(0, 0)[3], 0);  // no backdrop
  int opaque = 0;
  for (int y = 0; y < image.height; y += 8)
    for (int x = 0; x < image.width; x += 8) opaque += image.At(x, y)[3] == 255;
  EXPECT_GT(opaque, 100);  // the tiles
}

}  // namespace

namespace {

// A small map of eight tiles on two layers, quick to test a thousand times.
MapData SmallMap() {
  MapData m;
  m.star1 = 10;
  m.star2 = 20;
  m.star3 = 30;
  m.timeLimit = 120;
  for (int i = 0; i < 6; ++i) m.tiles.push_back(Rec(i * 2, 0, 0, i / 2));
  m.tiles.push_back(Rec(2, 0, 1, 3));
  m.tiles.push_back(Rec(6, 0, 1, 3));
  return m;
}

TEST_F(Session, PickerGenerationAndTheExportFolderActions) {
  // The picker starts where it was left last time (the store), filters nothing here, and opens
  // the entry clicked.
  ClickButton("Open...");
  ClickButton("map.bytes");
  ClickButton("Open");
  ASSERT_EQ(Screen().Error(), "");
  EXPECT_EQ(Creator().SingleFilePath(), map);

  // Single generation with its maps shown on the board while the workers build them.
  ClickButton("Single generation");
  ClickButton("Show the maps as they are built");
  ClickButton("Generate one level");
  ASSERT_TRUE(Screen().JobRunning());
  bool shown = false;
  for (int i = 0; i < 6000 && Screen().JobRunning(); ++i) {
    Frames(1);
    shown = shown || Creator().IsPreview();
  }
  Frames(1);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(Creator().IsPreview());
  EXPECT_EQ(Screen().Error(), "");
  EXPECT_EQ(Screen().Status().rfind("Generation: ", 0), 0u) << Screen().Status();
  EXPECT_EQ(Creator().SingleFilePath(), map);  // the board is the designer's again

  const fs::path exportDir = dir / "export";
  const MapData small = SmallMap();
  DataUtils::SaveTiles(exportDir / "map_7_2_88.bytes", DataUtils::ToExtraInfo(small),
                       std::span<const TileData>(small.tiles));
  ClickButton("Export data.csv");
  AwaitJob();
  ASSERT_EQ(Screen().Error(), "");
  std::ifstream csv(exportDir / "data.csv");
  std::string header, line;
  std::getline(csv, header);
  EXPECT_EQ(header, "Name,ModeId,Objective,Moves,TimeLimit,Blockers,PowerUps,Amount,WinRate,WxHxL");
  bool listed = false;
  while (std::getline(csv, line)) listed = listed || line.rfind("map_7_2_88,0,,0,120,,,8,", 0) == 0;
  EXPECT_TRUE(listed);

  // The event pack goes to a folder chosen in the picker (it starts beside the export folder).
  fs::create_directories(dir / "event");
  ClickButton("Event pack...");
  ClickButton("event");
  ClickButton("Choose this folder");
  AwaitJob();
  ASSERT_EQ(Screen().Error(), "");
  EXPECT_TRUE(fs::exists(dir / "event" / "1.bytes"));
  EXPECT_TRUE(fs::exists(dir / "event" / "xx.bytes"));

  // The conversion moves each map's thumbnail with it: they are drawn first.
  ClickButton("Thumbnails");
  AwaitJob();
  ASSERT_TRUE(fs::exists(exportDir / "map_7_2_88.bytes.png")) << Screen().Error();
  ClickButton("Convert to Collect");
  AwaitJob();
  ASSERT_EQ(Screen().Error(), "");
  EXPECT_FALSE(fs::exists(exportDir / "map_7_2_88.bytes"));
  int converted = 0;
  for (const auto& e : fs::directory_iterator(exportDir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("map_7_2_", 0) == 0 && e.path().extension() == ".bytes") {
      ++converted;
      EXPECT_EQ(DataUtils::LoadMap(e.path()).playMode, PlayMode::Collect);
    }
  }
  EXPECT_EQ(converted, 1);
  EXPECT_FALSE(fs::exists(exportDir / "map_7_2_88.bytes.png"));
  Shot("exports.png");
}

}  // namespace
