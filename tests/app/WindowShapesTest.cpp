// Every screen and popup at window shapes from a small phone to a 4K monitor, portrait and
// landscape, resized while shown, at the smallest, a middle and the largest interface size: everything
// inside the window, no buttons on top of each other, no two boxes of the level's header on top of
// each other, the result clear of the bars' column, the pause page's list showing several rows
// (flat in a wide window) and scrolling from anywhere in its view, and every free tile of the board on screen and not
// under a bar.
#include <fmt/format.h>

#include <functional>

#include "LevelFixture.h"
#include "app/GamePlayScreen.h"
#include "app/LevelErrorPopup.h"
#include "app/MainManager.h"
#include "app/MessagePopup.h"
#include "app/PackSelectionScreen.h"
#include "app/PlayInfoPanelUI.h"
#include "app/RankAchievementPopup.h"
#include "app/WaitingDailyPopup.h"
#include "app/WinningPopup.h"
#include "data/Database.h"
#include "data/GameConfig.h"
#include "data/RequiredResource.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/UiSystem.h"

namespace TestSupport {
namespace {

constexpr std::pair<int, int> kSizes[] = {{320, 480},  {320, 960},   {400, 1000}, {540, 960},
                                          {1280, 720}, {1920, 1080}, {3840, 2160}};

// A board wider and taller than the phone-shaped screens leave room for: 8 x 6 tiles, two layers.
TestMap BigBoard() {
  TestMap m;
  int type = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) m.tiles.push_back(Rec(x * 2, y * 2, 0, 1 + (type++ / 2) % 9));
  for (int y = 1; y < 5; ++y)
    for (int x = 1; x < 7; ++x) m.tiles.push_back(Rec(x * 2, y * 2, 1, 1 + (type++ / 2) % 9));
  return m;
}

// The interface size in percent.
class WindowShapesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!fs::exists(GeneratedAssets() / "Tilesets")) GTEST_SKIP() << "the generated tile sets are missing";
    scratch.emplace("lumora-shapes");
    MakeAssets(scratch->path(), {{1, {{1, BigBoard()}}}});
    assetsEnv.emplace("LUMORA_ASSETS", scratch->path().string());
    dataEnv.emplace("LUMORA_DATA_DIR", (scratch->path() / "data").string());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    shipped = GameConfig::Parse(Resources::LoadRequiredText(GameConfigValues::AssetPath), "GameConfig");
    GameConfig small = shipped;
    small.totalPack = 1;
    small.mapInPack = {0, 6};  // maps 2 to 6 locked: enough cells to fill a row
    GameConfigValues::Apply(small);
    Database::Clear();
    user.emplace();
    Platform::EngineConfig c;
    c.backend = Platform::Backend::Null;
    c.audio = false;
    c.vsync = false;
    engine.emplace(c);
    Utils::Rand().Seed(3);
    MainManager::Options o;
    o.seed = 9;
    manager = &MainManager::Create(*engine, *user, o);
    engine->Step();
    // After the profile is read (a new player's has the default).
    user->uiScale = GetParam();
  }
  void TearDown() override {
    manager = nullptr;
    engine.reset();
    user.reset();
    Database::Clear();
    if (shipped.totalPack > 0) GameConfigValues::Apply(shipped);
    dataEnv.reset();
    assetsEnv.reset();
    scratch.reset();
  }

  bool RunUntil(const std::function<bool()>& done, float seconds = 30) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      engine->Step();
    }
    return done();
  }
  bool Top(const std::string& name) {
    return RunUntil([&] { return manager->TopName() == name; }, 10);
  }

  static void Collect(Platform::GameObject& o, std::vector<Platform::GameObject*>& out) {
    if (!o.ActiveInHierarchy()) return;
    out.push_back(&o);
    for (Platform::Transform* child : o.transform().Children()) Collect(child->gameObject(), out);
  }
  Platform::Button* Shown(const std::string& name) {
    for (Platform::Canvas* canvas : engine->scene().Canvases()) {
      std::vector<Platform::GameObject*> all;
      Collect(canvas->gameObject(), all);
      for (auto* o : all)
        if (o->Name() == name && o->GetComponent<Platform::Button>()) return o->GetComponent<Platform::Button>();
    }
    return nullptr;
  }
  Platform::GameObject* Active(const std::string& name) {
    for (Platform::Canvas* canvas : engine->scene().Canvases()) {
      std::vector<Platform::GameObject*> all;
      Collect(canvas->gameObject(), all);
      for (auto* o : all)
        if (o->Name() == name && o->GetComponent<Platform::RectTransform>()) return o;
    }
    return nullptr;
  }
  Platform::Rect RectOf(const std::string& name) {
    Platform::GameObject* o = Active(name);
    EXPECT_NE(o, nullptr) << name << " is not shown";
    return o ? o->GetComponent<Platform::RectTransform>()->ScreenRect() : Platform::Rect{};
  }
  static bool Meet(const Platform::Rect& a, const Platform::Rect& b) {
    const float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return ox > 1 && oy > 1;
  }
  // Whole inside the view of the scroll list it belongs to.
  bool InListView(const std::string& name, const std::string& list) {
    const Platform::Rect r = RectOf(name), v = RectOf(list);
    return r.h > 0 && r.y >= v.y - 1 && r.y + r.h <= v.y + v.h + 1;
  }
  void Key(Platform::Key key) {
    engine->input().InjectKey(key, true);
    engine->Step();
    engine->input().InjectKey(key, false);
    engine->StepFrames(8);
  }
  bool Press(const std::string& name) {
    if (!RunUntil([&] { return Shown(name) && Shown(name)->IsInteractable(); }, 2)) return false;
    Shown(name)->Click();
    engine->StepFrames(8);
    return true;
  }

  // At every size: what is drawn lies inside the window, and no two buttons of a canvas meet.
  void CheckEverySize(const std::string& what, const std::function<void(int, int)>& more = {}) {
    for (const auto& [w, h] : kSizes) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", what, w, h));
      engine->Resize(w, h);
      engine->StepFrames(2);
      const float fw = static_cast<float>(w), fh = static_cast<float>(h);
      for (Platform::Canvas* canvas : engine->scene().Canvases()) {
        std::vector<Platform::GameObject*> all;
        Collect(canvas->gameObject(), all);
        std::vector<std::pair<std::string, Platform::Rect>> buttons;
        for (auto* o : all) {
          const auto* rect = o->GetComponent<Platform::RectTransform>();
          const auto* graphic = o->GetComponent<Platform::Graphic>();
          if (!rect || !graphic || rect->Alpha() <= 0) continue;
          Platform::Rect r = rect->ScreenRect();
          // Scrolled content is seen and tapped only inside its list's window.
          if (rect->Clipped()) {
            const Platform::Rect& c = rect->Clip();
            const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
            r = {x0, y0, std::min(r.x + r.w, c.x + c.w) - x0, std::min(r.y + r.h, c.y + c.h) - y0};
          }
          if (r.w <= 0 || r.h <= 0) continue;
          EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= fw + 1 && r.y + r.h <= fh + 1)
              << o->Name() << " at " << r.x << "," << r.y << " size " << r.w << "x" << r.h;
          if (o->GetComponent<Platform::Button>()) buttons.emplace_back(o->Name(), r);
        }
        for (size_t i = 0; i < buttons.size(); ++i)
          for (size_t j = i + 1; j < buttons.size(); ++j) {
            const Platform::Rect &a = buttons[i].second, &b = buttons[j].second;
            // A button that fills the screen (a tap anywhere closes) is a backdrop, not a neighbour.
            const bool backdrop = a.w * a.h >= fw * fh * 0.9f || b.w * b.h >= fw * fh * 0.9f;
            EXPECT_FALSE(!backdrop && Meet(a, b)) << buttons[i].first << " meets " << buttons[j].first;
          }
      }
      if (more) more(w, h);
    }
  }

  // In a window of the phone's shape the canvas has no room for a larger interface size: what
  // is shown as `name` grows by itself instead.
  void ExpectGrowsInPortrait(const std::string& name) {
    SCOPED_TRACE(name + " at 540x960");
    engine->Resize(540, 960);
    const int chosen = user->uiScale;
    auto width = [&](int size) {
      user->uiScale = size;
      engine->StepFrames(3);
      Platform::Button* b = Shown(name);
      return b ? b->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect().w : 0.f;
    };
    const float small = width(100), large = width(200);
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small * 1.3f);
    user->uiScale = chosen;
    engine->StepFrames(3);
  }

  // In a landscape window, where the page fills the height as the canvas grows, each step of the
  // interface size up to 150 % still shows `name` larger.
  void ExpectEachStepGrowsInLandscape(const std::string& name) {
    SCOPED_TRACE(name + " at 1280x720");
    engine->Resize(1280, 720);
    const int chosen = user->uiScale;
    float before = 0;
    for (const int size : {100, 125, 150}) {
      user->uiScale = size;
      engine->StepFrames(3);
      Platform::Button* b = Shown(name);
      const float width = b ? b->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect().w : 0.f;
      EXPECT_GT(width, before * 1.1f) << "at " << size << " %";
      before = width;
    }
    user->uiScale = chosen;
    engine->StepFrames(3);
  }

  // A list taller than its view scrolls by the wheel and by a drag from a point between its
  // controls, where no button or switch takes the pointer.
  void ExpectScrollsBetweenControls(const std::string& name) {
    SCOPED_TRACE(name + " scrolled from a gap at 540x960");
    engine->Resize(540, 960);
    engine->StepFrames(3);
    auto* list = Active(name)->GetComponent<Platform::ScrollList>();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->MaxPosition(), 0) << "the rows fit: nothing to scroll";
    list->SetPosition(0);
    const Platform::Rect view = RectOf(name);
    const Platform::Vec2 gap{view.x + 4, view.y + view.h / 2};
    engine->input().InjectTap(gap);
    engine->StepFrames(2);
    engine->input().InjectWheel(-1);
    engine->StepFrames(2);
    EXPECT_GT(list->Position(), 0) << "by the wheel";
    list->SetPosition(0);
    engine->input().InjectTouchDown(0, gap);
    engine->Step();
    for (int i = 1; i <= 5; ++i) {
      engine->input().InjectTouchMove(0, {gap.x, gap.y + 40.f * static_cast<float>(i)});
      engine->Step();
    }
    engine->input().InjectTouchUp(0, {gap.x, gap.y + 200});
    engine->StepFrames(2);
    EXPECT_GT(list->Position(), 0) << "by a drag";
    list->SetPosition(0);
    engine->StepFrames(2);
  }

  // The result's buttons sit in a row centred on its card, each with its key.
  void ExpectResultButtonsCentred() {
    const Platform::Rect card = RectOf("Card");
    float left = card.x + card.w, right = card.x;
    for (const char* name : {"replay", "home", "next"}) {
      Platform::Button* b = Shown(name);
      if (!b) continue;
      const Platform::Rect r = b->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect();
      left = std::min(left, r.x), right = std::max(right, r.x + r.w);
      EXPECT_NE(b->gameObject().GetComponentInChildren<Platform::Text>()->GetText().find('['), std::string::npos)
          << name << " shows no key";
    }
    EXPECT_NEAR(left - card.x, card.x + card.w - right, 2) << "the buttons stand off the card's centre";
  }

  template <class Popup>
  void CheckPopup(const std::string& what, std::shared_ptr<const BasePopupParam> param, const std::string& close,
                  const std::function<void(int, int)>& more = {}) {
    manager->Flow()->Ui().ShowPopup<Popup>(std::move(param));
    ASSERT_TRUE(Top(what));
    CheckEverySize(what, more);
    ASSERT_TRUE(Press(close));
    ASSERT_TRUE(Top("PackSelectionScreen"));
  }

  std::optional<TempFolder> scratch;
  std::optional<ScopedEnv> assetsEnv, dataEnv;
  GameConfig shipped;
  std::optional<General::UserData> user;
  std::optional<Platform::Engine> engine;
  MainManager* manager = nullptr;
};

