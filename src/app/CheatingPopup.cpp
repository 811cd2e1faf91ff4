/*
 * Builds a developer panel in code and applies its inputs to the level in play and the profile.
 * Build wires the widgets to the methods, Show refills the inputs from the profile, and each
 * button then reads its inputs when pressed. Save and ResetDaily both end in SaveProfile, which
 * reports on the status line. The hooks and the param's callbacks are the panel's way out to the
 * game.
 */
#include "app/CheatingPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/Theme.h"
#include "app/UiKit.h"
#include "base/Log.h"
#include "data/DataPaths.h"
#include "data/GameConfig.h"
#include "data/KeyValueStore.h"
#include "data/UserData.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/TextInput.h"
#include "platform/Toggle.h"

namespace Mahjong {

using namespace Platform;

namespace {

constexpr float RowHeight = 110, LabelWidth = 420, InputWidth = 260, TextSize = 44;

TextInput& InputRow(GameObject& card, const char* name, const char* label, float y) {
  // The row is 420 + 260 + 20 = 700 wide, which leaves a gap of 20 between the caption on the left
  // and the field on the right; y counts from the card's top edge, so lower rows are more
  // negative.
  GameObject& row = UiKit::Rect(card, name, {0.5f, 1}, {0, y}, {LabelWidth + InputWidth + 20, RowHeight - 14});
  GameObject& caption = UiKit::Rect(row, "Caption", {0, 0.5f}, {0, 0}, {LabelWidth, RowHeight - 14});
  UiKit::RectOf(caption).SetPivot({0, 0.5f});
  UiKit::Label(caption, "Text", label, TextSize, Theme::TextSoft, TextAlign::Left);
  GameObject& field = UiKit::Rect(row, "Field", {1, 0.5f}, {0, 0}, {InputWidth, RowHeight - 14});
  UiKit::RectOf(field).SetPivot({1, 0.5f});
  UiKit::Panel(field, Theme::BarTrack);
  Text& shown = UiKit::Label(field, "Text", "", TextSize);
  auto& input = field.AddComponent<TextInput>(&shown, nullptr, 6);
  return input;
}

// Packs are numbered from 1, so the loop includes TotalPack itself. Save uses the sum as the base
// of the star limit.
int TotalMaps() {
  int total = 0;
  for (int p = 1; p <= GameConfigValues::TotalPack; ++p) total += GameConfigValues::GetTotalMapInPack(p);
  return total;
}

}  // namespace

CheatingPopup& CheatingPopup::Build(GameObject& canvas, General::UserData& userData, Hooks hooks) {
  GameObject& root = UiKit::Fill(canvas, "CheatingPopup");
  auto& p = root.AddComponent<CheatingPopup>();
  // Only the address is kept, so the profile must outlive the popup.
  p.userData = &userData;
  p.hooks = std::move(hooks);
  // The dialog sits in a child of the root because only this child is hidden. The root stays
  // active, which keeps Update running and the camera box, a sibling of the panel, visible after
  // closing.
  GameObject& panel = UiKit::Fill(root, "Panel");
  panel.AddComponent<CanvasGroup>();
  UiKit::Panel(panel, Theme::DimStrong);
  GameObject& card = UiKit::Rect(panel, "Card", {0.5f, 0.5f}, {0, 0}, {900, 1250});
  UiKit::Panel(card, Theme::Card);
  GameObject& title = UiKit::Rect(card, "Title", {0.5f, 1}, {0, -70}, {800, 100});
  UiKit::Label(title, "Text", "Developer", 64, Theme::TextTitle);
  p.winStarInput = &InputRow(card, "win-stars", "Stars to win with", -180);
  p.packInput = &InputRow(card, "pack", "Current pack", -290);
  p.mapInput = &InputRow(card, "map", "Current map", -400);
  p.totalStarInput = &InputRow(card, "total-stars", "Total stars", -510);

  GameObject& toggleRow = UiKit::Rect(card, "cam-size", {0.5f, 1}, {0, -620}, {LabelWidth + InputWidth + 20, 96});
  UiKit::Panel(toggleRow, Theme::BarTrack);
  Text& toggleText = UiKit::Label(toggleRow, "Text", "", TextSize);
  p.camSizeToggle = &toggleRow.AddComponent<Toggle>(false);
  auto showToggle = [&toggleText](bool on) { toggleText.SetText(on ? "Camera size: shown" : "Camera size: hidden"); };
  showToggle(false);
  // The handler holds its own copy of showToggle, and the label it refers to belongs to the scene,
  // so both are still valid after Build returns.
  p.camSizeToggle->onValueChanged.Join([&p, showToggle](bool on) {
    p.hasCamSize = on;
    showToggle(on);
  });

  struct Entry {
    const char* name;
    const char* text;
    Color color;
    float x, y;
    std::function<void()> action;
  };
  const Entry entries[] = {
      {"win", "Win", Theme::ButtonGo, -210, -760, [&p] { p.Win(); }},
      {"save", "Save", Theme::ButtonHint, 210, -760, [&p] { p.Save(); }},
      {"reset-daily", "Reset daily", Theme::ButtonAlt, -210, -900, [&p] { p.ResetDaily(); }},
      {"delete", "Delete all", Theme::ButtonQuit, 210, -900, [&p] { p.DeleteAll(); }},
  };
  for (const Entry& e : entries) {
    Button& b = UiKit::TextButton(card, e.name, {0.5f, 1}, {e.x, e.y}, {390, 120}, e.text, TextSize, e.color);
    // The entries array dies with Build, so the button gets a copy of the action; the action
    // captures only the popup, which stays.
    b.onClick.Join(e.action);
  }
  GameObject& statusBox = UiKit::Rect(card, "Status", {0.5f, 1}, {0, -1020}, {820, 90});
  p.status = &UiKit::Label(statusBox, "Text", "", 36, Theme::ErrorTitle);
  p.status->SetWrap(true);
  p.exitBtn = &UiKit::TextButton(card, "close", {0.5f, 0}, {0, 80}, {390, 110}, "Close", TextSize, Theme::ButtonPlain);
  p.exitBtn->onClick.Join([&p] { p.Hide(); });

  // The camera's size, at the top left while the toggle is on, also with the panel closed.
  p.camBox = &UiKit::Rect(root, "CamSize", {0, 1}, {10, -10}, {240, 60});
  UiKit::RectOf(*p.camBox).SetPivot({0, 1});
  // Taken out of raycasts so that the box does not swallow touches meant for the game beneath it.
  UiKit::Panel(*p.camBox, Theme::BarTrack).SetRaycastTarget(false);
  p.camText = &UiKit::Label(*p.camBox, "Text", "", 40);
  p.camBox->SetActive(false);

  p.SetPanel(&panel);
  panel.SetActive(false);
  return p;
}

void CheatingPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  // Passed as a copy, since the param is still needed for the cast below.
  BasePopup::Show(param);
  packInput->SetText(std::to_string(userData->currentPack));
  mapInput->SetText(std::to_string(userData->currentMap));
  totalStarInput->SetText(std::to_string(userData->currentStar));
  Say("");
  // A param of another class or null fails the cast, and the callbacks of the previous showing
  // stay in place.
  if (auto p = std::dynamic_pointer_cast<const CheatingPopupParam>(param)) {
    OnWin = p->onGameOver;
    onExit = p->onExit;
  }
}

