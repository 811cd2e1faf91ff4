/*
 * Shows the home screen with its two pages, a list of packs and a grid of one pack's maps, and
 * turns presses into the callbacks of the param it was shown with. Show stores that param in
 * current, starts the star count and picks the page; ShowPack and ShowMap then fill the lists
 * through BindPack and BindMapRow. The profile decides what is unlocked and the database supplies
 * stars and finished maps. Update refits the content to the window, handles the back key and runs
 * the wait for new daily plays.
 */
#include "app/PackSelectionScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/FlipElementUI.h"
#include "app/MapElementUI.h"
#include "app/Theme.h"
#include "app/TotalStarProgressUI.h"
#include "app/UiConfig.h"
#include "app/UiKit.h"
#include "base/Log.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/UserData.h"
#include "gameplay/AssetHolder.h"
#include "gameplay/AudioManager.h"
#include "gameplay/TutorialManager.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {

constexpr float TopHeight = 330, BottomHeight = 250;
constexpr float PackCellHeight = 250, PackSpacing = 28, PackBarWidth = 560;
// Maps per row: four on a phone, more where a wide window leaves the room (24 maps in 4 rows).
constexpr int MinMapsPerRow = 4, MaxMapsPerRow = 6;
constexpr float MapPageMargin = 40;
constexpr float MapCell = 216, MapGap = 24, MapRowHeight = 250;
// Grown lists keep at least this much room, canvas units before the growth (a pack cell its name
// and its stars side by side).
constexpr Vec2 GrownColumn{720, 520};
// The highest recorded map above which the map list opens scrolled to it.
constexpr int ScrollFromMap = 23;
// The map list's scroll to that map (a jump under reduced motion).
constexpr float MapScrollSeconds = 0.4f;

// Within this namespace the name hides the type Platform::Text, which is why the type is written
// in full below.
std::string Text(std::string_view key) { return LocalizeUtils::GetText(key); }

// The direct child of that name (rows and cells are built with unique child names).
GameObject& Child(GameObject& parent, std::string_view name) {
  // The names have to match those given when the item was built: a name that is not found returns
  // the parent itself, and the caller's change would land there.
  for (Transform* t : parent.transform().Children())
    if (t->gameObject().Name() == name) return t->gameObject();
  return parent;
}

Platform::Text& ChildText(GameObject& parent, std::string_view name) {
  return *Child(parent, name).GetComponentInChildren<Platform::Text>();
}

}  // namespace

