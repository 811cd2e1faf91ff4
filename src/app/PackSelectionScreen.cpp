#include "app/PackSelectionScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/FlipElementUI.h"
#include "app/Theme.h"
#include "app/TotalStarProgressUI.h"
#include "app/UiConfig.h"
#include "app/UiKit.h"
#include "base/Log.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/UserData.h"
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
constexpr float PackCellHeight = 250, PackSpacing = 28;
constexpr int MapsPerRow = 4;
constexpr float MapCell = 216, MapGap = 24, MapRowHeight = 250;
// Grown lists keep at least this much room, canvas units before the growth (a pack cell its name
// and its stars side by side).
constexpr Vec2 GrownColumn{720, 520};
// The highest recorded map above which the map list opens scrolled to it.
constexpr int ScrollFromMap = 23;

std::string Text(std::string_view key) { return LocalizeUtils::GetText(key); }

// A padlock of two rectangles: the shackle (an outline) over the body.
void Padlock(GameObject& parent, Vec2 pos, float scale) {
  GameObject& lock = UiKit::Rect(parent, "Lock", {0.5f, 0.5f}, pos, {60 * scale, 84 * scale});
  GameObject& shackle = UiKit::Rect(lock, "Shackle", {0.5f, 1}, {0, 0}, {42 * scale, 44 * scale});
  UiKit::Panel(shackle, Theme::TextLocked).SetRaycastTarget(false);
  GameObject& hole = UiKit::Rect(shackle, "Hole", {0.5f, 0}, {0, 0}, {24 * scale, 34 * scale});
  UiKit::Panel(hole, Theme::CellLocked).SetRaycastTarget(false);
  GameObject& body = UiKit::Rect(lock, "Body", {0.5f, 0}, {0, 0}, {60 * scale, 46 * scale});
  UiKit::Panel(body, Theme::TextLocked).SetRaycastTarget(false);
}

// The direct child of that name (rows and cells are built with unique child names).
GameObject& Child(GameObject& parent, std::string_view name) {
  for (Transform* t : parent.transform().Children())
    if (t->gameObject().Name() == name) return t->gameObject();
  return parent;
}

Platform::Text& ChildText(GameObject& parent, std::string_view name) {
  return *Child(parent, name).GetComponentInChildren<Platform::Text>();
}

