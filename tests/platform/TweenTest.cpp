#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/EngineFixture.h"
#include "platform/SpriteRenderer.h"
#include "platform/Tweens.h"

using namespace Platform;

namespace {

class TweenTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    obj = &scene().CreateObject("o");
  }
  Transform& t() { return obj->transform(); }
  GameObject* obj = nullptr;
};

TEST(EaseTest, EndpointsNamesAndShapes) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << ToString(e);
    EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << ToString(e);
    EXPECT_EQ(EaseFromName(ToString(e)), e);
  }
  EXPECT_FALSE(EaseFromName("Wobbly").has_value());
  struct Case {
    Ease ease;
    float t, value;
  };
  const Case cases[] = {{Ease::Linear, 0.25f, 0.25f},  {Ease::InQuad, 0.5f, 0.25f},
                        {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InOutQuad, 0.25f, 0.125f},
                        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutBounce, 1 / 2.75f, 1.f}};
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-5) << ToString(c.ease);
  // Back overshoots past the end, Elastic swings around it.
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.f);
}

TEST_F(TweenTest, MoveReadsItsStartWhenItStartsAndEndsExactly) {
  t().SetPosition({1, 0, 0});
  Tween tw = Tweens::MoveX(t(), 3, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
  t().SetPosition({2, 0, 0});  // the start is read after the delay, not at creation
  engine->StepFrames(15);      // 0.25 s: the delay is over, the move has just begun
  EXPECT_NEAR(t().Position().x, 2, 1e-4);
  engine->StepFrames(15);  // half way
  EXPECT_NEAR(t().Position().x, 2.5f, 1e-3);
  EXPECT_TRUE(tw.IsActive());
  engine->StepFrames(15);
  EXPECT_FLOAT_EQ(t().Position().x, 3);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(engine->tweens().Count(), 0);
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
  Tweens::MoveX(t(), 1, 1);
  engine->StepFrames(30);
  EXPECT_NEAR(t().Position().x, 0.75f, 1e-3);
}

// The shake of a refused tap: three moves one after another, each reading where the last ended.
TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacks) {
  auto& r = obj->AddComponent<SpriteRenderer>();
  std::vector<std::string> log;
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::MoveX(t(), -1, 0.1f).SetEase(Ease::Linear));
  s.Join(Tweens::Fade(r, 0, 0.2f).SetEase(Ease::Linear));
  s.Append(Tweens::MoveX(t(), 1, 0.2f).SetEase(Ease::Linear));  // starts at 0.2, the end so far
  s.AppendCallback([&] { log.push_back("mid"); });
  s.AppendInterval(0.1f);
  s.Insert(0.5f, Tweens::MoveY(t(), 2, 0.1f).SetEase(Ease::Linear));
  s.OnComplete([&] { log.push_back("done"); });
  EXPECT_NEAR(s.Duration(), 0.6f, 1e-6);

  engine->StepFrames(6);  // 0.1 s
  EXPECT_NEAR(t().Position().x, -1, 1e-4);
  EXPECT_NEAR(r.GetColor().a, 0.5f, 1e-3);
  engine->StepFrames(12);  // 0.3 s: half of the second move
  EXPECT_NEAR(t().Position().x, 0, 1e-3);
  EXPECT_NEAR(r.GetColor().a, 0, 1e-6);
  EXPECT_TRUE(log.empty());
  engine->StepFrames(7);  // past 0.4 s: the callback ran once
  EXPECT_EQ(log, (std::vector<std::string>{"mid"}));
  EXPECT_NEAR(t().Position().y, 0, 1e-6);
  engine->StepFrames(12);
  EXPECT_NEAR(t().Position().x, 1, 1e-4);
  EXPECT_NEAR(t().Position().y, 2, 1e-4);
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  std::vector<float> xs;
  Tweens::Float(0, 1, 0.1f, [&](float v) { xs.push_back(v); }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  engine->StepFrames(6);
  EXPECT_NEAR(xs.back(), 1, 1e-4);
  engine->StepFrames(3);
  EXPECT_NEAR(xs.back(), 0.5f, 1e-3);  // on the way back
  engine->StepFrames(3);
  EXPECT_NEAR(xs.back(), 0, 1e-4);
  EXPECT_EQ(engine->tweens().Count(), 0);

  // A yoyo sequence runs back through its elements and ends where it began.
  Sequence y = Tweens::NewSequence();
  y.Append(Tweens::MoveX(t(), 1, 0.1f).SetEase(Ease::Linear)).Append(Tweens::MoveX(t(), 2, 0.1f).SetEase(Ease::Linear));
  y.SetLoops(2, LoopType::Yoyo);
  engine->StepFrames(12);
  EXPECT_NEAR(t().Position().x, 2, 1e-4);
  engine->Step(0.15f);  // one long frame back over the whole second element, into the first
  EXPECT_NEAR(t().Position().x, 0.5f, 1e-3);
  engine->StepFrames(4);
  EXPECT_NEAR(t().Position().x, 0, 1e-4);
  EXPECT_FALSE(y.IsActive());

  // An endless restart loop of a sequence goes back to its start values every loop.
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::MoveX(t(), 1, 0.1f).SetEase(Ease::Linear)).Append(Tweens::MoveX(t(), 2, 0.1f).SetEase(Ease::Linear));
  s.SetLoops(-1);
  engine->StepFrames(12);  // end of loop 1
  engine->StepFrames(3);   // quarter into loop 2
  EXPECT_NEAR(t().Position().x, 0.5f, 1e-3);
  EXPECT_TRUE(s.IsActive());
  s.Kill(true);  // completing an endless loop lands on the end of a loop
  EXPECT_NEAR(t().Position().x, 2, 1e-4);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillWithAndWithoutCompleteAndKillTarget) {
  int completed = 0, killed = 0;
  Tween a = Tweens::MoveX(t(), 10, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  engine->StepFrames(10);
  const float mid = t().Position().x;
  a.Kill();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  engine->StepFrames(10);
  EXPECT_FLOAT_EQ(t().Position().x, mid);  // stopped where it was

  Tween b = Tweens::MoveX(t(), 10, 1).OnComplete([&] { ++completed; });
  b.Complete();
  EXPECT_FLOAT_EQ(t().Position().x, 10);
  EXPECT_EQ(completed, 1);
  b.Kill(true);  // a second kill does nothing
  EXPECT_EQ(completed, 1);

  auto& cam = obj->AddComponent<Camera>(5.f);
  Tweens::OrthoSize(cam, 10, 1);
  Tweens::MoveY(t(), 3, 1);
  Tweens::Kill(*obj);  // the transform tweens only
  EXPECT_EQ(engine->tweens().Count(), 1);
  Tweens::Kill(cam, true);
  EXPECT_FLOAT_EQ(cam.OrthographicSize(), 10);
  EXPECT_EQ(engine->tweens().Count(), 0);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrStartNewOnes) {
  int n = 0;
  Tween a;
  a = Tweens::Float(0, 1, 0.1f, [&](float) {
    ++n;
    a.Kill();
    Tweens::MoveX(t(), 1, 0.05f);
  });
  engine->StepFrames(5);
  EXPECT_EQ(n, 1);
  EXPECT_NEAR(t().Position().x, 1, 1e-4);
}

// Under the sanitizers these are the use-after-free hazards: a tween or a sequence callback
// outliving its target.
TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutTouchingIt) {
  GameObject& tile = scene().CreateObject("tile");
  auto& r = tile.AddComponent<SpriteRenderer>();
  int completed = 0, killed = 0, called = 0;
  Tweens::Move(tile.transform(), {5, 5, 0}, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
  Tweens::Fade(r, 0, 1);
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::Scale(tile.transform(), 2, 0.5f)).AppendCallback([&] { ++called; });
  Tweens::Float(0, 1, 1, [&](float) { ++called; }).SetLink(tile);
  engine->StepFrames(5);
  tile.Destroy();
  engine->Step();  // the tile lives until this frame's destroy point
  called = 0;
  engine->StepFrames(90);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(engine->tweens().Count(), 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, APlacedTweenBelongsToItsSequence) {
  Tween inner = Tweens::MoveX(t(), 1, 0.1f);
  Sequence s = Tweens::NewSequence();
  s.Append(inner);
  inner.Kill();     // ignored: the sequence controls it
  s.Append(inner);  // placed twice: refused
  EXPECT_NEAR(s.Duration(), 0.1f, 1e-6);
  engine->StepFrames(7);
  EXPECT_FLOAT_EQ(t().Position().x, 1);
}

// The player's reduced motion: the same end states, reached in at most ReducedSeconds (at once
// for a travel), while the waits that order things keep their length.
TEST_F(TweenTest, ReducedMotionShortensMovesKeepsWaitsAndNeverStartsAnEndlessLoop) {
  auto& r = obj->AddComponent<SpriteRenderer>();
  engine->tweens().reducedMotion = true;
  EXPECT_FLOAT_EQ(Tweens::MotionTime(0.4f), TweenManager::ReducedSeconds);
  EXPECT_FLOAT_EQ(Tweens::MotionTime(0.05f), 0.05f);
  std::vector<std::string> log;
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::MoveX(t(), 4, 1)).AppendInterval(0.5f).AppendCallback([&] { log.push_back("interval"); });
  Tweens::Scale(t(), 3, 1).SetEase(Ease::Linear);
  Tweens::MoveY(t(), 5, 0.3f).SetLoops(2, LoopType::Yoyo);  // up and back: ends where it began
  Tweens::Delay(0.5f).OnComplete([&] { log.push_back("delay"); });
  Tweens::Fade(r, 0.5f, 0.8f).SetLoops(-1, LoopType::Yoyo).OnKill([&] { log.push_back("endless"); });
  engine->Step();
  EXPECT_FLOAT_EQ(t().Position().x, 4);  // jumped
  EXPECT_FLOAT_EQ(t().Position().y, 0);
  EXPECT_GT(t().LocalScale().x, 1);  // on its short way
  EXPECT_LT(t().LocalScale().x, 3);
  engine->StepFrames(6);  // past 0.1 s
  EXPECT_FLOAT_EQ(t().LocalScale().x, 3);
  EXPECT_FLOAT_EQ(r.GetColor().a, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"endless"}));
  engine->StepFrames(22);  // 0.48 s: the waits still run
  EXPECT_EQ(log, (std::vector<std::string>{"endless"}));
  engine->StepFrames(8);
  std::sort(log.begin() + 1, log.end());  // both end at 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"endless", "delay", "interval"}));
  EXPECT_EQ(engine->tweens().Count(), 0);

  // Off again: tweens made from then on take their full time.
  engine->tweens().reducedMotion = false;
  Tween full = Tweens::MoveX(t(), 0, 1);
  engine->StepFrames(30);
  EXPECT_TRUE(full.IsActive());
  EXPECT_GT(t().Position().x, 0.5f);
}

}  // namespace