PackSelectionScreen& PackSelectionScreen::Build(GameObject& canvas, General::UserData& userData,
                                                TutorialManager* tutorial) {
  GameObject& root = UiKit::Fill(canvas, "PackSelectionScreen");
  auto& screen = root.AddComponent<PackSelectionScreen>();
  screen.userData = &userData;
  screen.tutorial = tutorial;
  UiKit::Panel(root, Theme::HomeBg);

  GameObject& top = UiKit::Rect(root, "Top", {0.5f, 1}, {0, 0}, {1080, TopHeight});
  // Anchored to both top corners, so the size's x of 0 means as wide as the root, whatever the
  // window.
  UiKit::RectOf(top).SetAnchors({0, 1}, {1, 1});
  UiKit::RectOf(top).SetPivot({0.5f, 1});
  UiKit::RectOf(top).SetSizeDelta({0, TopHeight});
  UiKit::Panel(top, Theme::HomeBar);
  screen.starProgress = &TotalStarProgressUI::Build(top, {600, 40});
  GameObject& title = UiKit::Rect(top, "PageTitle", {0.5f, 0}, {0, 55}, {900, 90});
  screen.pageTitle = &UiKit::Label(title, "Text", "", 64);

  GameObject& content = UiKit::Fill(root, "Content");
  // A column of the reference width, centred: a wide window shows the lists at their own size.
  RectTransform& contentRect = UiKit::RectOf(content);
  // Stretch first gives the height, the root's less both bars. The anchors are then pulled to the
  // centre line and the width fixed, while the y that Stretch worked out is kept.
  contentRect.Stretch(0, BottomHeight, 0, TopHeight);
  contentRect.SetAnchors({0.5f, 0}, {0.5f, 1});
  contentRect.SetSizeDelta({UiConfig::StandardScreen[0], contentRect.SizeDelta().y});
  screen.contentRect = &contentRect;
  GameObject& packs = UiKit::Fill(content, "PackPage");
  UiKit::RectOf(packs).Stretch(40, 20, 40, 30);
  screen.scrollRect = &packs.AddComponent<ScrollList>(PackCellHeight, PackSpacing);
  screen.packListRoot = &packs;
  GameObject& maps = UiKit::Fill(content, "MapPage");
  UiKit::RectOf(maps).Stretch(MapPageMargin, 20, MapPageMargin, 30);
  screen.mapRect = &maps.AddComponent<ScrollList>(MapRowHeight, 0);
  screen.mapListRoot = &maps;
  // The pack page is the first one open. OnPackPage reads the pack list's active flag, so the two
  // lists have to be switched together.
  maps.SetActive(false);

  GameObject& bottom = UiKit::Rect(root, "Bottom", {0.5f, 0}, {0, 0}, {1080, BottomHeight});
  UiKit::RectOf(bottom).SetAnchors({0, 0}, {1, 0});
  UiKit::RectOf(bottom).SetPivot({0.5f, 0});
  UiKit::RectOf(bottom).SetSizeDelta({0, BottomHeight});
  UiKit::Panel(bottom, Theme::HomeBar);
  GameObject& left = UiKit::Rect(bottom, "LeftButtons", {0, 0.5f}, {40, 0}, {260, 150});
  screen.settingBtn = &UiKit::TextButton(left, "settings", {0.5f, 0.5f}, {0, 0}, {260, 150}, "", 44, Theme::ButtonAlt);
  screen.exitMapBtn = &UiKit::TextButton(left, "back", {0.5f, 0.5f}, {0, 0}, {260, 150}, "", 44, Theme::ButtonAlt);
  screen.leftButtonsUI = &left.AddComponent<FlipElementUI>(*screen.settingBtn, *screen.exitMapBtn);
  screen.leftButtonsUI->Flip(true);
  screen.dailyBtn = &UiKit::TextButton(bottom, "daily", {0.5f, 0.5f}, {0, 0}, {400, 170}, "", 46, Theme::ButtonGo);
  UiKit::RectOf(screen.dailyBtn->gameObject().GetComponentInChildren<Platform::Text>()->gameObject())
      .Stretch(0, 50, 0, 0);
  GameObject& count = UiKit::Rect(screen.dailyBtn->gameObject(), "DailyCount", {0.5f, 0}, {0, 36}, {380, 60});
  screen.dailyCountTxt = &UiKit::Label(count, "Text", "", 40, Theme::TextTitle);
  screen.showRankBtn = &UiKit::TextButton(bottom, "ranks", {1, 0.5f}, {-40, 0}, {260, 150}, "", 44, Theme::ButtonHint);

  // Built as the root's last child so that it lies over the bars and both lists.
  GameObject& block = UiKit::Fill(root, "Block");
  UiKit::Panel(block, Color::Clear());  // takes every touch while the star bar counts
  block.SetActive(false);
  screen.block = &block;
  root.SetActive(false);
  return screen;
}

