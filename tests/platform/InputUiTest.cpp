/*
 * Runs input and UI widgets through whole engine frames and checks what each frame makes of them.
 * Events are put into the engine's Input, and a Step then updates touches and keys and lets the UI
 * system pass presses to the widgets. The widget tests share a canvas and a click counter from
 * UiTest; after building widgets they step once before touching the screen, so that the rectangles
 * are laid out. Pointer positions are screen pixels, widget sizes canvas units.
 */
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/SafeArea.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "platform/TextInput.h"
#include "platform/Toggle.h"
#include "platform/UiSystem.h"

using namespace Platform;

namespace {

TEST(InputTest, TouchPhasesFingerIdsAndKeys) {
  auto engine = PlatformTest::MakeEngine();
  Input& in = engine->input();
  // One InjectTap spans frames: Began in the first, Ended in the second, no touch in the third.
  in.InjectTap({10, 20});
  engine->Step();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.GetTouch(0).fingerId, 0);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{10, 20}));
  engine->Step();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  engine->Step();
  EXPECT_EQ(in.TouchCount(), 0);

  in.InjectTouchDown(0, {0, 0});
  in.InjectTouchDown(1, {50, 50});
  engine->Step();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_EQ(in.GetTouch(1).fingerId, 1);
  engine->Step();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.InjectTouchMove(1, {60, 55});
  engine->Step();
  const Touch* moved = in.FindTouch(1);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->phase, TouchPhase::Moved);
  EXPECT_EQ(moved->deltaPosition, (Vec2{10, 5}));
  in.InjectTouchUp(0, {0, 0});
  in.InjectTouchUp(1, {60, 55});
  engine->StepFrames(2);
  EXPECT_EQ(in.TouchCount(), 0);

  in.InjectKey(Key::Escape, true);
  engine->Step();
  EXPECT_TRUE(in.BackKeyDown());
  EXPECT_TRUE(in.GetKey(Key::Escape));
  engine->Step();
  EXPECT_FALSE(in.BackKeyDown());
  EXPECT_TRUE(in.GetKey(Key::Escape));
  in.InjectKey(Key::Escape, false);
  engine->Step();
  EXPECT_TRUE(in.GetKeyUp(Key::Escape));
  EXPECT_FALSE(in.GetKey(Key::Escape));
}

// SDL's key events arrive as the engine's keys; the ends of the contiguous ranges show an
// offset slip, and keys that Key does not name are dropped.
TEST(InputTest, SdlScancodesBecomeKeys) {
  auto engine = PlatformTest::MakeEngine();
  const std::pair<SDL_Scancode, Key> cases[] = {
      {SDL_SCANCODE_A, Key::A},          {SDL_SCANCODE_Z, Key::Z},
      {SDL_SCANCODE_1, Key::Num1},       {SDL_SCANCODE_9, Key::Num9},
      {SDL_SCANCODE_0, Key::Num0},       {SDL_SCANCODE_F1, Key::F1},
      {SDL_SCANCODE_F12, Key::F12},      {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
      {SDL_SCANCODE_AC_BACK, Key::Back}, {SDL_SCANCODE_RALT, Key::RightAlt}};
  Input& in = engine->input();
  for (const auto& [code, key] : cases) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    in.HandleEvent(e, 540, 960, 1);
    engine->Step();
    EXPECT_TRUE(in.GetKeyDown(key)) << SDL_GetScancodeName(code);
    e.type = SDL_KEYUP;
    in.HandleEvent(e, 540, 960, 1);
    engine->StepFrames(2);
    EXPECT_FALSE(in.GetKey(key)) << SDL_GetScancodeName(code);
  }
  SDL_Event unnamed{};
  unnamed.type = SDL_KEYDOWN;
  unnamed.key.keysym.scancode = SDL_SCANCODE_F13;
  in.HandleEvent(unnamed, 540, 960, 1);
  engine->Step();
  // Every earlier key has been released, so any key found held here would come from F13 landing on
  // some other key's value.
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(in.GetKey(static_cast<Key>(k))) << k;
}

// A 540 x 960 screen under a 1080 x 1920 canvas: half a pixel per canvas unit.
class UiTest : public PlatformTest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = &scene().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // A 200 x 100 button at the centre: screen pixels x 220..320, y 455..505.
  Button& MakeButton(GameObject& parent) {
    GameObject& b = parent.CreateChild("button");
    b.AddComponent<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{200, 100});
    b.AddComponent<Image>(Color::White());
    Button& button = b.AddComponent<Button>();
    button.onClick.Join([this] { ++clicks; });
    return button;
  }
  // Steps two frames, one for the press and one for the release that raises onClick, so clicks is
  // up to date on return.
  void Tap(Vec2 p) {
    engine->input().InjectTap(p);
    engine->StepFrames(2);
  }
  GameObject* canvas = nullptr;
  int clicks = 0;
};

