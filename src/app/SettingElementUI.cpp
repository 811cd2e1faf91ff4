#include "app/SettingElementUI.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/Languages.h"
#include "app/Theme.h"
#include "app/ToggleController.h"
#include "app/UiKit.h"
#include "data/GameConfig.h"
#include "data/UserData.h"
#include "gameplay/AudioManager.h"
#include "gameplay/TileSprites.h"
#include "platform/Assets.h"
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
#include "services/TrackingManager.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {

// Seven rows and the tile samples fit above the pause screen's buttons.
constexpr float RowHeight = 130, RowWidth = 880, SamplesGap = 140, LabelSize = 50, ValueSize = 48;
// A label's box, left of its row's controls; a long label takes two lines of it.
constexpr float LabelWidth = 420, StackedLabelHeight = 100;
// A larger interface in a narrow window: each label above its controls, in a taller row as wide as
// the list (its controls stay at the right edge where the flat rows had them, under a pointer that
// stepped the size). The tile samples span no more than StackedSpan.
constexpr float StackedRow = 210, StackedSpan = 500, StackedGap = 150;
constexpr float StackedHeight = 7 * StackedRow + StackedGap, FlatHeight = 7 * RowHeight + SamplesGap;
// Room kept free at either side of the page in a wide window.
constexpr float SideMargin = 40;
// A larger interface in a wide window: the first three rows and the samples in one column, the
// other four beside them, when that shows them all larger than one column could.
constexpr float ColumnGap = 100, TwoColumnsWidth = 2 * RowWidth + ColumnGap;
constexpr float TwoColumnsHeight = 3 * RowHeight + SamplesGap;
constexpr size_t FirstColumnRows = 3;
// Grown no further than the room still shows this many stacked rows at once.
constexpr float StackedShown = 4;
// Tile kinds shown as samples of a tile set.
constexpr std::array<int, 4> SampleTileTypes{1, 10, 19, 28};
// The samples' row, left to right: the set's background sample, then its tiles; its span stays
// within StackedSpan so that the stacked layout still shows it whole.
constexpr float SampleHeight = 124, BgSampleWidth = 70, SampleGap = 10, SampleStep = 106;
constexpr float SampleLeft = -(BgSampleWidth + 4 * SampleStep) / 2;

}  // namespace

std::string SettingElementUI::TrackTitle(const std::string& name) {
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return LocalizeUtils::GetText("settings_track_none");
  // The table's title of the track's number when it has one, else the name's own title.
  const std::string key = "bgm_" + name.substr(0, underscore);
  if (LocalizeUtils::Find(key)) return LocalizeUtils::GetText(key);
  return name.substr(underscore + 1);
}

