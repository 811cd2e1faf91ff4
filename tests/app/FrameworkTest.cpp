// The screen and popup framework: the popup queue, the press-to-action delay, the back key.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

#include <memory>
#include <vector>

#include "app/BaseUIMain.h"
#include "data/UserData.h"
#include "gameplay/AssetHolder.h"
#include "gameplay/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace AppTest {
namespace {

using namespace Mahjong;

// Carries one number, so that a test can tell which request a popup was shown for.
class NoteParam : public BasePopupParam {
 public:
  explicit NoteParam(int n) : n(n) {}
  const int n;
};

// Keeps a record of every Show in order, so a test can check both how often the popup opened and
// with which parameter.
class PopupA : public BasePopup {
 public:
  using BasePopup::BasePopup;
  // The base call comes first, so the framework's own opening runs as it would for a real popup.
  // The cast gives null for a null parameter as well as for one of another type, and both are
  // recorded as -1.
  void Show(std::shared_ptr<const BasePopupParam> param) override {
    BasePopup::Show(param);
    auto p = std::dynamic_pointer_cast<const NoteParam>(param);
    shown.push_back(p ? p->n : -1);
  }
  // Closes through ToExit, the guarded way, where Close of the fixture goes straight to HidePanel.
  void PressExit() { ToExit(); }
  std::vector<int> shown;
};
// Adds nothing but a type of its own: popups are requested by class, so the queue tests need three
// different ones.
class PopupB : public PopupA {
 public:
  using PopupA::PopupA;
};
class PopupC : public PopupA {
 public:
  using PopupA::PopupA;
};
class Unregistered : public BasePopup {};

class TestScreen : public BaseScreen {
 public:
  void Press(std::function<void()> action) { ToAction(std::move(action)); }
};
class OtherScreen : public BaseScreen {};

// Builds one registry with a screen under a canvas, a screen without one and three closed popups.
// The pointers below belong to the engine's scene and are good only while the engine lives.
class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = PlatformTest::MakeEngine(Platform::Backend::Null);
    auto& scene = engine->scene();
    auto& audio = scene.CreateObject("Audio");
    audio.AddComponent<AudioManager>(user);
    bank = &audio.AddComponent<AssetHolder>();
    // Silence is enough, 882 zero samples: the press test counts plays and does not listen.
    bank->clickBtn = engine->audio().CreateClip(std::vector<std::int16_t>(2 * 441, 0), "click");
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Platform::Canvas>();
    // The argument carries only the popup's type; its null value is not read. The component sits
    // on the outer object, which stays active, while the panel it opens is a child.
    auto popup = [&](auto* tag) -> decltype(tag) {
      using P = std::remove_pointer_t<decltype(tag)>;
      auto& o = canvas.CreateChild("popup");
      auto& panel = o.CreateChild("panel");
      // Inactive from the start, so that a popup counts as closed until it is asked for.
      panel.SetActive(false);
      return &o.template AddComponent<P>(&panel);
    };
    a = popup(static_cast<PopupA*>(nullptr));
    b = popup(static_cast<PopupB*>(nullptr));
    c3 = popup(static_cast<PopupC*>(nullptr));
    auto& s = canvas.CreateChild("screen");
    screen = &s.AddComponent<TestScreen>();
    s.SetActive(false);
    // Stands outside the canvas on purpose: the size test needs a screen with no canvas above it.
    auto& o = scene.CreateObject("orphan");
    orphan = &o.AddComponent<OtherScreen>();
    auto& m = scene.CreateObject("UIMain");
    ui = &m.AddComponent<BaseUIMain>();
    // Comes last, as the registry is handed the finished objects. Unregistered is left out of both
    // lists, which its test relies on.
    ui->Init({screen, orphan}, {a, b, c3});
  }
  // Shuts the popup without ToExit, so the queue tests need to count only the registry's frames
  // and no closing time.
  void Close(BasePopup& p) { p.HidePanel(nullptr); }

  // Declared before the engine because members are destroyed in reverse order: the engine and its
  // AudioManager, which was built with this object, go first.
  General::UserData user;
  std::unique_ptr<Platform::Engine> engine;
  AssetHolder* bank = nullptr;
  PopupA* a = nullptr;
  PopupB* b = nullptr;
  PopupC* c3 = nullptr;
  TestScreen* screen = nullptr;
  OtherScreen* orphan = nullptr;
  BaseUIMain* ui = nullptr;
};