std::string StarLine(int stars) {
  std::string line;
  for (int i = 0; i < 3; ++i) line += i < stars ? "\u2605" : "\u2606";
  return line;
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
  contentRect.Stretch(0, BottomHeight, 0, TopHeight);
  contentRect.SetAnchors({0.5f, 0}, {0.5f, 1});
  contentRect.SetSizeDelta({UiConfig::StandardScreen[0], contentRect.SizeDelta().y});
  screen.contentRect = &contentRect;
  GameObject& packs = UiKit::Fill(content, "PackPage");
  UiKit::RectOf(packs).Stretch(40, 20, 40, 30);
  screen.scrollRect = &packs.AddComponent<ScrollList>(PackCellHeight, PackSpacing);
  screen.packListRoot = &packs;
  GameObject& maps = UiKit::Fill(content, "MapPage");
  UiKit::RectOf(maps).Stretch(40, 20, 40, 30);
  screen.mapRect = &maps.AddComponent<ScrollList>(MapRowHeight, 0);
  screen.mapListRoot = &maps;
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
  scrollRect->Setup(
      0,
      [](GameObject& c) -> GameObject& {
        GameObject& cell = CreateUiObject(c, "pack");
        Image& bg = cell.AddComponent<Image>(Theme::Cell);
        cell.AddComponent<Button>().SetTargetGraphic(&bg);
        GameObject& name = UiKit::Rect(cell, "Name", {0, 1}, {40, -30}, {600, 90});
        UiKit::RectOf(name).SetPivot({0, 1});
        UiKit::Label(name, "Text", "", 64, Color::White(), TextAlign::Left);
        GameObject& levels = UiKit::Rect(cell, "Levels", {0, 0}, {40, 40}, {600, 70});
        UiKit::RectOf(levels).SetPivot({0, 0});
        UiKit::Label(levels, "Text", "", 44, Theme::TextSoft, TextAlign::Left);
        GameObject& stars = UiKit::Rect(cell, "Stars", {1, 0.5f}, {-40, 0}, {300, 90});
        UiKit::RectOf(stars).SetPivot({1, 0.5f});
        UiKit::Label(stars, "Text", "", 56, Theme::Gold, TextAlign::Right);
        UiKit::RectOf(name).SetAnchors({0, 1}, {1, 1});
        UiKit::RectOf(name).SetSizeDelta({-80, 90});
        UiKit::RectOf(levels).SetAnchors({0, 0}, {1, 0});
        UiKit::RectOf(levels).SetSizeDelta({-80, 70});
        // Kept at the right end also in a narrower cell.
        Padlock(cell, {-120, 0}, 1.2f);
        UiKit::RectOf(Child(cell, "Lock")).SetAnchors({1, 0.5f}, {1, 0.5f});
        return cell;
      },
      [this](GameObject& item, int index) { BindPack(item, index); });
  mapRect->Setup(
      0,
      [](GameObject& c) -> GameObject& {
        GameObject& row = CreateUiObject(c, "row");
        const float start = -(MapsPerRow * MapCell + (MapsPerRow - 1) * MapGap) / 2 + MapCell / 2;
        // One slot per map, its frame drawn behind its cell: the selection hint points at slot 0.
        for (int i = 0; i < MapsPerRow; ++i) {
          GameObject& slot = UiKit::Rect(row, "Slot" + std::to_string(i), {0.5f, 0.5f},
                                         {start + i * (MapCell + MapGap), 0}, {MapCell, MapCell});
          GameObject& frame = UiKit::Rect(slot, "Frame", {0.5f, 0.5f}, {0, 0}, {MapCell + 16, MapCell + 16});
          UiKit::Panel(frame, Theme::CellCurrent).SetRaycastTarget(false);
          GameObject& cell = UiKit::Rect(slot, "map", {0.5f, 0.5f}, {0, 0}, {MapCell, MapCell});
          Image& bg = cell.AddComponent<Image>(Theme::Cell);
          cell.AddComponent<Button>().SetTargetGraphic(&bg);
          GameObject& number = UiKit::Rect(cell, "Number", {0.5f, 0.5f}, {0, 24}, {MapCell, 110});
          UiKit::Label(number, "Text", "", 84);
          GameObject& stars = UiKit::Rect(cell, "Stars", {0.5f, 0}, {0, 40}, {MapCell, 60});
          UiKit::Label(stars, "Text", "", 46, Theme::Gold);
          Padlock(cell, {0, 0}, 1.1f);
        }
        return row;
      },
      [this](GameObject& item, int row) { BindMapRow(item, row); });
}

void PackSelectionScreen::BindPack(GameObject& item, int index) {
  const int pack = index + 1;
  item.SetName(fmt::format("pack-{}", pack));
  const PackData* data = Database::IsInit() ? Database::GetPackData(pack) : nullptr;
  const int maps = GameConfigValues::GetTotalMapInPack(pack);
  const int done = data ? data->TotalCompletedMap : 0;
  const int stars = data ? data->TotalStar : 0;
  const bool locked = pack > userData->currentPack && done == 0;
  ChildText(item, "Name").SetText(fmt::format(fmt::runtime(Text("home_pack_name")), pack));
  ChildText(item, "Levels").SetText(fmt::format(fmt::runtime(Text("home_pack_levels")), done, maps));
  ChildText(item, "Stars").SetText(locked ? "" : fmt::format("\u2605 {}/{}", stars, maps * 3));
  item.GetComponent<Image>()->SetColor(locked ? Theme::CellLocked
                                              : (stars == maps * 3 ? Theme::CellDone : Theme::Cell));
  Child(item, "Lock").SetActive(locked);
  auto& button = *item.GetComponent<Button>();
  button.SetInteractable(!locked);
  button.onClick.Clear();
  button.onClick.Join([this, pack] { ToAction([this, pack] { ShowMap(pack, true); }); });
}