SettingElementUI& SettingElementUI::Build(GameObject& parent, General::UserData& userData, Hooks hooks) {
  // The rows scroll when they are larger than the room the page leaves them.
  auto& list = parent.AddComponent<ScrollList>(StackedHeight);
  GameObject& root = UiKit::Fill(*list.Content(), "Settings");
  list.Setup(
      1, [&root](GameObject&) -> GameObject& { return root; }, nullptr);
  auto& ui = root.AddComponent<SettingElementUI>();
  ui.list = &list;
  ui.room = UiKit::RectOf(parent).SizeDelta().y;
  ui.userData = &userData;
  ui.hooks = std::move(hooks);
  auto row = [&](int i, const char* name) -> GameObject& {
    GameObject& r = UiKit::Rect(root, name, {0.5f, 1}, {0, 0}, {RowWidth, RowHeight});
    ui.rows[static_cast<size_t>(i)] = &r;
    GameObject& label = UiKit::Rect(r, "Label", {0, 0.5f}, {0, 0}, {LabelWidth, RowHeight});
    UiKit::RectOf(label).SetPivot({0, 0.5f});
    ui.labels[static_cast<size_t>(i)] = &UiKit::Label(label, "Text", "", LabelSize, Color::White(), TextAlign::Left);
    return r;
  };
  auto stepper = [&](GameObject& r, const char* prev, const char* next, Text*& value, Button*& prevBtn,
                     Button*& nextBtn) {
    prevBtn = &UiKit::TextButton(r, prev, {1, 0.5f}, {-360, 0}, {90, 90}, "<", 52, Theme::ButtonPlain);
    nextBtn = &UiKit::TextButton(r, next, {1, 0.5f}, {0, 0}, {90, 90}, ">", 52, Theme::ButtonPlain);
    GameObject& v = UiKit::Rect(r, "Value", {1, 0.5f}, {-100, 0}, {250, 90});
    value = &UiKit::Label(v, "Text", "", ValueSize, Theme::TextTitle);
  };
  ui.musicToggle = &ToggleController::Build(row(0, "MusicRow"), "music", {0, 0});
  ui.soundToggle = &ToggleController::Build(row(1, "SoundRow"), "sound", {0, 0});
  GameObject& tiles = row(2, "TileSetRow");
  stepper(tiles, "tileset-prev", "tileset-next", ui.tileSetTxt, ui.prevTileSetBtn, ui.nextTileSetBtn);
  GameObject& samples = UiKit::Rect(root, "Samples", {0.5f, 1}, {0, 0}, {RowWidth, 130});
  ui.samples = &samples;
  GameObject& bg = UiKit::Rect(samples, "Background", {0.5f, 0.5f}, {SampleLeft + BgSampleWidth / 2, 0},
                               {BgSampleWidth, SampleHeight});
  ui.bgSampleImg = &bg.AddComponent<Image>();
  ui.bgSampleImg->SetRaycastTarget(false);
  ui.bgSampleImg->SetPreserveAspect(true);
  for (size_t i = 0; i < ui.tileSetImg.size(); ++i) {
    const float x = SampleLeft + BgSampleWidth + SampleGap + SampleStep * static_cast<float>(i) + SampleStep / 2;
    GameObject& body = UiKit::Rect(samples, "Sample" + std::to_string(i), {0.5f, 0.5f}, {x, 0}, {96, SampleHeight});
    ui.tileBodyImg[i] = &body.AddComponent<Image>();
    ui.tileBodyImg[i]->SetRaycastTarget(false);
    GameObject& face = UiKit::Rect(body, "Face", {0.5f, 0.5f}, {0, 0}, {96, SampleHeight});
    ui.tileSetImg[i] = &face.AddComponent<Image>();
    ui.tileSetImg[i]->SetRaycastTarget(false);
  }
  stepper(row(3, "TrackRow"), "track-prev", "track-next", ui.bgmTxt, ui.prevBgmBtn, ui.nextBgmBtn);
  GameObject& lang = row(4, "LanguageRow");
  ui.languageBtn =
      &UiKit::TextButton(lang, "language-next", {1, 0.5f}, {0, 0}, {450, 100}, "", ValueSize, Theme::ButtonPlain);
  ui.languageTxt = ui.languageBtn->gameObject().GetComponentInChildren<Text>();
  stepper(row(5, "UiScaleRow"), "ui-scale-prev", "ui-scale-next", ui.uiScaleTxt, ui.prevUiScaleBtn, ui.nextUiScaleBtn);
  ui.motionToggle = &ToggleController::Build(row(6, "MotionRow"), "reduce-motion", {0, 0});
  ui.Arrange(1, Layout::Flat);
  return ui;
}