// The first request opens at once, and the other two wait. QueuedPopups counts the waiting ones
// only, so three requests give 2.
TEST_F(FrameworkTest, PopupsOpenOneAtATimeInRequestOrder) {
  ui->ShowPopup<PopupA>(std::make_shared<NoteParam>(1));
  ui->ShowPopup<PopupB>(std::make_shared<NoteParam>(2));
  ui->ShowPopup<PopupC>(std::make_shared<NoteParam>(3));
  EXPECT_EQ(ui->CurrentPopup(), a);
  EXPECT_EQ(ui->QueuedPopups(), 2u);
  // Time alone must not move the queue while the first popup is open.
  engine->StepFrames(3);
  EXPECT_TRUE(b->shown.empty());
  Close(*a);
  engine->Step();  // the registry notices the closed popup
  EXPECT_TRUE(b->shown.empty());
  engine->Step();  // and opens the next one a frame later
  EXPECT_EQ(b->shown, std::vector<int>{2});
  EXPECT_EQ(ui->CurrentPopup(), b);
  Close(*b);
  // Two frames again: one to notice the closing, one to open the next.
  engine->StepFrames(2);
  EXPECT_EQ(c3->shown, std::vector<int>{3});
  Close(*c3);
  // With nothing left in the queue, the frame that notices the closing is enough.
  engine->Step();
  EXPECT_FALSE(ui->HasPopupShowed());
}

// B is opened first so that both requests for A have to wait. The queue must hold a request with
// its own parameter each time, not one entry per class, or A would show only one of 1 and 2.
TEST_F(FrameworkTest, TheSamePopupQueuedTwiceShowsEachParam) {
  ui->ShowPopup<PopupB>(std::make_shared<NoteParam>(0));
  ui->ShowPopup<PopupA>(std::make_shared<NoteParam>(1));
  ui->ShowPopup<PopupA>(std::make_shared<NoteParam>(2));
  Close(*b);
  engine->StepFrames(2);
  Close(*a);
  engine->StepFrames(2);
  EXPECT_EQ(a->shown, (std::vector<int>{1, 2}));
}

TEST_F(FrameworkTest, UnregisteredClassesShowNothing) {
  ui->ShowPopup<Unregistered>(nullptr);
  EXPECT_FALSE(ui->HasPopupShowed());
  ui->Show<OtherScreen>(nullptr);  // registered: shown
  EXPECT_TRUE(orphan->gameObject().ActiveSelf());
}

TEST_F(FrameworkTest, TwoPressesWithinTheDelayRunTheActionOnceWithOneClick) {
  ui->Show<TestScreen>(nullptr);
  int runs = 0;
  // Only the difference counts, whatever was played before.
  const int before = engine->audio().PlayCount();
  screen->Press([&] { ++runs; });
  engine->Step();
  // Comes one frame after the first press, while that action is still waiting. It must add neither
  // a run nor a click.
  screen->Press([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  // Long enough for the waiting action to run; until then the count stays 0.
  engine->StepSeconds(0.1f);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(engine->audio().PlayCount() - before, 1);
  screen->Press([&] { ++runs; });  // the action ended: a new press counts
  engine->StepSeconds(0.1f);
  EXPECT_EQ(runs, 2);
}

TEST_F(FrameworkTest, TheBackKeyClosesTheOpenPopupAndNotTheScreenBelow) {
  int exits = 0;
  // Hands the screen a function that counts its exits. A count of 0 at the end shows that the key
  // stopped at the popup.
  struct ExitParam : BaseScreenParam {
    explicit ExitParam(std::function<void()> f) : BaseScreenParam(std::move(f)) {}
  };
  ui->Show<TestScreen>(std::make_shared<ExitParam>([&] { ++exits; }));
  ui->ShowPopup<PopupA>(std::make_shared<NoteParam>(1));
  engine->input().InjectKey(Platform::Key::Escape, true);
  engine->Step();
  // Let go before time moves on, so that the frames of the closing do not see the key held.
  engine->input().InjectKey(Platform::Key::Escape, false);
  EXPECT_TRUE(screen->gameObject().ActiveSelf());
  // The two states part here: IsActivated falls as soon as the closing starts, while IsActive
  // holds until the closing is over, within the 0.3 seconds below.
  EXPECT_FALSE(a->IsActivated());  // closing: the key no longer acts
  EXPECT_TRUE(a->IsActive());
  engine->StepSeconds(0.3f);
  EXPECT_FALSE(a->IsActive());
  EXPECT_FALSE(ui->HasPopupShowed());
  EXPECT_EQ(exits, 0);
}

TEST_F(FrameworkTest, TheGuardedCloseIgnoresLaterPressesUntilShownAgain) {
  ui->ShowPopup<PopupA>(std::make_shared<NoteParam>(1));
  a->PressExit();
  a->PressExit();
  engine->StepSeconds(0.5f);
  EXPECT_FALSE(a->IsActive());
  // The guard outlasts the closing itself. Only the next Show clears it, so a late press on a
  // popup already gone does nothing.
  EXPECT_TRUE(a->HasAction());
  ui->ShowPopup<PopupA>(std::make_shared<NoteParam>(2));
  engine->StepFrames(2);
  EXPECT_FALSE(a->HasAction());
}

TEST_F(FrameworkTest, AScreenWithoutACanvasHasTheStandardSize) {
  ui->Show<OtherScreen>(nullptr);
  EXPECT_EQ(orphan->CanvasSize(), (Platform::Vec2{1080, 1920}));
}

}  // namespace
}  // namespace AppTest

