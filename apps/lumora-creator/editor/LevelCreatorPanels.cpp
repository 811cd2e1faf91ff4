// The ImGui panels of the designer's screen: the map panel (file, detail, layers, palette,
// values, tests) and the folder panel (browse list, generation, exports, the running job).

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "EditorUi.h"
#include "LevelCreatorScreen.h"
#include "board/Tile.h"
#include "creator/BatchGenerator.h"
#include "creator/FolderActions.h"
#include "creator/LevelEditorConfig.h"
#include "creator/MainMapInfo.h"
#include "creator/MapSummary.h"
#include "creator/Workers.h"

namespace Mahjong {
namespace {

namespace fs = std::filesystem;
using EditorUi::Button;

constexpr ImGuiWindowFlags PanelFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
const ImVec4 ErrorColor{1.0f, 0.45f, 0.4f, 1.0f};

// The palette's objectives: every animal; the fence is laid by the map only.
constexpr ObjectiveType Objectives[] = {
    ObjectiveType::None,           ObjectiveType::PandaTile, ObjectiveType::RabbitTile,  ObjectiveType::MonkeyTile,
    ObjectiveType::CharmeleonTile, ObjectiveType::LionTile,  ObjectiveType::OstrichTile, ObjectiveType::ElephantTile,
    ObjectiveType::PenguinTile,    ObjectiveType::BeaverTile};
constexpr BlockerType Blockers[] = {BlockerType::None,       BlockerType::Hidden,       BlockerType::Frozen,
                                    BlockerType::NormalWrap, BlockerType::UpgradedWrap, BlockerType::Flip};
constexpr PowerupType Powerups[] = {PowerupType::None, PowerupType::Lightning, PowerupType::Guide, PowerupType::Time,
                                    PowerupType::Move};

// "PandaTile" shows as "Panda" (and the chameleon by its English name); the group keeps equal names
// of two rows apart.
template <typename T>
std::string Label(T value, const char* group) {
  std::string name(ToString(value));
  if (name.size() > 4 && name.ends_with("Tile")) name.resize(name.size() - 4);
  if (name == "Charmeleon") name = "Chameleon";
  // ImGui shows the text before ## but hashes the whole label, so the None button of each palette
  // row gets its own id.
  return fmt::format("{}##{}", name, group);
}

constexpr float StarMarkRadius = 5;

// The map's star line on the bar drawn last, as the game's header shows it: a mark where each
// star's seconds lie on the clock, filled once the star is held.
void DrawStarMarks(const StarInfo& stars, int held) {
  // These are the bounds of the item submitted last, so the call has to follow ProgressBar
  // directly; an item in between would move the marks to it.
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const float points[] = {stars.star1Point, stars.star2Point, stars.star3Point};
  for (int i = 0; i < 3; ++i) {
    // Share of the bar's width: with maxPoint 120, a star at 60 lies at 0.5, the middle. A
    // maxPoint of zero puts the marks at the left end instead of dividing by it, and a star beyond
    // maxPoint stops at the right end.
    const float share = stars.maxPoint > 0 ? std::clamp(points[i] / stars.maxPoint, 0.0f, 1.0f) : 0.0f;
    const float x = min.x + (max.x - min.x) * share;
    const ImU32 color = held > i ? IM_COL32(250, 200, 60, 255) : IM_COL32(150, 150, 160, 255);
    draw->AddLine({x, min.y}, {x, max.y}, IM_COL32(30, 30, 36, 255), 2);  // dark: it stays in sight on the fill
    // The circle sits 2 pixels clear of the bar: with radius 5 its centre is 7 above the top edge,
    // and DrawTests leaves room for it before drawing the bar.
    const ImVec2 centre{x, min.y - StarMarkRadius - 2};
    if (held > i)
      draw->AddCircleFilled(centre, StarMarkRadius, color);
    else
      draw->AddCircle(centre, StarMarkRadius, color, 0, 1.5f);
  }
}

}  // namespace

void LevelCreatorScreen::DrawMapPanel() {
  ImGui::Begin("Map", nullptr, PanelFlags);
  const bool idle = !creator_.IsManualTest();
  // The picker answers in a later frame, from picker_.Draw after both panels. The outer callback
  // then asks about edits, and the inner one holds its own copy of p because it may wait for the
  // answer still longer.
  if (Button("Open...", idle))
    picker_.Open("Open a map", "", false, creator_.SingleFilePath().parent_path(),
                 [this](const fs::path& p) { UnlessEditsLost([this, p] { Open(p, true); }); });
  ImGui::SameLine();
  if (Button("Open (keep faces)...", idle))
    picker_.Open("Open a map without dealing", "", false, creator_.SingleFilePath().parent_path(),
                 [this](const fs::path& p) { UnlessEditsLost([this, p] { Open(p, false); }); });
  ImGui::SameLine();
  if (Button("Save", idle)) Save();
  ImGui::SameLine();
  if (Button("Refresh")) Refresh(false);
  // The question can be raised from the other panel or from the picker, but ImGui ties a popup to
  // the window whose id stack opened it, so the flag brings OpenPopup here, next to the
  // BeginPopupModal with the same name.
  if (discardPopup_) {
    ImGui::OpenPopup("Discard edits?");
    discardPopup_ = false;
  }
  if (ImGui::BeginPopupModal("Discard edits?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::TextUnformatted("The board has unsaved edits. Lose them?");
    if (Button("Lose edits")) {
      ImGui::CloseCurrentPopup();
      // afterDiscard_ is emptied before the action runs, so an action that raises the question
      // again can store its successor without it being wiped afterwards.
      if (auto action = std::exchange(afterDiscard_, nullptr)) action();
    }
    ImGui::SameLine();
    if (Button("Keep edits")) {
      ImGui::CloseCurrentPopup();
      afterDiscard_ = nullptr;
    }
    ImGui::EndPopup();
  }
  const std::string file = creator_.SingleFilePath().empty() ? "(no file)" : creator_.SingleFilePath().string();
  ImGui::TextWrapped("%s%s", file.c_str(), creator_.Dirty() ? "  (edited)" : "");
  // refusedAmount_ holds the tile count of a refused save, or -1 for none. After a refusal at 23
  // tiles, adding one makes the count 24 and takes the message away; another error that replaced
  // it in the meantime stays.
  if (refusedAmount_ >= 0 && creator_.Amount() != refusedAmount_) {
    if (error_ == LevelCreator::WrongTileCount) error_.clear();
    refusedAmount_ = -1;
  }
  // Messages keep a fixed room, so the buttons below never move under the pointer.
  ImGui::BeginChild("Messages", {0, 3 * ImGui::GetTextLineHeightWithSpacing()}, false);
  if (!error_.empty()) {
    if (Button("Dismiss")) error_.clear();
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Text, ErrorColor);
    ImGui::TextWrapped("%s", error_.c_str());
    ImGui::PopStyleColor();
  }
  if (!status_.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::TextWrapped("%s", status_.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::EndChild();
  ImGui::Separator();
  DrawDetail();
  ImGui::Separator();
  DrawLayers();
  ImGui::Separator();
  DrawPalette();
  ImGui::Separator();
  DrawValues();
  ImGui::End();
}

void LevelCreatorScreen::DrawDetail() {
  for (const auto& line : creator_.DetailLines()) ImGui::TextUnformatted(line.c_str());
  if (const Tile* t = creator_.CurrentTile())
    ImGui::Text("Selected: %d-%d-%d  %dx%d  face %d", t->gridX, t->gridY, t->gridL, t->width, t->height, t->type);
  else
    ImGui::TextDisabled("Selected: none");  // the line stays, so nothing below moves
}

void LevelCreatorScreen::DrawLayers() {
  const int shown = creator_.DisplayedLayer();
  ImGui::Text("Layer: %s (map has 0..%d)", shown < 0 ? "all" : std::to_string(shown).c_str(),
              creator_.MaxDisplayedLayer());
  if (Button("Layer down")) ShowLayer(shown - 1);
  ImGui::SameLine();
  if (Button("Layer up")) ShowLayer(shown + 1);
  ImGui::SameLine();
  if (Button("All layers")) ShowLayer(LevelCreator::AllLayers);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(90);
  if (ImGui::InputInt("##layer", &layerField_, 1, 1, ImGuiInputTextFlags_EnterReturnsTrue)) ShowLayer(layerField_);
  ImGui::Checkbox("Building mode", &creator_.isBuildingMode);
  ImGui::SameLine();
  if (Button("Flip down")) creator_.FlipDown();
  ImGui::TextDisabled("Ctrl-click add (Alt: 4x4), Shift-click remove, Alt-click face +1/-1, D/A/W/S shift");
}

void LevelCreatorScreen::DrawPalette() {
  // The edits act on the selected tile, so the buttons are off without one, and also during a
  // manual test, when the board is being played.
  const bool canEdit = creator_.CurrentTile() != nullptr && !creator_.IsManualTest();
  ImGui::TextUnformatted("Selected tile:");
  ImGui::SameLine();
  if (Button("Remove tile", canEdit)) creator_.RemoveCurrentTile();
  ImGui::SameLine();
  if (Button("Face -1", canEdit)) creator_.ChangeFace(-1);
  ImGui::SameLine();
  if (Button("Face +1", canEdit)) creator_.ChangeFace(+1);
  // Generic over the enum so that three arrays share one layout: values is taken as a reference to
  // keep the array's length for the loop, and apply gets the enumerator of the button pressed.
  auto row = [&](const char* title, auto& values, auto apply, const char* group) {
    ImGui::TextDisabled("%s", title);
    int n = 0;
    for (auto v : values) {
      // Five buttons to a line: the ten objectives fill two lines, the six blockers leave one
      // button on a second, the five power-ups fill one.
      if (n++ % 5 != 0) ImGui::SameLine();
      if (Button(Label(v, group).c_str(), canEdit)) apply(v);
    }
  };
  row(
      "Objective", Objectives, [this](ObjectiveType t) { creator_.UpdateObjectiveCurrentTile(t); }, "o");
  row(
      "Blocker", Blockers, [this](BlockerType t) { creator_.UpdateBlockerCurrentTile(t); }, "b");
  row(
      "Power-up", Powerups, [this](PowerupType t) { creator_.UpdatePowerupCurrentTile(t); }, "p");
}

void LevelCreatorScreen::DrawValues() {
  // The order is shared with ShowValues, which fills the fields, and with the texts handed to
  // SetValues; a name moved here alone would label the wrong number.
  static const char* names[] = {"Mode", "Moves", "Time", "Reward", "Star 1", "Star 2", "Star 3"};
  for (size_t i = 0; i < valueFields_.size(); ++i) {
    if (i % 4 != 0) ImGui::SameLine();
    ImGui::SetNextItemWidth(48);
    ImGui::InputText(names[i], valueFields_[i].data(), valueFields_[i].size());
  }
  if (Button("Edit: show")) ShowValues();
  ImGui::SameLine();
  // Typing changes only the text fields; the map gets the values here, all seven together, while
  // the next ShowValues overwrites whatever was not confirmed.
  if (Button("Edit: confirm")) {
    std::array<std::string, 7> texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = valueFields_[i].data();
    creator_.SetValues(texts);
  }
}

void LevelCreatorScreen::DrawTests() {
  // A manual test blocks both tests by itself, and the creator can keep them off after it too. The
  // AI test also needs the job slot free, the manual test at least one tile on the board.
  const bool testsOn = creator_.TestButtonsEnabled() && !creator_.IsManualTest();
  ImGui::SetNextItemWidth(80);
  ImGui::InputText("plays", aiCount_, sizeof(aiCount_), ImGuiInputTextFlags_CharsDecimal);
  ImGui::SameLine();
  if (Button("AI test", testsOn && !job_.Busy())) StartAiTest();
  ImGui::SameLine();
  if (Button("Manual test", testsOn && creator_.Amount() > 0)) StartManualTest();
  if (!creator_.TestButtonsEnabled() && !creator_.IsManualTest())
    ImGui::TextDisabled("After a manual test the test buttons wait for Refresh");
  if (creator_.IsManualTest()) {
    ImGui::SameLine();
    if (Button("Stop manual test")) EndManualTest("Stopped");
    ImGui::Text("Time %.1f s  Stars %d  Tiles left %d", playInfo_.CurrentScore(), playInfo_.CurrentStar(),
                playInfo_.TileLeft());
    ImGui::Dummy({0, StarMarkRadius * 2});  // room for the star marks over the bar
    ImGui::ProgressBar(playInfo_.StarProgress(), {-1, 0}, "");
    DrawStarMarks(starInfo_, playInfo_.CurrentStar());
  }
  if (!testResult_.empty()) ImGui::TextUnformatted(testResult_.c_str());
}

void LevelCreatorScreen::DrawFolderPanel() {
  ImGui::Begin("Folder", nullptr, PanelFlags);
  // The tests first: their results stay in sight whatever the map panel holds.
  DrawTests();
  ImGui::Separator();
  DrawBrowse();
  ImGui::Separator();
  DrawGeneration();
  ImGui::Separator();
  DrawExports();
  ImGui::Separator();
  DrawJob();
  ImGui::End();
}

void LevelCreatorScreen::DrawBrowse() {
  const bool idle = !creator_.IsManualTest();
  if (Button("Open folder...", idle))
    picker_.Open("Browse a folder of maps", "bytes", true, creator_.SingleFilePath().parent_path(),
                 [this](const fs::path& p) { UnlessEditsLost([this, p] { Open(p); }); });
  const auto& list = creator_.BrowseList();
  // Moves by delta in the browse list, from the buttons and from a click on a row. The work is
  // wrapped because it may run only after the designer agreed to lose the edits, and it catches
  // its own errors because by then this call is long over.
  auto step = [this](int delta) {
    UnlessEditsLost([this, delta] {
      try {
        creator_.StepBrowse(delta);
        AfterLoad();
        // PollJob starts the test once no job runs. Several steps during a running job leave one
        // flag, so only the map then on the board is tested.
        aiTestPending_ = true;
      } catch (const std::exception& e) {
        Fail(e.what());
      }
    });
  };
  ImGui::SameLine();
  if (Button("Prev", idle && !list.empty())) step(-1);
  ImGui::SameLine();
  if (Button("Next", idle && !list.empty())) step(1);
  if (list.empty()) return;
  ImGui::SameLine();
  ImGui::Text("%d/%zu", creator_.BrowseIndex() + 1, list.size());
  ImGui::BeginChild("browse", {0, 190}, true);
  for (size_t i = 0; i < list.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    // No picture, no gap: Thumbnail gives null when there is no renderer or no PNG beside the map,
    // and the row is just the name.
    if (void* thumb = Thumbnail(list[i])) {
      ImGui::Image(thumb, {40, 40});
      ImGui::SameLine();
    }
    const bool current = static_cast<int>(i) == creator_.BrowseIndex();
    // StepBrowse takes a distance, not an index: a click on row 7 with row 3 open steps by 4, a
    // click on row 1 by -2. The open row ignores clicks, so it is not loaded again.
    if (ImGui::Selectable(list[i].filename().string().c_str(), current, 0, {0, 40}) && !current && idle)
      step(static_cast<int>(i) - creator_.BrowseIndex());
    ImGui::PopID();
  }
  ImGui::EndChild();
}

void LevelCreatorScreen::DrawGeneration() {
  const bool free = !job_.Busy();
  ImGui::TextWrapped("Export folder: %s", exportFolderPath.empty() ? "(none)" : exportFolderPath.c_str());
  if (Button("Export folder...", free))
    picker_.Open("Choose the export folder", "", true, exportFolderPath, [this](const fs::path& p) {
      exportFolderPath = p.string();
      SetStoreString(LevelEditorConfig::ExportKey, exportFolderPath);
    });
  ImGui::SameLine();
  if (Button("Sheet...", free))
    picker_.Open("Choose a specification sheet", "csv", false, sheetPath_.parent_path(), [this](const fs::path& p) {
      try {
        // The path and the cleared error follow only a successful read. When the sheet cannot be
        // read, the rows and the path of the sheet before stay, and they still belong together.
        rows_ = GetDataFrom(p.string());
        sheetPath_ = p;
        error_.clear();
      } catch (const std::exception& e) {
        Fail(e.what());
      }
    });
  ImGui::SameLine();
  if (Button("Generate", free && !rows_.empty())) StartGeneration(rows_, LevelEditorConfig::BuildPerFile);
  ImGui::Checkbox("Show the maps as they are built", &hasView);
  EditorUi::Record("Show the maps as they are built");
  if (!sheetPath_.empty()) ImGui::TextDisabled("%s: %zu rows", sheetPath_.filename().string().c_str(), rows_.size());

  // Same order as the fields read by StartSingleGeneration and the defaults set in the
  // constructor; the three lists have to change together.
  static const char* names[] = {"Symmetry", "Mode",   "Builds", "Map id", "Width",      "Height",
                                "Layers",   "Amount", "Fill %", "Win %",  "Objectives", "Power-ups"};
  const bool single = ImGui::TreeNode("Single generation");
  EditorUi::Record("Single generation");
  if (single) {
    for (size_t i = 0; i < genFields_.size(); ++i) {
      // The last two fields hold free text and get a line each; the ten before them stand three to
      // a line, so Win % starts a line of its own.
      const bool wide = i >= 10;
      if (i % 3 != 0 && !wide) ImGui::SameLine();
      ImGui::SetNextItemWidth(wide ? 200 : 50);
      ImGui::InputText(names[i], genFields_[i].data(), genFields_[i].size());
    }
    if (Button("Generate one level", free)) StartSingleGeneration();
    ImGui::TreePop();
  }
}

void LevelCreatorScreen::DrawExports() {
  // Exports also wait for the screenshot run, which goes on over several frames outside the job
  // slot.
  const bool free = !job_.Busy() && !screenshots_.Running();
  // A negative or unreadable count becomes 0. Unlike PlayCount this does not store the number.
  const int plays = std::max(0, std::atoi(aiCount_));
  // A local copy, so that the jobs below capture values and not the screen, whose fields the
  // panels go on changing while a job runs.
  const uint64_t seed = options_.seed;
  if (Button("Export data.csv", free)) {
    try {
      const fs::path dir = RequireExportFolder();
      // Counted before the start so the progress bar knows its end; each finished step then
      // advances by one. An error raised here goes to Fail and no job starts.
      const long total = static_cast<long>(ListMapFiles(dir).size());
      StartJob("Export data.csv", total, [dir, plays, seed](Workers& workers, BackgroundJob::Context& ctx) {
        return ExportDataCsv(dir, workers, plays, seed, [&ctx] { ctx.Advance(); }).string();
      });
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  ImGui::SameLine();
  if (Button("Thumbnails", free)) {
    try {
      const fs::path dir = RequireExportFolder();
      const long total = static_cast<long>(ThumbnailSources(dir).size());
      const bool captions = thumbnailCaptions_;
      StartJob("Thumbnails", total, [dir, captions](Workers&, BackgroundJob::Context& ctx) {
        return fmt::format("{} drawn", DrawThumbnails(
                                           dir, [&ctx] { ctx.Advance(); }, {}, captions));
      });
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  ImGui::SameLine();
  ImGui::Checkbox("Captions", &thumbnailCaptions_);
  EditorUi::Record("Captions");
  if (Button("Convert to Collect", free)) {
    try {
      const fs::path dir = RequireExportFolder();
      const long total = static_cast<long>(ListMapFiles(dir).size());
      StartJob("Convert to Collect", total, [dir, seed](Workers& workers, BackgroundJob::Context& ctx) {
        auto moves =
            ConvertToCollect(dir, workers, LevelEditorConfig::DefaultTestPlays, seed, [&ctx] { ctx.Advance(); });
        return fmt::format("{} maps converted", moves.size());
      });
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  if (Button("Event pack...", free))
    picker_.Open("Choose the event pack's folder", "", true, fs::path(exportFolderPath).parent_path(),
                 [this](const fs::path& p) { StartEventPack(p); });
  if (Button("Screenshots of shipped maps", free && !creator_.IsManualTest())) {
    try {
      // This only begins the sequence; BeforeFrame and AfterFrame carry it on around each scene
      // step in Frame.
      screenshots_.TakeScreenShot(RequireExportFolder() / "Screenshots");
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  ImGui::SameLine();
  if (Button("Shot 1: lay 1-1", free && !creator_.IsManualTest())) screenshots_.TakeScreenShotManual1();
  if (Button("Shot 2: capture", free && !creator_.IsManualTest())) {
    try {
      screenshots_.TakeScreenShotManual2(RequireExportFolder() / "Screenshots");
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  if (!screenshots_.error.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, ErrorColor);
    ImGui::TextWrapped("Screenshots: %s", screenshots_.error.c_str());
    ImGui::PopStyleColor();
  } else if (!screenshots_.status.empty()) {
    ImGui::TextDisabled("Screenshots: %s", screenshots_.status.c_str());
  }
}

void LevelCreatorScreen::DrawJob() {
  if (!job_.Busy()) {
    ImGui::TextDisabled("No job running");
    return;
  }
  ImGui::Text("%s", job_.Name().c_str());
  ImGui::ProgressBar(static_cast<float>(job_.Fraction()), {-1, 0},
                     fmt::format("{0}/{1}", job_.Done(), job_.Total()).c_str());
  ImGui::Text("%.2f s", job_.Elapsed());
  ImGui::TextWrapped("%s", job_.ProgressLine().c_str());
  // Only a request: the job stays busy until it notices and ends, and PollJob then takes its
  // outcome.
  if (Button("Stop job")) job_.RequestStop();
}

}  // namespace Mahjong