void SettingElementUI::LateUpdate() {
  // A set change the game applied later (it waited for a deal to end) shows once it is there.
  if (samplesSet != TileSprites::CurrentSet()) ShowSamples();
  const auto* canvas = gameObject().GetComponentInParent<Canvas>();
  if (!canvas) return;
  // The part of the interface size that neither the canvas nor the page's own fit could show. A page
  // that fills the window's height shrinks by as much as the canvas grew for it: that share of the
  // growth is not shown either.
  float page = 1;
  for (const Transform* t = list->transform().Parent(); t && t != &canvas->transform(); t = t->Parent())
    page *= t->LocalScale().x;
  page = std::max(0.01f, page);
  const float grown = canvas->UiScale() / canvas->ExtraScale();  // what the canvas took
  const float wanted = canvas->ExtraScale() * std::min(1.f, page * grown) / page;
  // A wide window has the width for the rows flat at that size; a narrow one stacks them.
  const float width = (canvas->Size().x - 2 * SideMargin) / page;
  Layout layout = wanted > 1.05f && width < RowWidth * wanted ? Layout::Stacked : Layout::Flat;
  float scale = 1;
  if (layout == Layout::Stacked) {
    scale = std::max(1.05f, std::min({wanted, RowWidth / StackedSpan, room / (StackedShown * StackedRow)}));
  } else if (wanted > 1.05f || arrangedLayout == Layout::TwoColumns) {
    if (wanted > 1.05f) scale = std::max(1.f, std::min(wanted, room / (StackedShown * RowHeight)));
    // Two columns where they show every row larger than one column shows them whole. Once so, they
    // stay while they show the rows as large as one column would: a size stepped with the pointer
    // on the right column's control keeps that control under it.
    const float oneColumn = std::min({wanted, room / FlatHeight, width / RowWidth});
    const float twoColumns = std::min({wanted, room / TwoColumnsHeight, width / TwoColumnsWidth});
    const bool kept = arrangedLayout == Layout::TwoColumns && twoColumns >= 0.999f * oneColumn;
    if (twoColumns > 1.05f * oneColumn || kept) layout = Layout::TwoColumns, scale = twoColumns;
  }
  if (scale != arranged || layout != arrangedLayout || room != arrangedRoom) Arrange(scale, layout);
}

void SettingElementUI::Arrange(float scale, Layout layout) {
  arranged = scale;
  arrangedLayout = layout;
  arrangedRoom = room;
  const bool stacked = layout == Layout::Stacked, two = layout == Layout::TwoColumns;
  const float height = stacked ? StackedRow : RowHeight;
  const float column = (RowWidth + ColumnGap) / 2;  // a column's centre off the middle
  for (size_t i = 0; i < rows.size(); ++i) {
    RectTransform& r = UiKit::RectOf(*rows[i]);
    const bool second = two && i >= FirstColumnRows;
    const float at = static_cast<float>(second ? i - FirstColumnRows : i);
    const float gap = i >= FirstColumnRows && !two ? (stacked ? StackedGap : SamplesGap) : 0;
    r.SetSizeDelta({stacked ? RowWidth / scale : RowWidth, height});
    const float top = stacked ? height * at : height * (at + 0.5f);
    r.SetAnchoredPosition({two ? (second ? column : -column) : 0, -top - gap});
    for (Transform* child : rows[i]->transform().Children()) {
      RectTransform& c = UiKit::RectOf(child->gameObject());
      if (child->gameObject().Name() == "Label") {
        c.SetAnchors({0, stacked ? 0.75f : 0.5f}, {0, stacked ? 0.75f : 0.5f});
        c.SetSizeDelta({LabelWidth, stacked ? StackedLabelHeight : RowHeight});
      } else {
        c.SetAnchors({1, stacked ? 0.3f : 0.5f}, {1, stacked ? 0.3f : 0.5f});
      }
    }
  }
  FitLabels();  // a stacked label's box is lower
  UiKit::RectOf(*samples).SetAnchoredPosition(
      {two ? -column : 0, stacked ? -3 * StackedRow - 10 : -RowHeight * 3 - 70});
  // The list fills the page's room, shown `scale` times larger, and scrolls only when its rows are
  // taller than that (it keeps the control last used in view through a relayout).
  list->transform().SetLocalScale({scale, scale, 1});
  list->SetItemHeight(stacked ? StackedHeight : two ? TwoColumnsHeight : FlatHeight);
  const float listWidth = stacked ? RowWidth / scale : two ? TwoColumnsWidth : RowWidth;
  UiKit::RectOf(list->gameObject()).SetSizeDelta({listWidth, room / scale});
}