void PackSelectionScreen::Init() {
  BaseScreen::Init();
  settingBtn->onClick.Join([this] {
    ToAction([this] {
      // current stays null until the first Show with a PackSelectionScreenParam, and its callbacks
      // may be empty, so both are checked before a call.
      if (current && current->onSetting) current->onSetting();
    });
  });
  showRankBtn->onClick.Join([this] {
    ToAction([this] {
      if (current && current->onShowRank) current->onShowRank();
    });
  });
  exitMapBtn->onClick.Join([this] { ToAction([this] { Toggle(true); }); });
  dailyBtn->onClick.Join([this] { ToAction([this] { PlayDaily(); }); });
  // The first function builds a blank cell and the second fills it for an index. Anything that
  // depends on the pack belongs in BindPack, because the builder is not told which pack it builds
  // for.
  scrollRect->Setup(
      0,
      [](GameObject& c) -> GameObject& {
        GameObject& cell = CreateUiObject(c, "pack");
        Image& bg = cell.AddComponent<Image>(Theme::Cell);
        cell.AddComponent<Button>().SetTargetGraphic(&bg);
        GameObject& name = UiKit::Rect(cell, "Name", {0, 1}, {40, -30}, {600, 90});
        UiKit::RectOf(name).SetPivot({0, 1});
        UiKit::Label(name, "Text", "", 64, Color::White(), TextAlign::Left);
        GameObject& levels = UiKit::Rect(cell, "Levels", {0, 0}, {40, 46}, {600, 70});
        UiKit::RectOf(levels).SetPivot({0, 0});
        UiKit::Label(levels, "Text", "", 44, Theme::TextSoft, TextAlign::Left);
        GameObject& stars = UiKit::Rect(cell, "Stars", {1, 0.5f}, {-40, 0}, {300, 90});
        UiKit::RectOf(stars).SetPivot({1, 0.5f});
        UiKit::Label(stars, "Text", "", 56, Theme::Gold, TextAlign::Right);
        // Stretched across the cell: 40 units from the left and 80 less in width leave the same 40
        // on the right.
        UiKit::RectOf(name).SetAnchors({0, 1}, {1, 1});
        UiKit::RectOf(name).SetSizeDelta({-80, 90});
        UiKit::RectOf(levels).SetAnchors({0, 0}, {1, 0});
        UiKit::RectOf(levels).SetSizeDelta({-80, 70});
        // The share of the pack's maps finished, under its level count.
        GameObject& bar = UiKit::Rect(cell, "Progress", {0, 0}, {40, 24}, {PackBarWidth, 14});
        UiKit::RectOf(bar).SetPivot({0, 0});
        UiKit::Panel(bar, Theme::BarTrack).SetRaycastTarget(false);
        GameObject& fill = UiKit::Rect(bar, "Fill", {0, 0.5f}, {0, 0}, {0, 14});
        UiKit::RectOf(fill).SetPivot({0, 0.5f});
        UiKit::Panel(fill, Theme::Gold).SetRaycastTarget(false);
        // Kept at the right end also in a narrower cell.
        Padlock(cell, {-120, 0}, 1.2f);
        // Padlock anchors its lock to the middle of the parent; here the anchor moves to the right
        // edge, which puts the lock's centre 120 units inside it.
        UiKit::RectOf(Child(cell, "Lock")).SetAnchors({1, 0.5f}, {1, 0.5f});
        return cell;
      },
      [this](GameObject& item, int index) { BindPack(item, index); });
  mapRect->Setup(
      0,
      [](GameObject& c) -> GameObject& {
        GameObject& row = CreateUiObject(c, "row");
        // One slot per map, its frame drawn behind its cell: the selection hint points at slot 0.
        for (int i = 0; i < MaxMapsPerRow; ++i) {
          GameObject& slot = UiKit::Rect(row, "Slot" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {MapCell, MapCell});
          GameObject& frame = UiKit::Rect(slot, "Frame", {0.5f, 0.5f}, {0, 0}, {MapCell + 16, MapCell + 16});
          UiKit::Panel(frame, Theme::CellCurrent).SetRaycastTarget(false);
          MapElementUI::Build(slot, MapCell);
        }
        return row;
      },
      [this](GameObject& item, int row) { BindMapRow(item, row); });
}

void PackSelectionScreen::BindPack(GameObject& item, int index) {
  const int pack = index + 1;
  item.SetName(fmt::format("pack-{}", pack));
  // Without a database the list still works: packs then show nothing finished, and locking rests
  // on the profile's current pack.
  const PackData* data = Database::IsInit() ? Database::GetPackData(pack) : nullptr;
  const int maps = GameConfigValues::GetTotalMapInPack(pack);
  const int done = data ? data->TotalCompletedMap : 0;
  const int stars = data ? data->TotalStar : 0;
  // A pack beyond the current one stays open once a map in it is finished. With current pack 3,
  // pack 4 is locked at 0 finished maps and open at 1.
  const bool locked = pack > userData->currentPack && done == 0;
  ChildText(item, "Name").SetText(fmt::format(fmt::runtime(Text("home_pack_name")), pack));
  ChildText(item, "Levels").SetText(fmt::format(fmt::runtime(Text("home_pack_levels")), done, maps));
  ChildText(item, "Stars").SetText(locked ? "" : fmt::format("\u2605 {}/{}", stars, maps * 3));
  item.GetComponent<Image>()->SetColor(locked ? Theme::CellLocked
                                              : (stars == maps * 3 ? Theme::CellDone : Theme::Cell));
  Child(item, "Lock").SetActive(locked);
  GameObject& bar = Child(item, "Progress");
  bar.SetActive(!locked);
  // With 6 of 24 maps finished the share is 0.25, which fills 140 of the bar's 560 units. A pack
  // without maps gives 0 instead of a division by zero.
  const float share = maps > 0 ? std::clamp(static_cast<float>(done) / static_cast<float>(maps), 0.f, 1.f) : 0.f;
  UiKit::RectOf(Child(bar, "Fill")).SetSizeDelta({PackBarWidth * share, 14});
  auto& button = *item.GetComponent<Button>();
  button.SetInteractable(!locked);
  // The item may have shown another pack before; its old press action has to go before the new one
  // is joined.
  button.onClick.Clear();
  button.onClick.Join([this, pack] { ToAction([this, pack] { ShowMap(pack, true); }); });
}