void PackSelectionScreen::BindMapRow(GameObject& row, int rowIndex) {
  const int count = GameConfigValues::GetTotalMapInPack(mapPackId);
  const float start = -(mapsPerRow * MapCell + (mapsPerRow - 1) * MapGap) / 2 + MapCell / 2;
  for (int i = 0; i < MapsPerRow; ++i) {
    const int map = rowIndex * mapsPerRow + i + 1;
    GameObject& slot = Child(row, "Slot" + std::to_string(i));
    GameObject& frame = Child(slot, "Frame");
    GameObject& cell = slot.transform().Children()[1]->gameObject();
    UiKit::RectOf(slot).SetAnchoredPosition({start + i * (MapCell + MapGap), 0});
    const bool exists = i < mapsPerRow && map <= count;
    slot.SetActive(exists);
    frame.SetActive(false);
    if (!exists) continue;
    cell.SetName(fmt::format("map-{}", map));
    const LevelData* record = mapsLoaded ? Database::GetMapData(map) : nullptr;
    const int stars = record ? std::clamp(record->Star, 0, 3) : 0;
    const bool frontier = mapPackId == userData->currentPack && map == userData->currentMap;
    const bool unlocked = record != nullptr || mapPackId < userData->currentPack ||
                          (mapPackId == userData->currentPack && map <= userData->currentMap);
    frame.SetActive(frontier);
    cell.GetComponent<Image>()->SetColor(!unlocked ? Theme::CellLocked : stars == 3 ? Theme::CellDone : Theme::Cell);
    ChildText(cell, "Number").SetText(unlocked ? std::to_string(map) : "");
    ChildText(cell, "Stars").SetText(unlocked ? StarLine(stars) : "");
    Child(cell, "Lock").SetActive(!unlocked);
    auto& button = *cell.GetComponent<Button>();
    button.SetInteractable(unlocked);
    button.onClick.Clear();
    const int pack = mapPackId;
    button.onClick.Join([this, pack, map] {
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
  Localize();
  auto p = std::dynamic_pointer_cast<const PackSelectionScreenParam>(param);
  if (!p) {
    Refresh();
    return;
  }
  if (p->onCompletePack) p->onCompletePack();
  current = p;
  StartRoutine(ShowTexts());
  hasUpdatedPack = false;
  if (p->packId < 0)
    ShowPack(false);
  else
    ShowMap(p->packId, false);
  leftButtonsUI->Flip(p->packId < 0);
  packListRoot->SetActive(p->packId < 0);
  mapListRoot->SetActive(p->packId >= 0);
}

void PackSelectionScreen::Localize() {
  UiKit::SetFitted(*settingBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_settings"), 44, 240);
  UiKit::SetFitted(*exitMapBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_all_packs"), 44, 240);
  UiKit::SetFitted(*showRankBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_ranks"), 44, 240);
  UiKit::SetFitted(*dailyBtn->gameObject().GetComponentInChildren<Platform::Text>(), Text("home_daily"), 46, 380);
  if (OnPackPage())
    UiKit::SetFitted(*pageTitle, Text("home_title_packs"), 64, 900);
  else
    UiKit::SetFitted(*pageTitle, fmt::format(fmt::runtime(Text("home_pack_name")), mapPackId), 64, 900);
  CheckDailyTime();
}

Routine PackSelectionScreen::ShowTexts() {
  const int total = userData->currentStar;
  const int added = userData->GetAddedStar();
  block->SetActive(true);
  // The screen lives as long as the scene: its own pointer outlives the routine.
  TotalStarProgressUI::RankUp rankUp = [this](const LevelInfo& info, std::function<void()> resume) {
    if (current && current->onRankUp)
      current->onRankUp(info, std::move(resume));
    else if (resume)
      resume();
  };
  std::function<void()> unblock = [this] { block->SetActive(false); };
  co_await starProgress->Show(total, added, std::move(rankUp), std::move(unblock));
  block->SetActive(false);
  auto p = current;
  if (p && p->onCompleteStars) p->onCompleteStars();
  co_await NextFrame{};
  if (p && p->onDailyPopup) p->onDailyPopup();
}

void PackSelectionScreen::Toggle(bool isPack) {
  packListRoot->SetActive(isPack);
  mapListRoot->SetActive(!isPack);
  leftButtonsUI->Toggle(isPack);
  if (isPack && !hasUpdatedPack) ShowPack(true);
  Localize();
}

void PackSelectionScreen::ShowPack(bool hasToggle) {
  hasUpdatedPack = true;
  if (hasToggle) Toggle(true);
  scrollRect->SetCount(0);
  scrollRect->SetCount(std::max(0, GameConfigValues::TotalPack));
  Localize();
  // The hints hold the screen until the player's first map starts.
  if (!tutorial || userData->seeSelectTutorial) return;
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
  mapsLoaded = false;
  if (Database::IsInit()) {
    try {
      highestRecorded = Database::LoadMapDataOfPack(packId);
      mapsLoaded = true;
    } catch (const std::exception& e) {
      ErrorLog(fmt::format("PackSelectionScreen: the progress of pack {} cannot be read: {}", packId, e.what()));
    }
  }
  const int count = GameConfigValues::GetTotalMapInPack(packId);
  mapRect->SetCount(0);
  mapRect->SetCount((count + mapsPerRow - 1) / mapsPerRow);
  mapRect->SetPosition(0);
  // Bring the map to play next (or the furthest one played) into view.
  int focus = packId == userData->currentPack ? userData->currentMap : 0;
  if (highestRecorded > ScrollFromMap) focus = std::max(focus, highestRecorded);
  if (focus > mapsPerRow * 3)
    StartRoutine(ScrollTo(*mapRect, static_cast<float>((focus - 1) / mapsPerRow - 1) * MapRowHeight));
  Localize();
  // Only on the way the pack hint began (the tutorial does nothing while it is not active).
  if (tutorial && tutorial->Type() == TutorialType::Selection)
    if (GameObject* firstRow = mapRect->ItemAt(0)) tutorial->ShowMapInstruction(*firstRow, [this] { PlayFirstMap(); });
}

void PackSelectionScreen::PlayFirstMap() {
  PlaySfx(&AssetHolder::clickBtn);
  tutorial->Hide();
  Hide();
  userData->seeSelectTutorial = true;
  try {
    userData->Save();
  } catch (const std::exception& e) {
    ErrorLog(fmt::format("PackSelectionScreen: profile not saved, the game goes on: {}", e.what()));
  }
  if (current && current->onPlay) current->onPlay(1, 1, false);
}

Routine PackSelectionScreen::ScrollTo(ScrollList& list, float position) {
  const float from = list.Position();
  const float duration = 0.4f;
  for (float t = 0; t < duration;) {
    co_await NextFrame{};
    t += engine().time().deltaTime;
    const float k = std::min(1.f, t / duration);
    list.SetPosition(Lerp(from, position, k * (2 - k)));
  }
}

void PackSelectionScreen::Refresh() {
  Localize();
  for (ScrollList* list : {scrollRect, mapRect}) {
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
  if (userData->currentDailyLeft <= 0) {
    if (current && current->onWaitDaily) current->onWaitDaily();
    return;
  }
  CheckDailyTime();
  Hide();
  if (!current || !current->getDailyMap || !current->onPlay) return;
  const auto [pack, map] = current->getDailyMap();
  current->onPlay(pack, map, true);
}

void PackSelectionScreen::CheckDailyTime() {
  dailyTimeLeft = userData->CheckDailyChallenge(GameConfigValues::MaxDailyCount);
  dailyCountTxt->SetText(fmt::format("{} {}", Text("home_daily_plays"), userData->currentDailyLeft));
}

void PackSelectionScreen::FitContent() {
  const auto* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!canvas) return;
  const Vec2 size = canvas->Size();
  const float room = size.y - TopHeight - BottomHeight;
  const float grow = std::max(1.f, std::min({canvas->ExtraScale(), size.x / GrownColumn.x, room / GrownColumn.y}));
  const float width = UiConfig::StandardScreen[0] / grow;
  contentRect->transform().SetLocalScale({grow, grow, 1});
  contentRect->SetSizeDelta({width, room / grow - size.y});
  // The lists' sides keep 40 units free.
  const int perRow = std::clamp(static_cast<int>((width - 80 + MapGap) / (MapCell + MapGap)), 1, MapsPerRow);
  if (perRow == mapsPerRow) return;
  mapsPerRow = perRow;
  const float position = mapRect->Position();
  mapRect->SetCount(0);
  mapRect->SetCount((GameConfigValues::GetTotalMapInPack(mapPackId) + perRow - 1) / perRow);
  mapRect->SetPosition(position);
}

void PackSelectionScreen::Update() {
  FitContent();
  if (BackKeyDown() && CanBack() && !(tutorial && tutorial->IsActive())) {
    PlaySfx(&AssetHolder::clickBtn);
    if (!OnPackPage())
      Toggle(true);
    else if (current && current->onQuit)
      current->onQuit();
  }
  if (userData->currentDailyLeft > 0) return;
  const double dt = engine().time().deltaTime;
  dailyTimeLeft -= dt;
  checkTimeLeftCounter += dt;
  if (checkTimeLeftCounter > 1) {
    checkTimeLeftCounter = 0;
    CheckDailyTime();
  }
}

}  // namespace Mahjong
