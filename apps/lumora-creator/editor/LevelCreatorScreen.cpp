/*
 * Runs the designer's screen one frame at a time: takes over what a background job finished, lays
 * out the panels, passes board input to the creator or to a running manual test, then steps the
 * scene. Loading, saving and tests all act on the one board in creator_, and one job slot serves
 * AI tests, generation and exports. Jobs work on copies of what they need; their results come back
 * through PollJob, which applies them to the board and the panels between frames.
 */
#include "LevelCreatorScreen.h"

#include <fmt/format.h>
#include <imgui.h>

#include <charconv>
#include <cstring>
#include <stdexcept>

#include "EditorUi.h"
#include "base/Log.h"
#include "board/Config.h"
#include "board/Utils.h"
#include "creator/AiReport.h"
#include "creator/BatchGenerator.h"
#include "creator/EventPackMaker.h"
#include "creator/FolderActions.h"
#include "creator/LevelEditorConfig.h"
#include "creator/MapSummary.h"
#include "creator/SpecialTileService.h"
#include "creator/ThumbnailDrawer.h"
#include "creator/Workers.h"
#include "gameplay/GameController.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/TextRenderer.h"
#include "platform/Tweens.h"

namespace Mahjong {
namespace {

namespace fs = std::filesystem;
namespace Tweens = Platform::Tweens;

// The whole text has to be a number: "12" gives 12, while "12a", " 12", an empty field or a value
// too large for int give 0.
int ParseOrZero(const char* text) {
  int value = 0;
  const char* end = text + std::strlen(text);
  auto [at, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && at == end ? value : 0;
}

float ParseFloatOrZero(const char* text) {
  float value = 0;
  const char* end = text + std::strlen(text);
  auto [at, ec] = std::from_chars(text, end, value);
  return ec == std::errc() && at == end ? value : 0.0f;
}

// Thrown from a job's progress callback once the window asks the job to stop.
struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("stopped") {}
};

// The folder the file picker showed last, kept between runs.
constexpr const char* PickerFolderKey = "pickerFolder";

fs::path StorePath(const fs::path& given) { return given.empty() ? KeyValueStore::DefaultPath() : given; }

// The seconds a match adds, rising over the pair and fading as in the game; the effect pool's
// text would otherwise stay where it was made.
void ShowAddedSeconds(Platform::Engine& engine, Platform::GameObject* object, Platform::Vec3 position) {
  if (object == nullptr) return;
  constexpr float time = 0.6f;
  Platform::Transform& t = object->transform();
  // The object comes from a pool and may still be scaled, faded or moving from its last use, so
  // scale, alpha and running tweens are reset before the new sequence starts.
  t.SetLocalScale({1, 1, 1});
  t.SetPosition({position.x, position.y + 0.8f, 0});
  object->SetActive(true);
  auto* label = object->GetComponentInChildren<Platform::TextRenderer>();
  if (label != nullptr) {
    label->SetText(fmt::format("+{}", Config::MatchedTilesScore));
    label->SetAlpha(1);
    engine.tweens().KillTarget(*label);
  }
  engine.tweens().KillTarget(*object);
  Platform::Weak<Platform::GameObject> handle(object);
  auto seq = Tweens::NewSequence();
  // Grows for 0.3 s, then climbs from 0.8 to 1.8 above the match in the next 0.3 s; the fade,
  // inserted at 0.36 s and 0.24 s long, ends together with the climb.
  seq.Append(Tweens::Scale(t, {1.32f, 1.32f, 1.32f}, time * 0.5f));
  seq.Append(Tweens::MoveY(t, position.y + 1.8f, time * 0.5f));
  if (label != nullptr) seq.Insert(time * 0.6f, Tweens::Fade(*label, 0, time * 0.4f));
  seq.OnComplete([handle] {
    if (auto* o = handle.Get()) o->SetActive(false);
  });
}

}  // namespace

// creator_ is built with the view factory of scene_, so scene_ has to be declared before it;
// members are constructed in declaration order whatever this list says. The stored settings are
// then read into the fields and the game's events joined.
LevelCreatorScreen::LevelCreatorScreen(Options options)
    : options_(std::move(options)), store_(StorePath(options_.store)), creator_(true, scene_.ViewFactory()) {
  exportFolderPath = store_.GetString(LevelEditorConfig::ExportKey);
  pickerFolder_ = store_.GetString(PickerFolderKey);
  picker_.Remember(pickerFolder_);
  const int64_t total = store_.GetInt(LevelEditorConfig::AITestKey, LevelEditorConfig::DefaultTestPlays);
  EditorUi::CopyText(aiCount_, sizeof(aiCount_), std::to_string(total));
  // A row of the shipped sheet's size (5 x 6, two layers, 24 tiles): quick to build and test.
  const char* genDefaults[] = {"1", "0", "10", "1", "5", "6", "2", "24", "70", "90", "", ""};
  for (size_t i = 0; i < genFields_.size(); ++i)
    EditorUi::CopyText(genFields_[i].data(), genFields_[i].size(), genDefaults[i]);
  // Only the result is noted, and HandleBoard ends the test at its next call: taking the board
  // down inside the controller's own event would pull it from under the code that raised it.
  scene_.Controller().OnGameOver.Join([this](bool win) {
    if (creator_.IsManualTest()) testOver_ = win;
  });
  scene_.Controller().OnMatchingTiles.Join([this](Platform::GameObject* text, Platform::Vec3 position) {
    if (creator_.IsManualTest()) playInfo_.AddPoint(Config::MatchedTilesScore, starInfo_);
    ShowAddedSeconds(scene_.Engine(), text, position);
  });
}

LevelCreatorScreen::~LevelCreatorScreen() {
  // The job has to end while the members are still alive, and the textures have to go while the
  // renderer they were made with still exists.
  job_.RequestStop();
  job_.Wait();
  DropThumbnails();
}

void LevelCreatorScreen::WaitForJob() {
  job_.RequestStop();
  job_.Wait();
}

void LevelCreatorScreen::Fail(const std::string& message) {
  error_ = message;
  ErrorLog("Level creator: " + message);
}

void LevelCreatorScreen::SetStoreString(const char* key, const std::string& value) {
  try {
    store_.SetString(key, value);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

void LevelCreatorScreen::SetStoreInt(const char* key, int64_t value) {
  try {
    store_.SetInt(key, value);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

void LevelCreatorScreen::Open(const fs::path& path, bool deal) {
  if (path.empty()) return;
  std::error_code ec;
  try {
    if (fs::is_directory(path, ec)) {
      creator_.OpenFolder(path);
      aiTestPending_ = true;
    } else {
      creator_.LoadDataFromFile(path, deal);
    }
    error_.clear();
    AfterLoad();
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

void LevelCreatorScreen::Reframe() {
  // The tiles were laid before the size they are drawn at was known: lay them again when the
  // framing chose another atlas level.
  if (scene_.Frame(creator_)) creator_.RelayViews();
}

void LevelCreatorScreen::ShowValues() {
  const MapValues v = creator_.Values();
  const int values[] = {v.playMode, v.moveLimit, v.timeLimit, v.coinReward, v.star1, v.star2, v.star3};
  for (size_t i = 0; i < valueFields_.size(); ++i)
    EditorUi::CopyText(valueFields_[i].data(), valueFields_[i].size(), std::to_string(values[i]));
}

void LevelCreatorScreen::AfterLoad() {
  testResult_.clear();
  ShowValues();  // the fields start from the map's values rather than empty
  layerField_ = creator_.DisplayedLayer();
  Reframe();
  status_ = "Loaded " + creator_.SingleFilePath().filename().string();
}

void LevelCreatorScreen::Save() {
  const fs::path path = creator_.SingleFilePath();
  if (path.empty()) {
    Fail("Open a map first: the board is saved to the file opened last");
    return;
  }
  try {
    if (auto refused = creator_.SaveDataToFile(path)) {
      Fail(*refused);
      if (*refused == LevelCreator::WrongTileCount) {
        refusedAmount_ = creator_.Amount();
        status_ = fmt::format("{} tiles: a map needs an even number of them (the fence not counted)", refusedAmount_);
      }
      return;
    }
    error_.clear();
    status_ = "Saved " + path.string();
    DropThumbnails();
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

void LevelCreatorScreen::Refresh(bool discardEdits) {
  try {
    // The first try does not discard edits. When the creator declines it, the question is raised
    // and a yes comes back here with true.
    if (!creator_.Refresh(discardEdits)) {
      UnlessEditsLost([this] { Refresh(true); });
      return;
    }
    error_.clear();
    AfterLoad();
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

// Runs the action at once when the board has no unsaved edits, otherwise parks it until
// DrawMapPanel gets an answer. There is one place for a waiting action, so a newer one replaces
// it, and what it captures has to stay valid for later frames.
void LevelCreatorScreen::UnlessEditsLost(std::function<void()> action) {
  if (!creator_.Dirty()) {
    action();
    return;
  }
  afterDiscard_ = std::move(action);
  discardPopup_ = true;
}

int LevelCreatorScreen::PlayCount() {
  const int n = std::max(0, ParseOrZero(aiCount_));
  SetStoreInt(LevelEditorConfig::AITestKey, n);
  return n;
}

void LevelCreatorScreen::StartAiTest() {
  // Only the button waits for Refresh after a manual test: a browse step tests its map all the same.
  if (creator_.IsManualTest() || creator_.Amount() == 0) return;
  const int plays = PlayCount();
  // A snapshot, moved into the job: the designer can go on editing the board or open another map
  // while the plays run. For the same reason the file name is kept for the final status line.
  MapData data = creator_.CreateData();
  const uint64_t seed = options_.seed;
  testResult_ = "Testing...";
  aiTestOf_ = creator_.SingleFilePath().filename().string();
  StartJob(
      "AI test", plays,
      [data = std::move(data), plays, seed](Workers& workers, BackgroundJob::Context& ctx) {
        const TestInfo info =
            workers.TestWinRate(data, static_cast<int>(data.tiles.size()), plays, seed, [&ctx](int n) {
              // Throwing from the progress callback is how the plays are cut short: the exception
              // leaves TestWinRate and ends the job's work. n is the number of plays to add.
              if (ctx.StopRequested()) throw Stopped();
              ctx.Advance(n);
            });
        return AiReportText(MakeAiReport(info, plays));
      },
      true);
}

// One job runs at a time; a second is refused with a message and leaves the state of the running
// one alone, which is why the AI flag is set only after the check.
void LevelCreatorScreen::StartJob(const std::string& name, long total, Work work, bool aiTest) {
  if (job_.Busy()) {
    Fail(fmt::format("{} waits: {} is still running", name, job_.Name()));
    return;
  }
  jobIsAiTest_ = aiTest;
  job_.Start(name, total, std::move(work), options_.threads);
  status_ = name + " started";
}

// Takes over from the job what is due this frame, in a fixed order: preview, outcome, then a
// waiting AI test. Starting that test first would overwrite jobIsAiTest_ and have the outcome of
// another job read as that of an AI test.
void LevelCreatorScreen::PollJob() {
  if (preview_) {
    if (auto map = preview_->Take()) {
      creator_.ShowPreview(*map);
      scene_.Frame(creator_);
    }
  }
  if (auto outcome = job_.Poll()) {
    preview_.reset();
    // The camera was framed on the preview maps, so it is framed again once the designer's board
    // is back.
    if (creator_.IsPreview()) {
      creator_.EndPreview();
      Reframe();
    }
    if (jobIsAiTest_) {
      testResult_ = outcome->ok ? outcome->text : "AI test stopped: " + outcome->text;
      status_ = "AI test of " + aiTestOf_ + " done";
    } else if (outcome->ok) {
      status_ = outcome->name + ": " + outcome->text;
      DropThumbnails();
    }
    if (!outcome->ok) Fail(outcome->name + ": " + outcome->text);
  }
  if (aiTestPending_ && !job_.Busy()) {
    aiTestPending_ = false;
    StartAiTest();
  }
}

void LevelCreatorScreen::StartManualTest() {
  TileController* play = creator_.BeginManualTest();
  if (play == nullptr) return;
  const MapValues v = creator_.Values();
  // The map's star line; a map without a time limit gets a budget a little past three stars.
  const float max = v.timeLimit > 0 ? static_cast<float>(v.timeLimit) : v.star3 > 0 ? v.star3 * 1.25f : 300.0f;
  // max is the clock at the start: the time limit if there is one, else star 3 times 1.25 (120
  // gives 150), else 300 seconds.
  starInfo_ = StarInfo(static_cast<float>(v.star1), static_cast<float>(v.star2), static_cast<float>(v.star3), max);
  playInfo_.Clear();
  playInfo_.totalTile = play->GetTiles().Count();
  playInfo_.TileLeft(playInfo_.totalTile);
  // The clock starts full and runs down, so the score has to be set before CheckStar reads the
  // stars it is worth.
  playInfo_.CurrentScore(max);
  playInfo_.CheckStar(starInfo_);
  testOver_.reset();
  testResult_ = "Manual test: tap pairs; Space bomb, Return hint";
  scene_.Controller().Setup(*play, Config::MaxLayer, false);
}

void LevelCreatorScreen::EndManualTest(const std::string& result) {
  if (!creator_.IsManualTest()) return;
  scene_.Controller().StopCamera();
  creator_.EndManualTest();
  testOver_.reset();
  testResult_ = result;
  Reframe();
}

void LevelCreatorScreen::ShowLayer(int layer) {
  creator_.ShowTestLayer(layer);
  layerField_ = creator_.DisplayedLayer();
}

// Arrow keys and the wheel move the view in both modes. During a manual test the rest of the input
// goes to the game and the function returns early, so a tap never edits the board; otherwise
// clicks and keys edit the map.
void LevelCreatorScreen::HandleBoard(const BoardInput& input, float dt) {
  for (Platform::Key key : input.keys) {
    switch (key) {
      case Platform::Key::Left: scene_.MoveCamera(-EditorScene::CameraStep, 0); break;
      case Platform::Key::Right: scene_.MoveCamera(EditorScene::CameraStep, 0); break;
      case Platform::Key::Up: scene_.MoveCamera(0, EditorScene::CameraStep); break;
      case Platform::Key::Down: scene_.MoveCamera(0, -EditorScene::CameraStep); break;
      default: break;
    }
  }
  if (input.wheel != 0) scene_.Zoom(input.wheel);

  if (creator_.IsManualTest()) {
    if (testOver_) {
      EndManualTest(*testOver_ ? "Win" : "Lost");
      return;
    }
    GameController& controller = scene_.Controller();
    auto& engineInput = scene_.Engine().input();
    // Down, move, up: a tap that begins and ends within one frame still reaches the game in its
    // natural order, before MUpdate runs. Presses of the right button are left out.
    for (const auto& p : input.presses)
      if (!p.right) engineInput.InjectTouchDown(0, p.pixel);
    for (const auto& m : input.moves) engineInput.InjectTouchMove(0, m);
    for (const auto& r : input.releases) engineInput.InjectTouchUp(0, r);
    for (Platform::Key key : input.keys) {
      if (controller.IsAnim() || controller.IsBlock()) break;
      if (key == Platform::Key::Space) controller.ActivateBomHelp();
      if (key == Platform::Key::Return) controller.ActivateHintHelp();
    }
    controller.MUpdate();
    playInfo_.Countdown(dt, starInfo_);
    playInfo_.TileLeft(creator_.PlayTiles().GetTiles().Count());
    return;
  }

  for (const auto& p : input.presses) {
    const Vec3 world = scene_.ToWorld(p.pixel);
    // The clicks that ask for a new tile (Alt with a tile selected changes its face instead).
    const bool adds = p.ctrl && !p.right && creator_.isBuildingMode && !creator_.IsPreview() &&
                      !(p.alt && creator_.CurrentTile() != nullptr);
    const int before = creator_.Amount();
    creator_.HandleClick({world.x, world.y, p.right, p.alt, p.ctrl, p.shift});
    if (adds && creator_.Amount() == before) ExplainNoAdd(p.alt);
  }
  for (Platform::Key key : input.keys) {
    switch (key) {
      case Platform::Key::D: creator_.Shift(Direction::Right); break;
      case Platform::Key::A: creator_.Shift(Direction::Left); break;
      case Platform::Key::W: creator_.Shift(Direction::Top); break;
      case Platform::Key::S: creator_.Shift(Direction::Bottom); break;
      case Platform::Key::Delete: creator_.RemoveCurrentTile(); break;
      default: break;
    }
  }
}

void LevelCreatorScreen::ExplainNoAdd(bool big) {
  const int layer = creator_.DisplayedLayer();
  if (layer == LevelCreator::AllLayers) {
    status_ = "No tile added: show one layer first (Ctrl-click adds on the layer shown)";
    return;
  }
  const int size = big ? Config::BigSize : Config::NormalSize;
  status_ = fmt::format(
      "No tile added: a {0} x {0} tile with its lower-left cell there would overlap a tile of layer {1} or "
      "leave the board",
      size, layer);
}

void LevelCreatorScreen::DrawAddOutline(const BoardInput& input, float boardWidth) {
  // The outline appears under the same conditions as adds in HandleBoard, so it promises nothing a
  // click would not try; the two have to be changed together. The check also ensures that
  // input.hover holds a value before it is read.
  const int layer = creator_.DisplayedLayer();
  if (!input.hover || !input.ctrl || layer == LevelCreator::AllLayers || !creator_.isBuildingMode ||
      creator_.IsManualTest() || creator_.IsPreview() || (input.alt && creator_.CurrentTile() != nullptr))
    return;
  const Vec3 world = scene_.ToWorld(*input.hover);
  const GridPos cell = creator_.CellAt(world.x, world.y);
  const int size = input.alt ? Config::BigSize : Config::NormalSize;
  const bool fits = creator_.Board().IsAvailableAt(cell.x, cell.y, layer, size, size);
  // The tile's picture: centred on its cells, shifted by its layer's offset.
  const Vec3 offset = Utils::GetLayerOffset(layer);
  const float cx = Utils::GetTilePosX(cell.x, size) + offset.x * static_cast<float>(size);
  const float cy = Utils::GetTilePosY(cell.y, size) + offset.y * static_cast<float>(size);
  const float hw = Config::NodeWidth * static_cast<float>(size) / 2,
              hh = Config::NodeHeight * static_cast<float>(size) / 2;
  // The board is drawn from the window's left edge, so boardWidth over its own pixel width gives
  // the scale of both axes: 0.5 when it is shown at half size.
  const float scale = boardWidth / static_cast<float>(EditorScene::BoardWidth);
  auto toWindow = [&](float x, float y) {
    const Platform::Vec3 p = scene_.Camera().WorldToScreenPoint({x, y, 0});
    // Screen points count up from the bottom, the window down from the top: a point at BoardHeight
    // lands on 0.
    return ImVec2{p.x * scale, (static_cast<float>(EditorScene::BoardHeight) - p.y) * scale};
  };
  const ImVec2 a = toWindow(cx - hw, cy + hh), b = toWindow(cx + hw, cy - hh);
  ImGui::GetForegroundDrawList()->AddRect(a, b, fits ? IM_COL32(90, 230, 120, 255) : IM_COL32(240, 80, 70, 255), 4, 0,
                                          3);
}

// x0 is where the panels begin and so also the width of the board to their left. The job is polled
// first so the panels already draw its results; board input follows the panels, and the scene
// steps last between the two screenshot hooks, which run right before and right after it.
void LevelCreatorScreen::Frame(const BoardInput& input, float dt, float x0, float width, float height) {
  PollJob();
  const float half = width / 2;
  ImGui::SetNextWindowPos({x0, 0}, ImGuiCond_Always);
  ImGui::SetNextWindowSize({half, height}, ImGuiCond_Always);
  DrawMapPanel();
  ImGui::SetNextWindowPos({x0 + half, 0}, ImGuiCond_Always);
  ImGui::SetNextWindowSize({width - half, height}, ImGuiCond_Always);
  DrawFolderPanel();
  picker_.Draw();
  if (!picker_.IsOpen() && picker_.Folder().string() != pickerFolder_) {
    pickerFolder_ = picker_.Folder().string();
    SetStoreString(PickerFolderKey, pickerFolder_);
  }

  HandleBoard(input, dt);
  DrawAddOutline(input, x0);
  screenshots_.BeforeFrame(creator_, scene_);
  scene_.Step(dt);
  screenshots_.AfterFrame(scene_);
}

fs::path LevelCreatorScreen::RequireExportFolder() {
  if (exportFolderPath.empty()) throw std::runtime_error("Choose an export folder first");
  return exportFolderPath;
}

void LevelCreatorScreen::StartGeneration(std::vector<MainMapInfo> rows, int buildCount) {
  fs::path folder;
  try {
    folder = RequireExportFolder();
  } catch (const std::exception& e) {
    Fail(e.what());
    return;
  }
  const int plays = PlayCount();
  const long total = static_cast<long>(rows.size()) * buildCount;
  const uint64_t seed = options_.seed;
  // StartJob checks this too, but by then preview_ would have been replaced and a running
  // generation would have lost its view.
  if (job_.Busy()) {
    Fail(fmt::format("Generation waits: {} is still running", job_.Name()));
    return;
  }
  // Shared between the job, which puts layouts in, and PollJob, which takes them out; shared
  // ownership lets either side let go first. Null means that no preview is wanted.
  std::shared_ptr<LatestMap> shown = hasView && !creator_.IsManualTest() ? std::make_shared<LatestMap>() : nullptr;
  preview_ = shown;
  StartJob(
      "Generation", total,
      [rows = std::move(rows), folder, buildCount, plays, seed, shown](Workers& workers, BackgroundJob::Context& ctx) {
        BatchOptions options;
        if (shown) options.onLayout = [shown](const MapData& map) { shown->Put(map); };
        options.exportFolderPath = folder.string();
        options.buildCount = buildCount;
        options.plays = plays;
        options.seed = seed;
        const BatchResult result = GenerateBatch(rows, options, workers, [&ctx] {
          if (ctx.StopRequested()) throw Stopped();
          ctx.Advance();
        });
        // What became of the attempts, so that "0 maps written" says why.
        RowReport all;
        for (const auto& r : result.reports) {
          all.attempts += r.attempts;
          all.layoutsFailed += r.layoutsFailed;
          all.discarded += r.discarded;
          all.tested += r.tested;
          all.hits += r.hits;
          all.maps.insert(all.maps.end(), r.maps.begin(), r.maps.end());
        }
        return fmt::format(
            "{} maps written, {} thumbnails ({} attempts: {} layouts failed, {} discarded, {} tested, {} in the "
            "win-rate window)",
            all.maps.size(), result.thumbnailsDrawn, all.attempts, all.layoutsFailed, all.discarded, all.tested,
            all.hits);
      });
}

void LevelCreatorScreen::StartSingleGeneration() {
  // Fields: symmetry, mode, build count, map id, width, height, layers, amount, fill rate (%),
  // win rate (%), objectives, power-ups.
  MainMapInfo row;
  auto f = [this](int i) { return genFields_[static_cast<size_t>(i)].data(); };
  row.symmetry = static_cast<Symmetry>(std::clamp(ParseOrZero(f(0)), 0, 3));
  row.mode = ParseOrZero(f(1)) == 1 ? PlayMode::Collect : PlayMode::Classic;
  const int buildCount = std::max(1, ParseOrZero(f(2)));
  row.lvId = ParseOrZero(f(3));
  row.width = std::clamp(ParseOrZero(f(4)), 1, 8);
  row.height = std::clamp(ParseOrZero(f(5)), 1, 9);
  row.layer = std::clamp(ParseOrZero(f(6)), 1, Config::MaxLayer);
  row.amount = ParseOrZero(f(7));
  row.fillRate = ParseFloatOrZero(f(8)) / 100.0f;
  row.winRate = ParseFloatOrZero(f(9)) / 100.0f;
  // The form has no fields for stars and reward, so the new map takes those of the board's map.
  const MapValues v = creator_.Values();
  row.star1 = v.star1;
  row.star2 = v.star2;
  row.star3 = v.star3;
  row.reward = v.coinReward;
  try {
    SpecialTileService service;
    service.Process(f(10), "", f(11));
    row.objectiveData = service.objectives;
    row.powerupData = service.powerups;
  } catch (const std::exception& e) {
    Fail(e.what());
    return;
  }
  StartGeneration({row}, buildCount);
}

// Called for each row in every frame, so the result is cached, a missing or unreadable picture as
// null. The texture belongs to the cache; DropThumbnails frees it.
void* LevelCreatorScreen::Thumbnail(const fs::path& map) {
  if (options_.renderer == nullptr) return nullptr;
  auto found = thumbnails_.find(map);
  if (found != thumbnails_.end()) return found->second;
  SDL_Texture* texture = nullptr;
  fs::path png = map;
  // Appended, not substituted: 12.bytes looks for 12.bytes.png.
  png += ".png";
  std::error_code ec;
  if (fs::is_regular_file(png, ec)) {
    try {
      const Image image = ReadPng(png);
      // The surface borrows the pixels of image without copying, 4 bytes each and width * 4 per
      // row, so image has to live until the texture is made; the texture then has its own copy.
      SDL_Surface* surface =
          SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height, 32,
                                             image.width * 4, SDL_PIXELFORMAT_RGBA32);
      if (surface) {
        texture = SDL_CreateTextureFromSurface(options_.renderer, surface);
        SDL_FreeSurface(surface);
      }
    } catch (const std::exception& e) {
      ErrorLog(std::string("Level creator: thumbnail not shown: ") + e.what());
    }
  }
  thumbnails_[map] = texture;  // a missing one is not looked for again every frame
  return texture;
}

void LevelCreatorScreen::DropThumbnails() {
  // Entries for missing pictures are null and have nothing to free. Save and PollJob call this
  // ahead of DrawBrowse in a frame, so the frame's ImGui images are made from textures that still
  // exist.
  for (auto& [path, texture] : thumbnails_)
    if (texture) SDL_DestroyTexture(texture);
  thumbnails_.clear();
  ++thumbnailEpoch_;
}

void LevelCreatorScreen::StartEventPack(const fs::path& folder) {
  fs::path dir;
  try {
    dir = RequireExportFolder();
  } catch (const std::exception& e) {
    Fail(e.what());
    return;
  }
  StartJob("Event pack", 1, [dir, folder](Workers&, BackgroundJob::Context& ctx) {
    // Runs in the job, so a folder that cannot be listed or has no map ends as a failed outcome,
    // which PollJob reports. The whole pack is a single step: 0/1, then 1/1.
    const auto maps = BrowseOrder(dir);
    if (maps.empty()) throw std::runtime_error(dir.string() + ": no .bytes map for an event pack");
    const int n = MakeEventPack(maps, folder);
    ctx.Advance();
    return fmt::format("{} maps in {}", n, folder.string());
  });
}

}  // namespace Mahjong