void PackSelectionScreen::BindMapRow(GameObject& row, int rowIndex) {
  const int count = GameConfigValues::GetTotalMapInPack(mapPackId);
  // The x of the first slot's centre, with the row centred on 0. Four columns give -(864 + 72) / 2
  // + 108 = -360, so the slots stand at -360, -120, 120 and 360.
  const float start = -(mapsPerRow * MapCell + (mapsPerRow - 1) * MapGap) / 2 + MapCell / 2;
  for (int i = 0; i < MaxMapsPerRow; ++i) {
    // Maps count from 1, rows and slots from 0: at four per row, slot 1 of row 2 is map 2 * 4 + 1
    // + 1 = 10.
    const int map = rowIndex * mapsPerRow + i + 1;
    GameObject& slot = Child(row, "Slot" + std::to_string(i));
    GameObject& frame = Child(slot, "Frame");
    // Taken by position, after the frame, because the cell is renamed for its map below and a
    // fixed name would not find it again. The builder has to keep frame first, cell second.
    GameObject& cell = slot.transform().Children()[1]->gameObject();
    const bool exists = i < mapsPerRow && map <= count;
    UiKit::RectOf(slot).SetAnchoredPosition({start + static_cast<float>(i) * (MapCell + MapGap), 0});
    slot.SetActive(exists);
    frame.SetActive(false);
    if (!exists) continue;
    cell.SetName(fmt::format("map-{}", map));
    // When the pack's records could not be read, the cells show no stars and the profile alone
    // decides which are unlocked.
    const LevelData* record = mapsLoaded ? Database::GetMapData(map) : nullptr;
    const bool frontier = mapPackId == userData->currentPack && map == userData->currentMap;
    // A recorded map is open wherever it lies. Without a record, all maps of earlier packs are
    // open, and those of the current pack up to and including the current map.
    const bool unlocked = record != nullptr || mapPackId < userData->currentPack ||
                          (mapPackId == userData->currentPack && map <= userData->currentMap);
    frame.SetActive(frontier);
    const int pack = mapPackId;
    cell.GetComponent<MapElementUI>()->Set(pack, map, record ? record->Star : 0, unlocked, [this, pack, map] {
      ToAction([this, pack, map] {
        Hide();
        if (current && current->onPlay) current->onPlay(pack, map, false);
      });
    });
  }
}

void PackSelectionScreen::Show(std::shared_ptr<const BaseScreenParam> param) {
  CheckDailyTime();
  BaseScreen::Show(param);
  userData->doShowRate = false;
  // The map page's pictures are decoded while the home screen shows.
  if (AssetHolder* holder = AssetHolder::Instance())
    if (const Canvas* canvas = gameObject().GetComponentInParent<Canvas>())
      holder->Prefetch(GameConfigValues::TotalPack, canvas->ScaleFactor(), userData->currentPack);
  auto p = std::dynamic_pointer_cast<const PackSelectionScreenParam>(param);
  // Shown without its own param, the screen keeps the earlier callbacks and the page it was on,
  // and just refreshes texts and cells.
  if (!p) {
    Localize();
    Refresh();
    return;
  }
  // Runs before the lists are filled below, so progress changed by the callback is already in what
  // they show.
  if (p->onCompletePack) p->onCompletePack();
  current = p;
  StartRoutine(ShowTexts());
  // Marks the pack list as out of date. If the screen opens on a map page, the list is filled
  // later, when Toggle first goes back to it.
  hasUpdatedPack = false;
  // A negative packId asks for the pack page, any other for that pack's maps. Both calls pass
  // false because the page and the left button are set directly below.
  if (p->packId < 0)
    ShowPack(false);
  else
    ShowMap(p->packId, false);
  leftButtonsUI->Flip(p->packId < 0);
  packListRoot->SetActive(p->packId < 0);
  mapListRoot->SetActive(p->packId >= 0);
  Localize();  // once the page is chosen: the title names it
}

