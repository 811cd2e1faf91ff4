// The player's reduced motion through the settings: popups close with a short fade, a reshuffle
// moves no tile off the board, and nothing travels across the screen (what would slide fades
// where it stands or jumps to its end); with it off they keep their full animations.
#include "app/LevelFixture.h"

#include <cmath>

#include "app/BasePopup.h"
#include "app/HelpPanelUI.h"
#include "app/InterfaceSettings.h"
#include "app/ToggleController.h"
#include "board/Utils.h"
#include "gameplay/TileAssetHolder.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextRenderer.h"

namespace TestSupport {
namespace {

TestMap Pairs(int n) {
  TestMap m;
  for (int i = 0; i < n; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  return m;
}

class ReducedMotionTest : public LevelFixture {
 protected:
  void Use(bool reduce) {
    user.reduceMotion = reduce;
    engine->scene().CreateObject("Settings").AddComponent<InterfaceSettings>(user);
    engine->Step();
  }
};

TEST_F(ReducedMotionTest, APopupClosesWithinTheShortTime) {
  for (bool reduce : {false, true}) {
    Start(reduce ? "popup-reduced" : "popup", {{4, {{1, Pairs(4)}}}});
    Use(reduce);
    auto& root = engine->scene().CreateObject("Popup");
    auto& panel = root.CreateChild("Panel");
    panel.AddComponent<Platform::CanvasGroup>();
    auto& popup = root.AddComponent<BasePopup>(&panel);
    popup.Show(nullptr);
    engine->Step();
    popup.Hide();
    float seconds = 0;
    while (panel.ActiveSelf() && seconds < 2) {
      engine->Step();
      seconds += engine->time().deltaTime;
    }
    if (reduce)
      EXPECT_LE(seconds, Platform::TweenManager::ReducedSeconds + 0.05f);
    else
      EXPECT_GE(seconds, popup.hideAnimTime);
    EXPECT_FALSE(panel.ActiveSelf()) << reduce;
    TearDown();
  }
}

TEST_F(ReducedMotionTest, AReshuffleFliesNoTileOffTheBoard) {
  for (bool reduce : {false, true}) {
    Start(reduce ? "shuffle-reduced" : "shuffle", {{4, {{1, Pairs(8)}}}});
    Use(reduce);
    ASSERT_TRUE(StartLevel(4, 1));
    float top = -1e9f;
    for (int i = 0; i < Board().GetTiles().Count(); ++i) {
      const Tile* t = Board().GetTiles()[i];
      top = std::max(top, Utils::GetTilePos(t->gridX, t->gridY, t->gridL, t->width, t->height).y);
    }
    Manager().ActivateShuffleHelp();
    float highest = -1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
          for (int i = 0; i < Board().GetTiles().Count(); ++i)
            highest = std::max(highest, Board().GetTiles()[i]->Pos().y);
          return Manager().IsInteractive() && Manager().IsPlaying();
        },
        20));
    if (reduce)
      EXPECT_LE(highest, top + 1e-3f);
    else
      EXPECT_GT(highest, top + 10);
    TearDown();
  }
}

// What one element showed frame by frame: where it stood and how opaque it was.
struct Track {
  std::vector<Platform::Vec3> at;
  float minAlpha = 1;
  void Add(Platform::Vec3 p, float alpha = 1) {
    at.push_back(p);
    minAlpha = std::min(minAlpha, alpha);
  }
  static bool Same(Platform::Vec3 a, Platform::Vec3 b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) < 1e-4f;
  }
  // Seen somewhere between its first and its last place: it travelled.
  bool Travelled() const {
    for (const auto& p : at)
      if (!Same(p, at.front()) && !Same(p, at.back())) return true;
    return false;
  }
  bool Stayed() const { return !at.empty() && Same(at.front(), at.back()) && !Travelled(); }
};

Platform::Transform* ChildNamed(Platform::GameObject& parent, const std::string& name) {
  for (Platform::Transform* c : parent.transform().Children())
    if (c->gameObject().Name() == name) return c;
  return nullptr;
}

// A row whose kinds mirror: its two ends are the only free tiles and always a pair. Taking the
// first pair narrows the board enough for the camera to reframe.
TestMap MirroredRow() {
  TestMap m;
  const int n = 8;  // the board's full width
  for (int i = 0; i < n; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, std::min(i, n - 1 - i)));
  return m;
}