void SettingElementUI::FitLabels() {
  static constexpr std::array<const char*, 7> keys{"settings_music",        "settings_sound",    "settings_tileset",
                                                   "settings_track",        "settings_language", "settings_ui_scale",
                                                   "settings_reduce_motion"};
  const float height = arrangedLayout == Layout::Stacked ? StackedLabelHeight : RowHeight;
  for (size_t i = 0; i < labels.size(); ++i)
    UiKit::SetFittedLines(*labels[i], LocalizeUtils::GetText(keys[i]), LabelSize, LabelWidth, height);
}

void SettingElementUI::Init(std::function<int(int)> skin) {
  if (isInit) return;
  isInit = true;
  changeSkin = std::move(skin);
  musicToggle->OnValueChange.Join([this](bool on) { ToggleMusic(on); });
  soundToggle->OnValueChange.Join([this](bool on) { ToggleSound(on); });
  auto skinStep = [this](int step) {
    PlaySfx(&AssetHolder::clickBtn);
    if (changeSkin) UpdateImages(changeSkin(step));
  };
  nextTileSetBtn->onClick.Join([skinStep] { skinStep(1); });
  prevTileSetBtn->onClick.Join([skinStep] { skinStep(-1); });
  nextBgmBtn->onClick.Join([this] {
    PlaySfx(&AssetHolder::clickBtn);
    UpdateBgm(1);
  });
  prevBgmBtn->onClick.Join([this] {
    PlaySfx(&AssetHolder::clickBtn);
    UpdateBgm(-1);
  });
  languageBtn->onClick.Join([this] {
    PlaySfx(&AssetHolder::clickBtn);
    if (hooks.nextLanguage) hooks.nextLanguage();
  });
  nextUiScaleBtn->onClick.Join([this] {
    PlaySfx(&AssetHolder::clickBtn);
    UpdateUiScale(1);
  });
  prevUiScaleBtn->onClick.Join([this] {
    PlaySfx(&AssetHolder::clickBtn);
    UpdateUiScale(-1);
  });
  motionToggle->OnValueChange.Join([this](bool on) { ToggleReduceMotion(on); });
}

void SettingElementUI::Show() {
  musicToggle->Setup(userData->hasMusic);
  soundToggle->Setup(userData->hasSound);
  motionToggle->Setup(userData->reduceMotion);
  uiScaleTxt->SetText(fmt::format("{}%", userData->uiScale));
  UpdateImages(userData->currentSkin);
  initialInfo.Refresh(soundToggle->IsOn(), userData->currentSkin, userData->bgmName);
  const auto& names = GameConfigValues::BgmNames;
  const auto found = std::find(names.begin(), names.end(), userData->bgmName);
  currentBgmIdx = found == names.end() ? -1 : static_cast<int>(found - names.begin());
  Localize();
}

void SettingElementUI::Localize() {
  FitLabels();
  UiKit::SetFitted(*bgmTxt, TrackTitle(userData->bgmName), ValueSize, 250);
  UiKit::SetFitted(*languageTxt, std::string(EntryOf(LocalizeUtils::CurrentLanguage()).name), ValueSize, 420);
  for (ToggleController* t : {musicToggle, soundToggle, motionToggle}) t->Localize();
}

bool SettingElementUI::SettingsChanged() const {
  return initialInfo.IsDiff(soundToggle->IsOn(), userData->currentSkin, userData->bgmName);
}

void SettingElementUI::Hide() {
  if (SettingsChanged()) TrackingManager::TrackSettings(soundToggle->IsOn(), userData->currentSkin, userData->bgmName);
  if (hooks.save) hooks.save();
  engine().assets().UnloadUnused();
}

