// The house ads on screen: the interstitial and rewarded cards as popups, closed by their
// "close" button, through the ad manager and the frame loop.
#include <gtest/gtest.h>

#include <fstream>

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
#include "platform/Transform.h"
#include "services/AdmobManager.h"
#include "services/HouseAdService.h"
#include "support/TestSupport.h"

namespace TestSupport {
namespace {

using namespace Mahjong;

Platform::GameObject* FindNamed(Platform::GameObject& o, const std::string& name) {
  if (o.Name() == name) return &o;
  for (Platform::Transform* child : o.transform().Children())
    if (auto* found = FindNamed(child->gameObject(), name)) return found;
  return nullptr;
}

class HouseAdScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = TestSupport::MakeEngine(Platform::Backend::Null);
    auto& scene = engine->scene();
    scene.CreateObject("MainThread").AddComponent<MainThreadHost>();
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<Platform::Canvas>();
    ui = &scene.CreateObject("UIMain").AddComponent<BaseUIMain>();
    std::vector<BasePopup*> popups;
    screens = std::make_unique<HouseAdScreens>(*ui, *canvas, popups);
    ui->Init({}, popups);
    store.SetInt(AdmobManager::IntervalKey, 0);
    service = std::make_unique<HouseAdService>(AdScript::Parse(R"({"rewardSeconds":2})", "ads.json"), AdUnits{},
                                               screens.get(), folder.path());
    ads = std::make_unique<AdmobManager>(*service, store, [] { return 160.f; });
    ads->Init();
    engine->StepSeconds(1);
  }
  void TearDown() override {
    ads.reset();
    service.reset();
    screens.reset();
    engine.reset();
    Async::Install(nullptr);
  }
  std::string Top() const { return ui->CurrentPopup() ? ShortTypeName(typeid(*ui->CurrentPopup())) : ""; }
  void PressClose() {
    Platform::GameObject* close = FindNamed(ui->CurrentPopup()->gameObject(), "close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Platform::Button>()->Click();
  }

  TestSupport::TempFolder folder;
  KeyValueStore store{folder.path() / "prefs.json"};
  std::unique_ptr<Platform::Engine> engine;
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

TEST_F(HouseAdScreensTest, RewardedCardRewardsOnlyAfterItsCountdown) {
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
  EXPECT_EQ(ads->ShowBanner(), 60);
  EXPECT_TRUE(screens->BannerVisible());
  ads->HideBanner();
  EXPECT_FALSE(screens->BannerVisible());
}

}  // namespace
}  // namespace TestSupport