std::optional<int> CheatingPopup::ParseInRange(const std::string& text, int lo, int hi) {
  int value = 0;
  const char* end = text.data() + text.size();
  // Checked before parsing because from_chars would accept a minus sign. "07" passes and reads as
  // 7, while "+7", " 7" and "7.5" give none.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // A number too large for int comes back as an error code, so it gives none like any other value
  // out of range.
  if (ec != std::errc() || at != end || value < lo || value > hi) return std::nullopt;
  return value;
}

void CheatingPopup::Win() {
  // Not a number reads as 0; more than three stars as three.
  const std::string& text = winStarInput->GetText();
  int star = 0;
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
    star = ParseInRange(text, 0, 999999).value_or(3);
  // "12" parses and is cut to 3 here; "9999999" is beyond the parse range and already came out as
  // 3; "-1" is not plain digits and stays 0.
  star = std::clamp(star, 0, 3);
  // Copied first, so the call below does not depend on the member if closing or the callback
  // itself shows the popup again. Deactivate gets no callback, so onExit is not run for a win.
  auto onWin = OnWin;
  Deactivate(nullptr);
  if (onWin) onWin(star);
}

bool CheatingPopup::Save() {
  // At least 1, so the range offered in the message is never empty.
  const int packs = std::max(1, GameConfigValues::TotalPack);
  const auto pack = ParseInRange(packInput->GetText(), 1, packs);
  if (!pack) {
    Say(fmt::format("Pack: a whole number from 1 to {}; nothing saved", packs));
    return false;
  }
  // The map's limit depends on the pack, so the pack has to be validated first.
  const int maps = std::max(1, GameConfigValues::GetTotalMapInPack(*pack));
  const auto map = ParseInRange(mapInput->GetText(), 1, maps);
  if (!map) {
    Say(fmt::format("Map: a whole number from 1 to {} in pack {}; nothing saved", maps, *pack));
    return false;
  }
  // Three stars a map: 200 maps in all would allow 0 to 600.
  const int stars = 3 * TotalMaps();
  const auto star = ParseInRange(totalStarInput->GetText(), 0, stars);
  if (!star) {
    Say(fmt::format("Total stars: a whole number from 0 to {}; nothing saved", stars));
    return false;
  }
  // The profile is touched only once all three inputs have passed, so a bad one leaves it as it
  // was.
  userData->currentPack = *pack;
  userData->currentMap = *map;
  userData->currentStar = *star;
  return SaveProfile();
}