void PackSelectionScreen::Localize() {
  UiKit::SetFitted(*settingBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_settings"), 44, 240);
  UiKit::SetFitted(*exitMapBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_all_packs"), 44, 240);
  UiKit::SetFitted(*showRankBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_ranks"), 44, 240);
  UiKit::SetFitted(*dailyBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_daily"), 46, 380);
  // The title names the pack from mapPackId, so the page and the pack have to be settled before
  // this call for it to be right.
  if (OnPackPage())
    UiKit::SetFitted(*pageTitle, Text("home_title_packs"), 64, 900);
  else
    UiKit::SetFitted(*pageTitle, fmt::format(fmt::runtime(Text("home_pack_name")), mapPackId), 64, 900);
  CheckDailyTime();
}

Routine PackSelectionScreen::ShowTexts() {
  const int total = userData->currentStar;
  const int added = userData->GetAddedStar();
  // Touches are held while the stars count, so a press cannot leave the screen halfway through.
  block->SetActive(true);
  // The screen lives as long as the scene: its own pointer outlives the routine.
  TotalStarProgressUI::RankUp rankUp = [this](const LevelInfo& info, std::function<void()> resume) {
    // The count goes on when resume is called. The handler takes that duty over with the callback;
    // without a handler it is called here at once, so the bar is not left waiting.
    if (current && current->onRankUp)
      current->onRankUp(info, std::move(resume));
    else if (resume)
      resume();
  };
  std::function<void()> unblock = [this] { block->SetActive(false); };
  co_await starProgress->Show(total, added, std::move(rankUp), std::move(unblock));
  // Repeated after the wait, so the screen is free even if the bar ended without calling unblock.
  block->SetActive(false);
  // The copy keeps this param alive across the next frame, so both callbacks come from the same
  // one even if the screen is shown anew with another.
  auto p = current;
  if (p && p->onCompleteStars) p->onCompleteStars();
  co_await NextFrame{};
  if (p && p->onDailyPopup) p->onDailyPopup();
}

void PackSelectionScreen::Toggle(bool isPack) {
  packListRoot->SetActive(isPack);
  mapListRoot->SetActive(!isPack);
  leftButtonsUI->Toggle(isPack);
  // ShowPack sets hasUpdatedPack before it calls Toggle again, so the nested call skips this line
  // and the two do not call each other without end.
  if (isPack && !hasUpdatedPack) ShowPack(true);
  Localize();
}

void PackSelectionScreen::ShowPack(bool hasToggle) {
  hasUpdatedPack = true;
  if (hasToggle) Toggle(true);
  // Passing through zero makes the list start over, even when the number of packs is the same and
  // just their progress has changed.
  scrollRect->SetCount(0);
  scrollRect->SetCount(std::max(0, GameConfigValues::TotalPack));
  Localize();
  // The hints hold the screen until the player's first map starts.
  if (!tutorial || userData->seeSelectTutorial) return;
  // First step of the opening hints: the pack hint leads to ShowMap for pack 1, that shows the map
  // hint, and PlayFirstMap ends them and sets seeSelectTutorial.
  tutorial->Show();
  tutorial->ShowPackInstruction(*scrollRect->Content(), [this] {
    PlaySfx(&AssetHolder::clickBtn);
    ShowMap(1, true);
  });
}

void PackSelectionScreen::ShowMap(int packId, bool hasToggle) {
  if (hasToggle) Toggle(false);
  mapPackId = packId;
  highestRecorded = 0;
  // Cleared before the read, so a failure leaves the cells without records instead of showing
  // those of the pack opened before.
  mapsLoaded = false;
  if (Database::IsInit()) {
    try {
      highestRecorded = Database::LoadMapDataOfPack(packId);
      mapsLoaded = true;
    } catch (const std::exception& e) {
      ErrorLog(fmt::format("PackSelectionScreen: the progress of pack {} cannot be read: {}", packId, e.what()));
    }
  }
  // Needs the new mapPackId, since the icons are loaded for that pack, and comes before the rows
  // are bound so that the cells can find them.
  LoadPictures();
  const int count = GameConfigValues::GetTotalMapInPack(packId);
  // The old rows go before the number of columns may change, as their maps were worked out with
  // the old number.
  mapRect->SetCount(0);
  FitMapColumns();
  // Rounded up so that a last, partly filled row is kept: 24 maps at five per row give (24 + 4) /
  // 5 = 5 rows.
  mapRect->SetCount((count + mapsPerRow - 1) / mapsPerRow);
  mapRect->SetPosition(0);
  // Bring the map to play next (or the furthest one played) into view.
  int focus = packId == userData->currentPack ? userData->currentMap : 0;
  // Records reaching past the threshold win over the current map if they lie further on; this also
  // gives a focus in packs other than the current one.
  if (highestRecorded > ScrollFromMap) focus = std::max(focus, highestRecorded);
  // Maps in the first three rows need no scroll. At four per row, map 18 is in row 4 counted from
  // 0, and the glide goes to (4 - 1) * 250 = 750, leaving one row above it.
  if (focus > mapsPerRow * 3)
    mapRect->GlideTo(static_cast<float>((focus - 1) / mapsPerRow - 1) * MapRowHeight, MapScrollSeconds);
  // Toggle wrote the title while mapPackId still held the previous pack; this call puts the new
  // pack's name there.
  Localize();
  // Only on the way the pack hint began (the tutorial does nothing while it is not active).
  if (tutorial && tutorial->Type() == TutorialType::Selection)
    if (GameObject* firstRow = mapRect->ItemAt(0)) tutorial->ShowMapInstruction(*firstRow, [this] { PlayFirstMap(); });
}

void PackSelectionScreen::PlayFirstMap() {
  PlaySfx(&AssetHolder::clickBtn);
  tutorial->Hide();
  Hide();
  // Set in memory before the save: if writing fails, the hints still stay away for the rest of
  // this run.
  userData->seeSelectTutorial = true;
  try {
    userData->Save();
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("PackSelectionScreen: profile not saved, the game goes on: {}", e.what()));
  }
  if (current && current->onPlay) current->onPlay(1, 1, false);
}

// The cells' digits and the shown pack's icons at the detail of the canvas's scale.
bool PackSelectionScreen::LoadPictures() {
  AssetHolder* holder = AssetHolder::Instance();
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!holder || !canvas) return false;
  // Noted before the load and whatever its result, so that Update does not try the same scale
  // again each frame when the load returns false.
  picturesScale = canvas->ScaleFactor();
  return holder->LoadPictures(GameConfigValues::TotalPack, picturesScale, mapPackId);
}

bool PackSelectionScreen::FitMapColumns() {
  const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  // Grown cells take fewer columns, down to one.
  const float width = (canvas ? canvas->Size().x : UiConfig::StandardScreen[0]) / grown;
  // A width of 1080 gives (1080 - 80 + 24) / 240 = 4 columns, and 1600 gives 6. Grown by 1.5, 1080
  // counts as 720 and gives 2; without growth the result would be held at 4.
  const int columns = std::clamp(static_cast<int>((width - 2 * MapPageMargin + MapGap) / (MapCell + MapGap)),
                                 grown > 1 ? 1 : MinMapsPerRow, MaxMapsPerRow);
  // True is returned just for a real change, which tells Update to rebuild the rows.
  if (columns == mapsPerRow) return false;
  mapsPerRow = columns;
  // The page grows past the column of the reference width on both sides (its frames included).
  const float grid = static_cast<float>(columns) * (MapCell + MapGap) - MapGap + 16;
  // Taking 1080 as the reference width, four columns need 952 and keep the margin of 40. Six need
  // 1432, so the margin becomes (1080 - 1432) / 2 = -176 and the page reaches that far out on both
  // sides.
  const float side = std::min(MapPageMargin, (UiConfig::StandardScreen[0] / grown - grid) / 2);
  UiKit::RectOf(*mapListRoot).Stretch(side, 20, side, 30);
  return true;
}

void PackSelectionScreen::Refresh() {
  Localize();
  // The map cells fetch their icons and digits when bound, so the pictures are loaded before the
  // lists are filled again.
  if (!OnPackPage()) LoadPictures();
  for (ScrollList* list : {scrollRect, mapRect}) {
    // Position and count are read before the list is emptied and put back afterwards, so the
    // player stays at the same place.
    const float position = list->Position();
    const int count = list->Count();
    list->SetCount(0);
    list->SetCount(count);
    list->SetPosition(position);
  }
}

bool PackSelectionScreen::OnPackPage() const { return packListRoot->ActiveSelf(); }
bool PackSelectionScreen::Blocked() const { return block->ActiveSelf(); }
const std::string& PackSelectionScreen::DailyCountShown() const { return dailyCountTxt->GetText(); }

void PackSelectionScreen::PlayDaily() {
  // With no plays left the screen stays open and the wait is handed to onWaitDaily; the steps
  // below, which hide it, are for a play that can start.
  if (userData->currentDailyLeft <= 0) {
    if (current && current->onWaitDaily) current->onWaitDaily();
    return;
  }
  CheckDailyTime();
  Hide();
  if (!current || !current->getDailyMap || !current->onPlay) return;
  const auto [pack, map] = current->getDailyMap();
  // The last argument marks a daily play; the map cells and PlayFirstMap pass false.
  current->onPlay(pack, map, true);
}

void PackSelectionScreen::CheckDailyTime() {
  // The result is kept as the time left, which Update lowers by the frame time until the next
  // check sets it afresh.
  dailyTimeLeft = userData->CheckDailyChallenge(GameConfigValues::MaxDailyCount);
  UiKit::SetFitted(*dailyCountTxt, fmt::format("{} {}", Text("home_daily_plays"), userData->currentDailyLeft), 40, 360);
}

void PackSelectionScreen::FitContent() {
  const auto* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!canvas) return;
  const Vec2 size = canvas->Size();
  const float room = size.y - TopHeight - BottomHeight;
  // Growth is held to what the column can bear and does not fall below 1. With an extra scale of 2
  // on a 1080 x 1920 canvas, the width allows 1080 / 720 = 1.5 and the height 1340 / 520 = 2.58,
  // so 1.5 is used.
  grown = std::max(1.f, std::min({canvas->ExtraScale(), size.x / GrownColumn.x, room / GrownColumn.y}));
  contentRect->transform().SetLocalScale({grown, grown, 1});
  // The sizes are divided by the growth because the scale multiplies them again. The y is relative
  // to the full canvas height, so room / grown - size.y leaves a height of room / grown, drawn as
  // room.
  contentRect->SetSizeDelta({UiConfig::StandardScreen[0] / grown, room / grown - size.y});
}

void PackSelectionScreen::Update() {
  // Comes first because FitMapColumns works with the grown value set here.
  FitContent();
  // A resized window may hold another number of map columns, or want the pictures at another level.
  if (!OnPackPage()) {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    // Kept as a statement of its own: inside the condition below, a change of columns would skip
    // the picture load.
    const bool columns = FitMapColumns();
    const bool pictures = canvas && canvas->ScaleFactor() != picturesScale && LoadPictures();
    if (columns || pictures) {
      const int count = GameConfigValues::GetTotalMapInPack(mapPackId);
      // Both a new number of columns and new pictures need the cells bound again, so the rows are
      // dropped and made anew.
      mapRect->SetCount(0);
      mapRect->SetCount((count + mapsPerRow - 1) / mapsPerRow);
    }
  }
  // Back leaves the map page for the pack page and, from there, asks to quit. While the hints are
  // active it does nothing, so their steps cannot be left halfway.
  if (BackKeyDown() && CanBack() && !(tutorial && tutorial->IsActive())) {
    PlaySfx(&AssetHolder::clickBtn);
    if (!OnPackPage())
      Toggle(true);
    else if (current && current->onQuit)
      current->onQuit();
  }
  // The wait for new plays is of interest just when none are left, so nothing after this line runs
  // otherwise.
  if (userData->currentDailyLeft > 0) return;
  const double dt = engine().time().deltaTime;
  dailyTimeLeft -= dt;
  checkTimeLeftCounter += dt;
  // The profile is asked again about once a second rather than each frame; the time left lowered
  // above is replaced by its answer.
  if (checkTimeLeftCounter > 1) {
    checkTimeLeftCounter = 0;
    CheckDailyTime();
  }
}

}  // namespace Mahjong
