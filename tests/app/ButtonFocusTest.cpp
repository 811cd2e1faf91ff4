#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ButtonFocus.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/ScrollList.h"

namespace Mahjong {
namespace {

using Platform::Key;
using Platform::Vec2;

// A screen of two buttons and, over it, a popup: a full-screen shade and a card with a close
// button in its top right corner and two buttons side by side below.
class ButtonFocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = TestSupport::MakeEngine();
    auto& scene = engine->scene();
    auto& screenCanvas = scene.CreateObject("Screen");
    screenCanvas.AddComponent<Platform::Canvas>();
    Add(screenCanvas, "play", {0.5f, 0.5f}, {0, 200});
    Add(screenCanvas, "settings", {0.5f, 0.5f}, {0, -200});
    auto& popupCanvas = scene.CreateObject("Popups");
    popupCanvas.AddComponent<Platform::Canvas>(Vec2{1080, 1920}, 0.5f, 10);
    popup = &UiKit::Fill(popupCanvas, "Popup");
    UiKit::Panel(*popup, {0, 0, 0, 0.5f});
    Add(*popup, "yes", {0.5f, 0.5f}, {200, -100});
    Add(*popup, "no", {0.5f, 0.5f}, {-200, -100});
    Add(*popup, "close", {0.5f, 0.5f}, {300, 300});
    focus = &ButtonFocus::Create(scene);
    engine->Step();
  }
  void Add(Platform::GameObject& parent, const char* name, Vec2 anchor, Vec2 pos) {
    auto& b = UiKit::TextButton(parent, name, anchor, pos, {300, 120}, name, 40, Platform::Color::White());
    b.onClick.Join([this, name] { clicked.push_back(name); });
  }
  void Press(Key key, bool shift = false) {
    if (shift) engine->input().InjectKey(Key::LeftShift, true);
    engine->input().InjectKey(key, true);
    engine->Step();
    engine->input().InjectKey(key, false);
    if (shift) engine->input().InjectKey(Key::LeftShift, false);
    engine->Step();
  }
  std::string Focused() const { return focus->Focused() ? focus->Focused()->gameObject().Name() : "none"; }

  std::unique_ptr<Platform::Engine> engine;
  Platform::GameObject* popup = nullptr;
  ButtonFocus* focus = nullptr;
  std::vector<std::string> clicked;
  static constexpr const char* names[] = {"row-0", "row-1", "row-2", "row-3", "row-4", "row-5", "row-6", "row-7"};
};

TEST_F(ButtonFocusTest, TabWalksThePopupInReadingOrderAndReturnPressesIt) {
  EXPECT_EQ(Focused(), "none") << "no ring before a key is used";
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Press(Key::Tab);
    order.push_back(Focused());
  }
  // The screen's buttons under the shade are never reached; the walk wraps round.
  EXPECT_EQ(order, (std::vector<std::string>{"close", "no", "yes", "close"}));
  EXPECT_TRUE(engine->input().ButtonFocusShown());
  Press(Key::Tab, true);
  EXPECT_EQ(Focused(), "yes");
  Press(Key::Return);
  EXPECT_EQ(clicked, (std::vector<std::string>{"yes"}));

  // The popup goes: the focus comes to the screen behind it, its first button.
  popup->SetActive(false);
  engine->StepFrames(2);
  EXPECT_EQ(Focused(), "play");
  Press(Key::Down);  // no board here: the arrows walk too
  EXPECT_EQ(Focused(), "settings");

  // A touch puts the ring away, and Return presses nothing then.
  engine->input().InjectTap({5, 5});
  engine->StepFrames(2);
  EXPECT_EQ(Focused(), "none");
  Press(Key::Return);
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(ButtonFocusTest, TabScrollsAListToItsButtonsOutOfViewAndKeepsTheFocusedOneInView) {
  // Above the screen's two buttons, a list of eight buttons 130 units apart in a view of 300.
  popup->SetActive(false);
  Platform::GameObject& view = UiKit::Rect(*engine->scene().Find("Screen"), "List", {0.5f, 1}, {0, -250}, {600, 300});
  auto& list = view.AddComponent<Platform::ScrollList>(8 * 130.f);
  list.Setup(
      1,
      [this](Platform::GameObject& content) -> Platform::GameObject& {
        Platform::GameObject& rows = UiKit::Fill(content, "Rows");
        for (int i = 0; i < 8; ++i) Add(rows, names[i], {0.5f, 1}, {0, -5 - 130.f * static_cast<float>(i)});
        return rows;
      },
      nullptr);
  engine->StepFrames(2);
  auto rectOf = [&](const char* name) {
    return engine->scene().Find(name)->GetComponent<Platform::RectTransform>()->ScreenRect();
  };
  auto inView = [&](const char* name) {
    const Platform::Rect r = rectOf(name), v = rectOf("List");
    return r.y >= v.y - 0.5f && r.y + r.h <= v.y + v.h + 0.5f;
  };
  std::vector<std::string> order;
  for (int i = 0; i < 10; ++i) {
    Press(Key::Tab);
    order.push_back(Focused());
    if (i < 8) {
      EXPECT_TRUE(inView(names[i])) << names[i] << " scrolled into the list's view";
      const Platform::Rect ring = rectOf("ButtonFocusRing"), target = rectOf(names[i]);
      EXPECT_NEAR(ring.y, target.y, 0.5f) << "the ring on " << names[i];
    }
  }
  // The list's buttons keep together, scrolled out or not, before the buttons below the list.
  EXPECT_EQ(order, (std::vector<std::string>{"row-0", "row-1", "row-2", "row-3", "row-4", "row-5", "row-6", "row-7",
                                             "play", "settings"}));

  // Focused on a button in the middle, a smaller view (a resize) keeps it in view.
  for (int i = 0; i < 6; ++i) Press(Key::Tab);
  ASSERT_EQ(Focused(), "row-5");
  UiKit::RectOf(view).SetSizeDelta({600, 160});
  engine->StepFrames(3);
  EXPECT_TRUE(inView("row-5"));

  // Under a popup the list is out of reach, its buttons scrolled out too.
  popup->SetActive(true);
  engine->StepFrames(2);
  for (int i = 0; i < 3; ++i) {
    Press(Key::Tab);
    EXPECT_EQ(Focused().rfind("row-", 0), std::string::npos) << Focused();
  }
}

}  // namespace
}  // namespace Mahjong