bool CheatingPopup::ResetDaily() {
  userData->currentDailyLeft = GameConfigValues::MaxDailyCount;
  userData->lastDailyTime = 0;
  return SaveProfile();
}

bool CheatingPopup::SaveProfile() {
  // A failed write arrives as an exception and is turned into false here, so it does not escape
  // into the button's click handler.
  try {
    userData->Save();
    Say("Saved");
    return true;
  } catch (const std::exception& e) {
    ErrorLog(std::string("CheatingPopup: profile not saved: ") + e.what());
    Say(std::string("Not saved: ") + e.what());
    return false;
  }
}

void CheatingPopup::DeleteAll() {
  namespace fs = std::filesystem;
  try {
    // A failure here is logged and the wipe goes on with the files.
    KeyValueStore(KeyValueStore::DefaultPath()).DeleteAll();
  } catch (const std::exception& e) {
    ErrorLog(std::string("CheatingPopup: the settings store stays: ") + e.what());
  }
  // With an error code a missing folder gives an empty loop instead of an exception. Subfolders
  // are skipped.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(General::Config::DataFolderPath(), ec))
    if (entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
  userData->Reset();
  DebugLog("CheatingPopup: every save deleted");
  if (hooks.quit) hooks.quit();
}

void CheatingPopup::Update() {
  // The base call handles the back key; without it the key would not close the panel.
  BasePopup::Update();
  camBox->SetActive(hasCamSize);
  if (hasCamSize && hooks.camSize) camText->SetText(fmt::format("{:.2f}", hooks.camSize()));
}

void CheatingPopup::Say(const std::string& text) { status->SetText(text); }
const std::string& CheatingPopup::StatusShown() const { return status->GetText(); }
const std::string& CheatingPopup::CamSizeShown() const { return camText->GetText(); }

}  // namespace Mahjong