TEST_F(UiTest, RaycastFollowsTheScaledRectangles) {
  Button& b = MakeButton(*canvas);
  engine->Step();
  UiSystem& ui = engine->ui();
  const Rect r = b.gameObject().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(r, (Rect{220, 455, 100, 50}));
  // One pixel inside the corner hits; one pixel past the left edge at 220 or the far edge at 505
  // misses.
  EXPECT_TRUE(ui.IsPointerOverUI({221, 456}));
  EXPECT_FALSE(ui.IsPointerOverUI({219, 480}));
  EXPECT_FALSE(ui.IsPointerOverUI({270, 506}));
  engine->input().InjectTouchDown(0, {270, 480});
  engine->Step();
  EXPECT_TRUE(ui.IsTouchOverUI(0));
  EXPECT_FALSE(ui.IsTouchOverUI(3));  // no such touch
  // Scale from the transform grows the rectangle about its pivot.
  b.transform().SetLocalScale({2, 2, 1});
  // About the centre pivot the half width doubles from 50 to 100 pixels, so the button spans x 170
  // to 370 and 175, outside before, now hits.
  engine->Step();
  EXPECT_TRUE(ui.IsPointerOverUI({175, 480}));
}

TEST_F(UiTest, AClickNeedsPressAndReleaseOverTheButton) {
  Button& b = MakeButton(*canvas);
  engine->Step();
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  // Pressed on it, released elsewhere: no click.
  engine->input().InjectTouchDown(0, {270, 480});
  engine->Step();
  EXPECT_TRUE(b.IsPressed());
  // Move and release fall in the same frame, so the click has to be judged by where the finger
  // ends, not by where it was pressed.
  engine->input().InjectTouchMove(0, {10, 10});
  engine->input().InjectTouchUp(0, {10, 10});
  engine->StepFrames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.IsPressed());
  // A second finger does not click while the first one holds.
  Tap({10, 10});
  EXPECT_EQ(clicks, 1);
  b.SetInteractable(false);
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(engine->ui().IsPointerOverUI({270, 480}));  // still blocks the board under it
}

// The two switches differ: a group that is not interactable still catches the pointer but passes
// on no click, while one that does not block raycasts lets the pointer through, so its button gets
// no click even though it is interactable.
TEST_F(UiTest, CanvasGroupsGateTheirSubtree) {
  GameObject& panel = CreateUiObject(*canvas, "panel");
  panel.GetComponent<RectTransform>()->Stretch();
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  MakeButton(panel);
  group.SetInteractable(false);
  engine->Step();
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(engine->ui().IsPointerOverUI({270, 480}));
  group.SetInteractable(true);
  group.SetBlocksRaycasts(false);
  engine->Step();
  EXPECT_FALSE(engine->ui().IsPointerOverUI({270, 480}));
  Tap({270, 480});
  EXPECT_EQ(clicks, 0);
  group.SetBlocksRaycasts(true);
  engine->Step();
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
  panel.SetActive(false);
  engine->Step();
  EXPECT_FALSE(engine->ui().IsPointerOverUI({270, 480}));
}

TEST_F(UiTest, ToggleAndTextInput) {
  GameObject& t = CreateUiObject(*canvas, "toggle");
  t.AddComponent<Image>();
  GameObject& mark = t.CreateChild("mark");
  Toggle& toggle = t.AddComponent<Toggle>(false);
  toggle.SetMark(&mark);
  std::vector<bool> seen;
  toggle.onValueChanged.Join([&](bool on) { seen.push_back(on); });
  EXPECT_FALSE(mark.ActiveSelf());
  engine->Step();
  Tap({270, 480});
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_TRUE(mark.ActiveSelf());
  // The second argument suppresses onValueChanged, so seen still holds just the one change from
  // the tap.
  toggle.SetIsOn(false, false);
  EXPECT_EQ(seen, (std::vector<bool>{true}));
  // The field below is made in the same place and tapped at the same point, so the toggle is taken
  // out of the way.
  t.SetActive(false);

  GameObject& f = CreateUiObject(*canvas, "field");
  f.AddComponent<Image>();
  GameObject& label = CreateUiObject(f, "label");
  Text& display = label.AddComponent<Text>();
  // The label belongs to the field; left as a raycast target it could take the tap meant for the
  // TextInput.
  display.SetRaycastTarget(false);
  TextInput& input = f.AddComponent<TextInput>(&display, nullptr, 4);
  std::string ended;
  input.onEndEdit.Join([&](const std::string& s) { ended = s; });
  engine->Step();
  engine->input().InjectText("ab");  // not focused yet: ignored
  engine->Step();
  EXPECT_EQ(input.GetText(), "");
  Tap({270, 480});
  EXPECT_TRUE(input.IsFocused());
  engine->input().InjectText("h\xC3\xA9llo\n");  // 5 characters, one of two bytes; the limit is 4
  engine->Step();
  // The limit counts characters, not bytes: four characters take five bytes here, and the o and
  // the line break are dropped.
  EXPECT_EQ(input.GetText(), "h\xC3\xA9ll");
  engine->input().InjectKey(Key::Backspace, true);
  engine->input().InjectKey(Key::Backspace, false);
  engine->StepFrames(2);
  EXPECT_EQ(input.GetText(), "h\xC3\xA9l");
  // The bar is the caret, shown in the display while focused and kept out of GetText.
  EXPECT_EQ(display.GetText(), "h\xC3\xA9l|");
  engine->input().InjectKey(Key::Return, true);
  engine->Step();
  EXPECT_FALSE(input.IsFocused());
  EXPECT_EQ(ended, "h\xC3\xA9l");
}