#include <thread>

#include "app/MainThreadHost.h"
#include "services/ThreadManager.h"

namespace AppTest {
namespace {

// The host component takes one waiting action per frame, so three actions need three frames.
TEST_F(FrameworkTest, WorkFromOtherThreadsRunsOnePerFrameInOrder) {
  engine->scene().CreateObject("MainThread").AddComponent<Mahjong::MainThreadHost>();
  std::vector<int> ran;
  std::thread other([&] {
    // The number is captured by value, as the loop has moved on when the action runs. The vector
    // is written only on the main thread, inside Step.
    for (int i = 0; i < 3; ++i) General::ThreadManager::AddActions([&ran, i] { ran.push_back(i); });
  });
  // Joined before the first Step, so all three actions are waiting by then and the count per frame
  // does not hang on thread timing.
  other.join();
  engine->Step();
  EXPECT_EQ(ran, std::vector<int>{0});
  engine->StepFrames(2);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace AppTest

#include "app/FlipElementUI.h"
#include "app/GameInfoPanelUI.h"
#include "app/UiKit.h"
#include "platform/Button.h"
#include "platform/RectTransform.h"

namespace AppTest {
namespace {

TEST_F(FrameworkTest, APanelPairSlidesInAndAFlipButtonTurnsToTheOtherFace) {
  auto& root = engine->scene().CreateObject("Widgets");
  root.AddComponent<Platform::Canvas>();
  auto& header = UiKit::Rect(root, "Header", {0.5f, 1}, {0, 0}, {1080, 200});
  auto& footer = UiKit::Rect(root, "Footer", {0.5f, 0}, {0, 0}, {1080, 200});
  // The four numbers are the shown and the hidden height of the header, then of the footer: -100
  // and 150, 100 and -150. Hidden means beyond the canvas edge each is anchored to.
  auto& info = root.AddComponent<GameInfoPanelUI>(UiKit::RectOf(header), UiKit::RectOf(footer), -100, 150, 100, -150);
  info.Show();
  // Show puts the header at its hidden place first and slides from there, so before any frame it
  // still stands at 150.
  EXPECT_EQ(UiKit::RectOf(header).AnchoredPosition().y, 150);
  engine->StepSeconds(0.15f);
  EXPECT_NEAR(UiKit::RectOf(header).AnchoredPosition().y, -100, 1e-3);
  EXPECT_NEAR(UiKit::RectOf(footer).AnchoredPosition().y, 100, 1e-3);
  // Hiding takes no frames: the footer is checked at -150 with no step between.
  info.Hide();
  EXPECT_EQ(UiKit::RectOf(footer).AnchoredPosition().y, -150);

  auto& flip = UiKit::Rect(root, "Flip", {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& upBtn = UiKit::TextButton(flip, "Up", {0.5f, 0.5f}, {0, 0}, {200, 100}, "up", 30, Platform::Color::White());
  auto& downBtn =
      UiKit::TextButton(flip, "Down", {0.5f, 0.5f}, {0, 0}, {200, 100}, "down", 30, Platform::Color::White());
  auto& element = flip.AddComponent<FlipElementUI>(upBtn, downBtn, 0.1f);
  // Sets the starting face at once, which the Toggle calls below are measured against.
  element.Flip(true);
  element.Toggle(true);  // already up: nothing
  EXPECT_TRUE(upBtn.Interactable());
  // The face turning away is locked right away, so it cannot be pressed during the turn.
  element.Toggle(false);
  EXPECT_FALSE(upBtn.Interactable());
  // Well past the whole turn of an element built with 0.1; the faces have been exchanged and the
  // new one takes presses.
  engine->StepSeconds(0.3f);
  EXPECT_FALSE(element.Up());
  EXPECT_FALSE(upBtn.gameObject().ActiveSelf());
  EXPECT_TRUE(downBtn.gameObject().ActiveSelf());
  EXPECT_TRUE(downBtn.Interactable());
}

}  // namespace
}  // namespace AppTest