TEST_F(ReducedMotionTest, NothingTravelsAcrossTheScreen) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduced" : "full motion");
    Start(reduce ? "travel-reduced" : "travel", {{1, {{1, MirroredRow()}}}});
    user.isTutorial1 = false;  // the map's own kinds
    Use(reduce);
    ASSERT_TRUE(StartLevel(1, 1));
    Tile* a = At(0, 0, 0);
    Tile* b = At(14, 0, 0);
    ASSERT_TRUE(a && b);
    auto* viewA = TileAssetHolder::Of(*a);
    auto* viewB = TileAssetHolder::Of(*b);
    ASSERT_TRUE(viewA && viewB);
    Platform::GameObject* plus = nullptr;
    Controller().OnMatchingTiles.Join([&](Platform::GameObject* text, Platform::Vec3) { plus = text; });
    Platform::Camera& cam = flow->Camera();
    auto* footer = engine->scene().Find("Footer");
    ASSERT_NE(footer, nullptr);
    auto* help = footer->GetComponent<HelpPanelUI>();
    auto* bar = ChildNamed(*footer, "Bar");
    ASSERT_TRUE(help && bar);
    auto& knob = ToggleController::Build(*footer, "Switch", {0, 0});

    std::map<std::string, Track> tracks;
    auto sample = [&] {
      for (auto [name, v] : {std::pair{"left tile", viewA}, std::pair{"right tile", viewB}}) {
        // Until the tile has gone (its root shrunk to nothing).
        if (v->Root().LocalScale().x <= 0) continue;
        tracks[name].Add(v->transform().Position(), v->artRenderer->GetColor().a);
      }
      if (plus && plus->ActiveSelf())
        tracks["+2"].Add(plus->transform().Position(),
                         plus->GetComponentInChildren<Platform::TextRenderer>()->GetColor().a);
      const Platform::Vec3 c = cam.transform().Position();
      tracks["camera"].Add({c.x, c.y, cam.OrthographicSize()});
    };
    Tap(*a);
    engine->input().InjectTap(Autoplayer::ScreenPoint(cam, *b));
    ASSERT_TRUE(RunUntil(
        [&] {
          sample();
          return plus && !plus->ActiveSelf() && !Controller().IsAnim() && Manager().IsInteractive();
        },
        10));
    ASSERT_NE(plus, nullptr);
    ASSERT_EQ(Board().GetTiles().Count(), 6);
    // An undo brings the faded pair back whole (pooled tiles are the very ones that faded).
    Manager().ActivateUndoHelp(false);
    engine->StepFrames(30);
    ASSERT_EQ(Board().GetTiles().Count(), 8);
    for (int x : {0, 14}) {
      auto* back = TileAssetHolder::Of(*At(x, 0, 0));
      ASSERT_NE(back, nullptr);
      EXPECT_FLOAT_EQ(back->artRenderer->GetColor().a, 1) << x;
      EXPECT_GT(back->Root().LocalScale().x, 0) << x;
    }

    auto uiSample = [&] {
      const Platform::Vec2 p = bar->gameObject().GetComponent<Platform::RectTransform>()->AnchoredPosition();
      tracks["help bar"].Add({p.x, p.y, 0});
      const Platform::Vec2 k = ChildNamed(knob.gameObject(), "Handle")
                                   ->gameObject()
                                   .GetComponent<Platform::RectTransform>()
                                   ->AnchoredPosition();
      tracks["switch"].Add({k.x, k.y, 0});
    };
    help->Hide();
    knob.Switching();
    for (int i = 0; i < 30; ++i) engine->Step(), uiSample();
    help->Show(true);
    for (int i = 0; i < 30; ++i) engine->Step(), uiSample();
    EXPECT_TRUE(knob.IsOn());

    struct Case {
      const char* name;
      bool stays;  // under reduced motion: fades where it stands (else it may jump to its end)
    };
    const Case cases[] = {{"left tile", true}, {"right tile", true}, {"+2", true},
                          {"camera", false},   {"help bar", false},  {"switch", false}};
    for (const Case& c : cases) {
      const Track& t = tracks[c.name];
      ASSERT_GT(t.at.size(), 1u) << c.name;
      EXPECT_EQ(t.Travelled(), !reduce) << c.name;
      if (reduce && c.stays) {
        EXPECT_TRUE(t.Stayed()) << c.name;
        EXPECT_LT(t.minAlpha, 0.5f) << c.name << ": shown fading";
      }
    }
    TearDown();
  }
}

}  // namespace
}  // namespace TestSupport