TEST_P(WindowShapesTest, EveryScreenFitsEveryWindowShapeAsItIsResized) {
  ASSERT_TRUE(Top("PackSelectionScreen"));
  CheckEverySize("home");
  // The settings list shows its rows whole or at least four at once; the rest scroll.
  // A wide window lays them flat, each label beside its control.
  auto rowsShown = [&](int w, int h) {
    const Platform::Rect row = RectOf("MusicRow");
    EXPECT_GE(RectOf("Block").h, 4 * row.h - 1) << "rows shown at once";
    if (w > h) {
      EXPECT_GT(row.w, 4 * row.h) << "stacked rows in a wide window";
    }
    // A larger interface in a wide window uses its width: every row whole, two columns of them
    // where one would leave empty sides.
    if (w > h && GetParam() == 200) {
      float left = static_cast<float>(w), right = 0;
      for (const char* name :
           {"MusicRow", "SoundRow", "TileSetRow", "TrackRow", "LanguageRow", "UiScaleRow", "MotionRow"}) {
        EXPECT_TRUE(InListView(name, "Block")) << name << " scrolled out";
        const Platform::Rect r = RectOf(name);
        left = std::min(left, r.x), right = std::max(right, r.x + r.w);
      }
      EXPECT_GT(right - left, 0.5f * static_cast<float>(w)) << "empty sides";
    }
  };
  ASSERT_TRUE(Press("settings"));
  ASSERT_TRUE(Top("SettingScreen"));
  CheckEverySize("settings", rowsShown);
  ExpectGrowsInPortrait("music");
  if (GetParam() == 100) ExpectEachStepGrowsInLandscape("music");
  ASSERT_TRUE(Press("back"));
  ASSERT_TRUE(Top("PackSelectionScreen"));
  CheckPopup<QuitingPopup>("QuitingPopup", nullptr, "close");
  CheckPopup<WaitingDailyPopup>("WaitingDailyPopup", std::make_shared<WaitingDailyPopupParam>([] {}), "close");
  CheckPopup<RankUpPopup>("RankUpPopup",
                          std::make_shared<RankUpPopupParam>(LevelInfo(2, 20, "Tile Apprentice"), nullptr), "close");
  CheckPopup<RankAchievementPopup>("RankAchievementPopup", std::make_shared<RankAchievementPopupParam>(12), "close");
  CheckPopup<LevelErrorPopup>("LevelErrorPopup",
                              std::make_shared<LevelErrorPopupParam>(
                                  [] {}, [] {}, 1, 2, "the map file is damaged: a tile stands outside the board"),
                              "back");
  // A daily result has no replay, by its button or by its key.
  bool replayed = false;
  CheckPopup<WinningPopup>("WinningPopup",
                           std::make_shared<WinningPopupParam>([] {}, [&replayed] { replayed = true; }, [] {},
                                                               ResultInfo(1, 1, true, 2, 0, true, 0), true, 42),
                           "home", [&](int w, int) {
                             ExpectResultButtonsCentred();
                             if (w != 540) return;
                             Key(Platform::Key::R);
                             engine->StepFrames(60);
                             EXPECT_FALSE(replayed) << "R replayed a daily challenge";
                             EXPECT_EQ(manager->TopName(), "WinningPopup");
                           });
  ASSERT_TRUE(Press("pack-1"));
  ExpectGrowsInPortrait("map-1");
  ASSERT_TRUE(Press("map-1"));
  ASSERT_TRUE(Top("GamePlayScreen"));
  LevelFlow& flow = *manager->Flow();
  ASSERT_TRUE(RunUntil([&] { return flow.Manager().IsReady() && flow.Manager().IsPlaying(); }));
  auto freeTilesShown = [&](int w, int h) {
    int free = 0;
    for (Tile* t : flow.Manager().Tiles().GetTiles()) {
      if (t == nullptr || t->IsBlock()) continue;
      ++free;
      const Platform::Vec2 p = Autoplayer::ScreenPoint(flow.Camera(), *t);
      EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < static_cast<float>(w) && p.y < static_cast<float>(h))
          << "free tile " << t->gridX << "," << t->gridY << " off screen at " << p.x << "," << p.y;
      EXPECT_FALSE(engine->ui().IsPointerOverUI(p)) << "free tile " << t->gridX << "," << t->gridY << " under a bar";
    }
    EXPECT_GT(free, 0);
  };
  // The header's boxes (the developers' button among them) stand apart in one row or in two.
  auto headerApart = [&] {
    Platform::GameObject* header = Active("Header");
    ASSERT_NE(header, nullptr);
    std::vector<std::pair<std::string, Platform::Rect>> boxes;
    for (Platform::Transform* child : header->transform().Children())
      if (child->gameObject().ActiveInHierarchy())
        if (auto* r = child->gameObject().GetComponent<Platform::RectTransform>())
          boxes.emplace_back(child->gameObject().Name(), r->ScreenRect());
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Meet(boxes[i].second, boxes[j].second)) << boxes[i].first << " meets " << boxes[j].first;
    // The stars above the bar keep clear of the buttons too, the last one at the bar's end.
    for (Platform::RectTransform* mark : flow.Screen().InfoPanel().marks)
      for (const char* button : {"pause", "cheat"}) {
        const Platform::Rect star =
            mark->transform().Children().front()->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect();
        EXPECT_FALSE(Meet(star, RectOf(button))) << "a star meets " << button;
      }
  };
  flow.EnableCheats(nullptr);
  flow.Screen().InfoPanel().Setup(StarInfo(40, 70, 96, 100));
  ExpectGrowsInPortrait("hint");
  CheckEverySize("level", [&](int w, int h) {
    freeTilesShown(w, h);
    headerApart();
  });
  // The interface size changed in the level's settings: the bars grow and the board is framed
  // again for the room left, with no resize.
  if (GetParam() == 100) {
    SCOPED_TRACE("larger interface in a wide window");
    engine->Resize(1920, 1080);
    engine->StepFrames(2);
    user->uiScale = 200;
    engine->StepFrames(3);
    freeTilesShown(1920, 1080);
    user->uiScale = 100;
    engine->StepFrames(3);
  }
  ASSERT_TRUE(Press("pause"));
  CheckEverySize("pause", rowsShown);
  {
    // In every language the three buttons' labels share one size, each inside its button.
    engine->Resize(540, 960);
    engine->StepFrames(2);
    for (int language = 0; language < 4; ++language) {
      const Platform::Text* resume = Shown("resume")->gameObject().GetComponentInChildren<Platform::Text>();
      for (const char* name : {"replay", "resume", "home"}) {
        const Platform::Text* label = Shown(name)->gameObject().GetComponentInChildren<Platform::Text>();
        SCOPED_TRACE(label->GetText());
        EXPECT_FLOAT_EQ(label->FontSize(), resume->FontSize());
        EXPECT_LE(label->DrawnSize().x, label->Rect()->Size().x);
      }
      ASSERT_TRUE(Press("language-next"));
    }
  }
  if (GetParam() > 100) ExpectScrollsBetweenControls("Block");
  if (GetParam() == 200) {
    SCOPED_TRACE("controls of the pause page's list in view");
    engine->Resize(540, 960);
    engine->StepFrames(3);
    // Tab brings a control out of the list's view into it; pressed, the interface size gets
    // smaller and the rows are arranged anew, and the control stays in view.
    for (int i = 0;
         i < 20 && !(manager->TopName() == "PauseScreen" && Shown("ui-scale-prev") &&
                     engine->input().ButtonFocusShown() && RectOf("ButtonFocusRing").h > 0 &&
                     InListView("ui-scale-prev", "Block") && Meet(RectOf("ButtonFocusRing"), RectOf("ui-scale-prev")));
         ++i)
      Key(Platform::Key::Tab);
    ASSERT_TRUE(InListView("ui-scale-prev", "Block"));
    Key(Platform::Key::Return);
    Key(Platform::Key::Return);
    EXPECT_EQ(user->uiScale, 150);
    EXPECT_TRUE(InListView("ui-scale-prev", "Block"));
    // Through a wide window, where the rows lie flat and do not scroll, and back.
    engine->Resize(1280, 720);
    engine->StepFrames(4);
    engine->Resize(400, 1000);
    engine->StepFrames(4);
    EXPECT_TRUE(InListView("ui-scale-prev", "Block"));
    // A tapped one stays in view through a resize.
    const Platform::Vec2 next = RectOf("ui-scale-next").Center();
    engine->input().InjectTap(next);
    engine->StepFrames(8);
    EXPECT_EQ(user->uiScale, 175);
    engine->Resize(540, 960);
    engine->StepFrames(4);
    EXPECT_TRUE(InListView("ui-scale-next", "Block"));
    user->uiScale = 200;
    engine->StepFrames(3);
  }
  ASSERT_TRUE(Press("resume"));
  engine->scene().CreateObject("Autoplayer").AddComponent<Autoplayer>(flow.Manager(), flow.Ui(), flow.Camera());
  ASSERT_TRUE(RunUntil([&] { return manager->TopName() == "WinningPopup"; }, 300));
  // On a wide screen the result stands over the board, clear of the bars' column.
  CheckEverySize("won", [&](int, int) {
    if (!Active("Side")) return;
    const Platform::Rect column = RectOf("Side"), card = RectOf("Card");
    EXPECT_GE(card.x, column.x + column.w - 1) << "the result's card over the column";
    ExpectResultButtonsCentred();
  });
  ASSERT_TRUE(Press("home"));
  ASSERT_TRUE(RunUntil([&] { return manager->TopName() == "PackSelectionScreen" && !manager->Home()->Blocked(); }));
  // The map page holds more columns where a wide window leaves the room; a phone keeps four.
  CheckEverySize("map page", [&](int w, int h) {
    const auto row = [&](const char* name) {
      return Shown(name)->gameObject().GetComponent<Platform::RectTransform>()->ScreenRect().y;
    };
    if (w > h) {
      EXPECT_EQ(row("map-1"), row("map-5")) << "map 5 beside map 1";
    }
    if (h * 9 >= w * 16) {
      EXPECT_NE(row("map-1"), row("map-5")) << "map 5 below map 1";
    }
  });
}

