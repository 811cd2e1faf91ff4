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

}  // namespace
}  // namespace Mahjong
