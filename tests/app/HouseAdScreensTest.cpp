// The house ads on screen: the interstitial and rewarded cards as popups, closed by their
// "close" button, through the ad manager and the frame loop.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "app/BaseUIMain.h"
#include "app/HouseAdScreens.h"
#include "app/InterstitialAd.h"
#include "app/MainThreadHost.h"
#include "app/RewardedAd.h"
#include "data/KeyValueStore.h"
#include "gameplay/Async.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "services/AdmobManager.h"
#include "services/HouseAdService.h"
#include "support/TestSupport.h"

namespace TestSupport {
namespace {

using namespace Mahjong;

// Depth-first search that tests the object itself before its children, so the first match in child
// order wins; nullptr when the whole subtree has no such name.
Platform::GameObject* FindNamed(Platform::GameObject& o, const std::string& name) {
  if (o.Name() == name) return &o;
  for (Platform::Transform* child : o.transform().Children())
    if (auto* found = FindNamed(child->gameObject(), name)) return found;
  return nullptr;
}

class HouseAdScreensTest : public ::testing::Test {
 protected:
  // Every test starts on the Null backend; one that needs another calls TearDown and then Build
  // itself, which replaces all the objects below except the folder and the store.
  void SetUp() override { Build(Platform::Backend::Null); }
  // The cards on a canvas as the game's popups have it.
  void Build(Platform::Backend backend) {
    engine = TestSupport::MakeEngine(backend);
    auto& scene = engine->scene();
    scene.CreateObject("MainThread").AddComponent<MainThreadHost>();
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<Platform::Canvas>(Platform::Vec2{1080, 1920}, 0.5f, 10)
        .SetScaleMode(Platform::Canvas::Scale::Expand);
    ui = &scene.CreateObject("UIMain").AddComponent<BaseUIMain>();
    // Starts empty and goes through HouseAdScreens before Init, so the ad cards have to be created
    // before the UI takes its list of popups.
    std::vector<BasePopup*> popups;
    screens = std::make_unique<HouseAdScreens>(*ui, *canvas, popups);
    ui->Init({}, popups);
    store.SetInt(AdmobManager::IntervalKey, 0);
    // With rewardSeconds at 2, the rewarded test can close one card at about 1 second, too early,
    // and another after 2.2 seconds, late enough.
    service = std::make_unique<HouseAdService>(AdScript::Parse(R"({"rewardSeconds":2})", "ads.json"), AdUnits{},
                                               screens.get(), folder.path());
    ads = std::make_unique<AdmobManager>(*service, store, [] { return 160.f; });
    ads->Init();
    // Gives the first ads time to load, since the tests show one straight away without waiting.
    engine->StepSeconds(1);
  }
  // Runs against the order of Build: the manager refers to the service, the service points to the
  // screens, and the screens were built on objects of the engine's scene. The engine therefore
  // goes last.
  void TearDown() override {
    ads.reset();
    service.reset();
    screens.reset();
    engine.reset();
    Async::Install(nullptr);
  }
  // The dereference makes typeid give the popup's dynamic type; an empty string means that no
  // popup is open.
  std::string Top() const { return ui->CurrentPopup() ? ShortTypeName(typeid(*ui->CurrentPopup())) : ""; }
  // Needs an open popup. A failed ASSERT here leaves only this helper, not the test that called
  // it.
  void PressClose() {
    Platform::GameObject* close = FindNamed(ui->CurrentPopup()->gameObject(), "close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Platform::Button>()->Click();
  }

  // Declared before the store, whose file lies in it, so the folder is destroyed after the store.
  TestSupport::TempFolder folder;
  KeyValueStore store{folder.path() / "prefs.json"};
  std::unique_ptr<Platform::Engine> engine;
  // The scene owns the canvas and the UI; both pointers are good only until the engine is reset.
  Platform::GameObject* canvas = nullptr;
  BaseUIMain* ui = nullptr;
  std::unique_ptr<HouseAdScreens> screens;
  std::unique_ptr<HouseAdService> service;
  std::unique_ptr<AdmobManager> ads;
};

TEST_F(HouseAdScreensTest, InterstitialCardClosesWithItsButtonAndTheNextAdLoads) {
  ads->ShowInterstitial();
  engine->StepFrames(2);
  EXPECT_EQ(Top(), "InterstitialAd");
  PressClose();
  engine->StepSeconds(0.5f);
  EXPECT_EQ(Top(), "");
  EXPECT_FALSE(service->IsShowing(AdKind::Interstitial));
  engine->StepSeconds(1);
  EXPECT_TRUE(service->IsReady(AdKind::Interstitial));
}

// The card as a player sees it at every window shape: centred, its lines inside it, and no
// internal name of the ad's placement among them.
TEST_F(HouseAdScreensTest, InterstitialCardKeepsItsTextInsideAndShowsNoPlacementName) {
  TearDown();
  Build(Platform::Backend::Headless);
  ads->ShowInterstitial();
  // The card is shown once and stays open through all four sizes, so this also covers resizing
  // under an open popup.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}, std::pair{400, 1000}, std::pair{320, 480}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine->Resize(w, h);
    engine->StepSeconds(1);
    ASSERT_EQ(Top(), "InterstitialAd");
    Platform::GameObject* card = FindNamed(ui->CurrentPopup()->gameObject(), "Card");
    ASSERT_NE(card, nullptr);
    const Platform::Rect c = card->GetComponent<Platform::RectTransform>()->ScreenRect();
    EXPECT_NEAR(c.Center().x, w / 2.f, 1);
    EXPECT_NEAR(c.Center().y, h / 2.f, 1);
    EXPECT_LE(c.w, float(w));
    EXPECT_LE(c.h, float(h));
    // Counted so that a card without any text fails, instead of passing because the walk had
    // nothing to check.
    int lines = 0;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(Platform::GameObject&)> walk = [&](Platform::GameObject& o) {
      if (auto* t = o.GetComponent<Platform::Text>(); t && !t->GetText().empty()) {
        ++lines;
        EXPECT_EQ(t->GetText().find("interstitial"), std::string::npos) << t->GetText();
        const Platform::Rect r = t->Rect()->ScreenRect();
        // Screen pixels per canvas unit: a rect 400 units wide that covers 200 pixels gives 0.5,
        // so text drawn 300 units wide takes 150 pixels.
        const float k = r.w / t->Rect()->Size().x;
        const float tw = t->DrawnSize().x * k, th = t->DrawnSize().y * k;
        EXPECT_GT(tw, 0) << t->GetText();
        // Measures the drawn text around its rect's centre, not the rect, as text can be larger
        // than its rect; half a pixel is allowed for rounding.
        EXPECT_GE(r.Center().x - tw / 2, c.x - 0.5f) << t->GetText();
        EXPECT_LE(r.Center().x + tw / 2, c.x + c.w + 0.5f) << t->GetText();
        EXPECT_GE(r.Center().y - th / 2, c.y - 0.5f) << t->GetText();
        EXPECT_LE(r.Center().y + th / 2, c.y + c.h + 0.5f) << t->GetText();
      }
      for (Platform::Transform* child : o.transform().Children()) walk(child->gameObject());
    };
    walk(*card);
    EXPECT_EQ(lines, 3);  // title, line, close
  }
}

TEST_F(HouseAdScreensTest, RewardedCardRewardsOnlyAfterItsCountdown) {
  // All three callbacks write to one list, so comparing it whole checks their order and that each
  // showing reports exactly once.
  std::vector<std::string> calls;
  auto show = [&] {
    ads->ShowRewardBasedVideo([&] { calls.push_back("reward"); }, [&] { calls.push_back("error"); },
                              [&] { calls.push_back("no reward"); });
    engine->StepFrames(2);
    EXPECT_EQ(Top(), "RewardedAd");
  };
  show();
  engine->StepSeconds(1);
  PressClose();  // a second before the end
  engine->StepSeconds(1);
  EXPECT_EQ(calls, std::vector<std::string>{"no reward"});
  // Together with the second before it, leaves time for the next rewarded ad to be ready.
  engine->StepSeconds(1);
  show();
  engine->StepSeconds(2.2f);
  EXPECT_TRUE(ui->GetPopup<RewardedAd>()->Earned());
  PressClose();
  engine->StepSeconds(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"no reward", "reward"}));
}

TEST_F(HouseAdScreensTest, BannerStripShowsOnlyOnceLoadedAndShown) {
  EXPECT_FALSE(screens->BannerVisible());
  // No frame is stepped between these calls, so the strip has to appear and vanish within the
  // calls themselves.
  EXPECT_EQ(ads->ShowBanner(), 60);
  EXPECT_TRUE(screens->BannerVisible());
  ads->HideBanner();
  EXPECT_FALSE(screens->BannerVisible());
}

}  // namespace
}  // namespace TestSupport