void SettingElementUI::ToggleMusic(bool on) {
  userData->hasMusic = on;
  if (hooks.save) hooks.save();
  PlaySfx(&AssetHolder::clickBtn);
  if (hooks.updateMusic) hooks.updateMusic();
}

void SettingElementUI::ToggleSound(bool on) {
  userData->hasSound = on;
  if (hooks.save) hooks.save();
  PlaySfx(&AssetHolder::clickBtn);  // heard only when sound is now on
}

void SettingElementUI::ToggleReduceMotion(bool on) {
  userData->reduceMotion = on;
  if (hooks.save) hooks.save();
  PlaySfx(&AssetHolder::clickBtn);
}

void SettingElementUI::UpdateUiScale(int step) {
  using General::UserData;
  userData->uiScale = std::clamp(userData->uiScale + step * UiScaleStep, UserData::UiScaleMin, UserData::UiScaleMax);
  uiScaleTxt->SetText(fmt::format("{}%", userData->uiScale));
  if (hooks.save) hooks.save();
}

void SettingElementUI::UpdateImages(int skin) {
  const int total = std::max(1, GameConfigValues::TotalTileset);
  tileSetTxt->SetText(fmt::format("{}/{}", skin + 1, total));
  ShowSamples();
}

void SettingElementUI::ShowSamples() {
  samplesSet = TileSprites::CurrentSet();
  bgSampleImg->SetSprite(TileSprites::BgSample);
  // Each tile as the board draws it: the set's body in its tint and the face on it, both at the
  // body's scale and meeting at their pivots.
  const Sprite& body = TileSprites::Body;
  const Vec2 bodySize = body.WorldSize();
  const float unit = bodySize.y > 0 ? SampleHeight / bodySize.y : 0;
  for (size_t i = 0; i < tileSetImg.size(); ++i) {
    tileBodyImg[i]->SetSprite(body);
    tileBodyImg[i]->SetColor(TileSprites::NormalColor);
    UiKit::RectOf(tileBodyImg[i]->gameObject()).SetSizeDelta({bodySize.x * unit, SampleHeight});
    const Sprite& face = TileSprites::GetSprite(SampleTileTypes[i], ObjectiveType::None);
    tileSetImg[i]->SetSprite(face);
    tileSetImg[i]->SetColor(TileSprites::NormalColor);
    const Vec2 faceSize = face.WorldSize();
    RectTransform& f = UiKit::RectOf(tileSetImg[i]->gameObject());
    f.SetSizeDelta({faceSize.x * unit, faceSize.y * unit});
    f.SetAnchoredPosition({((0.5f - face.pivot.x) * faceSize.x - (0.5f - body.pivot.x) * bodySize.x) * unit,
                           ((0.5f - face.pivot.y) * faceSize.y - (0.5f - body.pivot.y) * bodySize.y) * unit});
  }
}

void SettingElementUI::UpdateBgm(int step) {
  const auto& names = GameConfigValues::BgmNames;
  if (names.empty()) return;  // nothing to step through
  const int count = static_cast<int>(names.size());
  // A track not in the list counts as -1: "next" goes to the first, "previous" to the last.
  if (currentBgmIdx < 0)
    currentBgmIdx = step > 0 ? 0 : count - 1;
  else
    currentBgmIdx = ((currentBgmIdx + step) % count + count) % count;
  userData->bgmName = names[static_cast<size_t>(currentBgmIdx)];
  UiKit::SetFitted(*bgmTxt, TrackTitle(userData->bgmName), ValueSize, 250);
  if (hooks.playTrack) hooks.playTrack(userData->bgmName);
  if (hooks.save) hooks.save();
}

const std::string& SettingElementUI::TileSetShown() const { return tileSetTxt->GetText(); }
const std::string& SettingElementUI::TrackShown() const { return bgmTxt->GetText(); }
const std::string& SettingElementUI::LanguageShown() const { return languageTxt->GetText(); }
const std::string& SettingElementUI::UiScaleShown() const { return uiScaleTxt->GetText(); }

}  // namespace Mahjong
