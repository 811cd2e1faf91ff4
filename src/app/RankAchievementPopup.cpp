/*
 * Builds a card with a fixed set of row widgets once and refills them from the LevelUtils table at
 * each Show. Build leaves the texts blank and the panel inactive; Show then sets texts, colours
 * and row visibility from the star total in its param. RowsShown reads the same widgets back, so
 * it gives what the last Show wrote.
 */
#include "app/RankAchievementPopup.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/FitToCanvas.h"
#include "app/MessagePopup.h"
#include "app/Theme.h"
#include "app/UiKit.h"
#include "data/LevelUtils.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace Mahjong {

using namespace Platform;
using Localization::LocalizeUtils;

namespace {
// Also the step between rows: row 0 is placed at -190 - 43 = -233 from the card's top, row 1 at
// -319.
constexpr float RowHeight = 86;
}

RankAchievementPopup& RankAchievementPopup::Build(GameObject& canvas) {
  GameObject& root = UiKit::Fill(canvas, "RankAchievementPopup");
  auto& popup = root.AddComponent<RankAchievementPopup>();
  GameObject& panel = UiKit::Fill(root, "Panel");
  panel.AddComponent<CanvasGroup>();
  UiKit::Panel(panel, Theme::DimStrong);
  GameObject& card = UiKit::Rect(panel, "Card", {0.5f, 0.5f}, {0, 0}, {940, 1660});
  UiKit::Panel(card, Theme::Card);
  card.AddComponent<FitToCanvas>(Vec2{940, 1660}, Vec2{40, 40});
  GameObject& titleBox = UiKit::Rect(card, "Title", {0.5f, 1}, {0, -90}, {860, 110});
  popup.title = &UiKit::Label(titleBox, "Text", "", 76, Theme::TextTitle);
  for (int i = 0; i < MaxRows; ++i) {
    GameObject& row = UiKit::Rect(card, "Row" + std::to_string(i), {0.5f, 1},
                                  {0, -190 - RowHeight * (static_cast<float>(i) + 0.5f)}, {860, RowHeight});
    GameObject& mark = UiKit::Rect(row, "Mark", {0, 0.5f}, {40, 0}, {70, RowHeight});
    GameObject& name = UiKit::Rect(row, "Name", {0, 0.5f}, {100, 0}, {520, RowHeight});
    // With the pivot on its left edge, the box starts 100 from the row's left, whatever its width.
    UiKit::RectOf(name).SetPivot({0, 0.5f});
    GameObject& progress = UiKit::Rect(row, "Progress", {1, 0.5f}, {-20, 0}, {260, RowHeight});
    UiKit::RectOf(progress).SetPivot({1, 0.5f});
    // The order must match Row's fields; three of them are Text pointers, so a swap would still
    // compile.
    popup.rows[static_cast<size_t>(i)] = {&row, &UiKit::Label(mark, "Text", "", 50, Theme::Gold),
                                          &UiKit::Label(name, "Text", "", 46, Color::White(), TextAlign::Left),
                                          &UiKit::Label(progress, "Text", "", 44, Color::White(), TextAlign::Right)};
  }
  popup.exitBtn = &UiKit::TextButton(card, "close", {0.5f, 0}, {0, 100}, {360, 120}, "", 50, Theme::ButtonGo);
  popup.SetPanel(&panel);
  panel.SetActive(false);
  return popup;
}

void RankAchievementPopup::Init() {
  BasePopup::Init();
  exitBtn->onClick.Join([this] { ToExit(); });
}

void RankAchievementPopup::Show(std::shared_ptr<const BasePopupParam> param) {
  BasePopup::Show(param);
  // Cleared after the base call, so no exit callback from the param is kept here.
  onExit = nullptr;
  UiKit::SetFitted(*title, LocalizeUtils::GetText("ranks_title"), 76, 860);
  UiKit::SetFitted(*exitBtn->gameObject().GetComponentInChildren<Text>(), LocalizeUtils::GetText("common_close"), 50,
                   330);
  // A null param, or one of another type, counts as zero stars.
  auto p = std::dynamic_pointer_cast<const RankAchievementPopupParam>(param);
  const int total = p ? p->totalStar : 0;
  const LevelInfo& current = LevelUtils::GetCurrentLv(total);
  const auto& all = LevelUtils::All();
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    // Rows past the end of the rank table are hidden; ranks past MaxRows get no row.
    row.object->SetActive(i < all.size());
    if (i >= all.size()) continue;
    const LevelInfo& rank = all[i];
    // A rank is reached once the amount of the one before it is met, and the first from the start.
    // With amounts 10 and 30 and a total of 12, rows 0 and 1 are marked and row 2 is not.
    const bool reached = i == 0 || total >= all[i - 1].amount;
    const Color color = rank.level < current.level    ? Theme::Gold
                        : rank.level == current.level ? Theme::TextTitle
                                                      : Theme::TextLocked;
    row.mark->SetText(reached ? "\u2714" : "");
    row.name->SetText(RankName(rank));
    row.name->SetColor(color);
    const bool last = rank.level == LevelUtils::MaxLevel().level;
    // The last rank shows its amount alone. The others cap the total at their amount: 12 stars
    // read 10/10 on the first rank and 12/30 on the second.
    row.progress->SetText(last ? fmt::format("\u2605 {}", rank.amount)
                               : fmt::format("\u2605 {}/{}", std::min(rank.amount, total), rank.amount));
    row.progress->SetColor(color);
  }
}

// Needs Build first, as the row pointers are null until then. A rank not reached has an empty
// mark, so its string starts with a space.
std::vector<std::string> RankAchievementPopup::RowsShown() const {
  std::vector<std::string> out;
  for (const Row& row : rows)
    if (row.object->ActiveSelf())
      out.push_back(fmt::format("{} {} {}", row.mark->GetText(), row.name->GetText(), row.progress->GetText()));
  return out;
}

}  // namespace Mahjong