// The interface size stepped with the pointer: the rows are arranged anew at each step, and the
// control just pressed stays under the pointer, so tapping one point walks the whole range.
TEST_P(WindowShapesTest, TheInterfaceSizeStepsUnderAPointerThatStaysPut) {
  ASSERT_TRUE(Top("PackSelectionScreen"));
  Active("TutorialCanvas")->SetActive(false);  // a player past the first hints
  ASSERT_TRUE(Press("settings"));
  ASSERT_TRUE(Top("SettingScreen"));
  engine->StepFrames(60);  // shown whole
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{400, 1000}, std::pair{1280, 800}}) {
    for (const auto& [button, step, last] :
         {std::tuple{"ui-scale-prev", -25, 100}, std::tuple{"ui-scale-next", 25, 200}}) {
      SCOPED_TRACE(fmt::format("{} at {}x{} from {} %", button, w, h, GetParam()));
      user->uiScale = GetParam();
      engine->Resize(w, h);
      engine->StepFrames(4);
      Active("Block")->GetComponent<Platform::ScrollList>()->SetPosition(0);
      engine->StepFrames(2);
      ASSERT_NE(Shown(button), nullptr);
      // The control scrolled into view once, as a player would before tapping it.
      Active("Block")->GetComponent<Platform::ScrollList>()->ScrollIntoView(
          *Shown(button)->gameObject().GetComponent<Platform::RectTransform>());
      engine->StepFrames(2);
      Platform::Vec2 at = RectOf(button).Center();
      for (int size = GetParam(); size != last;) {
        size += step;
        engine->input().InjectTap(at);
        engine->StepFrames(8);
        ASSERT_EQ(user->uiScale, size) << "the tap missed the control";
        // Moved up or down only where the list has no further to scroll; the player aims again.
        const Platform::Rect now = RectOf(button);
        if (at.y < now.y || at.y > now.y + now.h) {
          const auto* list = Active("Block")->GetComponent<Platform::ScrollList>();
          EXPECT_TRUE(list->Position() < 0.5f || list->Position() > list->MaxPosition() - 0.5f)
              << "at " << size << " % the control left the pointer while the list could still scroll";
        }
        if (!now.Contains(at)) at = now.Center();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InterfaceSizes, WindowShapesTest, ::testing::Values(100, 150, 200));

}  // namespace
}  // namespace TestSupport