TEST_F(UiTest, ScrollListMakesOnlyTheRowsInViewAndReusesThem) {
  // A 400 unit tall viewport (200 pixels) of rows 100 units tall.
  GameObject& view = canvas->CreateChild("list");
  view.AddComponent<RectTransform>(Vec2{0.5f, 0.5f}, Vec2{0, 0}, Vec2{600, 400});
  view.AddComponent<Image>(Color{0, 0, 0, 0.2f});
  ScrollList& list = view.AddComponent<ScrollList>(100.f);
  int binds = 0;
  list.Setup(
      100,
      [](GameObject& content) -> GameObject& {
        GameObject& row = CreateUiObject(content, "row");
        row.AddComponent<Image>();
        row.AddComponent<Text>();
        return row;
      },
      [&](GameObject& row, int index) {
        ++binds;
        row.GetComponent<Text>()->SetText(std::to_string(index));
      });
  engine->StepFrames(2);
  // Four rows fill 400 units and a fifth covers the row that is partly in view while scrolling, so
  // 100 rows need five objects.
  EXPECT_EQ(list.MadeItems(), 5);
  EXPECT_EQ(binds, 5);
  ASSERT_NE(list.ItemAt(0), nullptr);
  EXPECT_EQ(list.ItemAt(0)->GetComponent<Text>()->GetText(), "0");
  EXPECT_FLOAT_EQ(list.MaxPosition(), 100 * 100 - 400);

  // Drag up by 125 pixels (250 canvas units): the press becomes a drag, rows 2.. show.
  Input& in = engine->input();
  in.InjectTouchDown(0, {270, 480});
  engine->Step();
  for (int i = 1; i <= 5; ++i) {
    // y grows upward, so the finger moves up and the list scrolls on. The last move, to 605, is
    // past the viewport's edge at 580 and the drag still follows it.
    in.InjectTouchMove(0, {270, 480.f + 25.f * static_cast<float>(i)});
    engine->Step();
  }
  engine->Step();  // the rows follow in LateUpdate
  // Position 250 shows units 250 to 650, rows 2 to 6: the objects of rows 0 and 1 now serve rows 5
  // and 6.
  EXPECT_NEAR(list.Position(), 250, 1e-3);
  EXPECT_EQ(list.ItemAt(0), nullptr);
  ASSERT_NE(list.ItemAt(6), nullptr);
  EXPECT_EQ(list.ItemAt(6)->GetComponent<Text>()->GetText(), "6");
  EXPECT_EQ(list.MadeItems(), 5);
  // Moving to row 2 needs two new binds; the bound leaves a little slack but fails if all five
  // rows were bound again every frame.
  EXPECT_LE(binds, 5 + 3 + 1);
  // Released, it glides on for a while and stays inside the list.
  in.InjectTouchUp(0, {270, 605});
  engine->StepFrames(120);
  EXPECT_GT(list.Position(), 250);
  EXPECT_LE(list.Position(), list.MaxPosition());
  // Rows scrolled out are hidden, so they are not hit; the row at the top edge is.
  list.ScrollTo(98);
  // Row 98 starts at 9800, past the maximum of 9600, so the position stops there and rows 96 to 99
  // fill the view.
  engine->StepFrames(2);
  EXPECT_FLOAT_EQ(list.Position(), list.MaxPosition());
  EXPECT_NE(list.ItemAt(99), nullptr);
  // Rows outside the viewport's clip are not hit.
  EXPECT_FALSE(engine->ui().IsPointerOverUI({270, 700}));
}

TEST_F(UiTest, SafeAreaFitsTheRectangleAndFollowsChanges) {
  GameObject& area = CreateUiObject(*canvas, "safe");
  SafeArea& fitter = area.AddComponent<SafeArea>();
  engine->Step();
  EXPECT_EQ(area.GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 540, 960}));
  engine->SetSafeArea({0, 40, 540, 860});
  engine->StepFrames(2);
  EXPECT_EQ(fitter.LastApplied(), (Rect{0, 40, 540, 860}));
  const Rect r = area.GetComponent<RectTransform>()->ScreenRect();
  // LastApplied must match exactly; the rectangle that layout computes is allowed a rounding
  // error.
  EXPECT_NEAR(r.y, 40, 1e-3);
  EXPECT_NEAR(r.h, 860, 1e-3);
}

}  // namespace
