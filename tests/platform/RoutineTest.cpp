/*
 * Steps the engine by hand and checks which stage of a coroutine has run after each frame. The
 * coroutines append to a log or raise a counter that the test passes by reference, so those locals
 * must live until the last resumption that uses them. An active component runs a routine to its
 * first wait inside StartRoutine; later stages run in engine steps, and the test then reads the
 * log, the counter or the handle. The cases cover waits, awaited children and the ways to end:
 * finished, stopped, thrown, or owner destroyed or deactivated.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"
#include "platform/Tweens.h"

using namespace Platform;

namespace {

struct Host : Component {};

class RoutineTest : public TestSupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = &scene().CreateObject("host").AddComponent<Host>();
  }
  Host* host = nullptr;
};

Routine Steps(std::vector<std::string>& log) {
  log.push_back("start");
  co_await NextFrame{};
  log.push_back("frame");
  co_await WaitForSeconds{0.1f};
  log.push_back("seconds");
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenByFrames) {
  std::vector<std::string> log;
  RoutineHandle h = host->StartRoutine(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(h.IsRunning());
  engine->Step();
  EXPECT_EQ(log.back(), "frame");
  // 0.1 s is six frames of 1/60 s after the frame that started the wait.
  engine->StepFrames(5);
  EXPECT_EQ(log.back(), "frame");
  engine->Step();
  EXPECT_EQ(log.back(), "seconds");
  EXPECT_FALSE(h.IsRunning());
  // A finished routine must also leave the manager, or the count would grow with each one started.
  EXPECT_EQ(engine->routines().Count(), 0);
}

Routine Child(std::vector<std::string>& log, int n) {
  log.push_back("child" + std::to_string(n));
  co_await NextFrame{};
  log.push_back("child-end" + std::to_string(n));
}

Routine Parent(std::vector<std::string>& log, bool& flag, RoutineHandle other) {
  co_await Child(log, 1);
  log.push_back("after-child");
  // The lambda refers to `flag` in the test through the reference kept in the coroutine frame, so
  // a later change there is seen at the next check.
  co_await WaitUntil{[&] { return flag; }};
  log.push_back("after-until");
  co_await other;
  log.push_back("after-other");
}

Routine Forever() {
  for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, AwaitsChildRoutinesConditionsAndOtherRoutines) {
  std::vector<std::string> log;
  bool flag = false;
  RoutineHandle other = host->StartRoutine(Forever());
  host->StartRoutine(Parent(log, flag, other));
  EXPECT_EQ(log, (std::vector<std::string>{"child1"}));
  engine->Step();
  // The child's end and the parent's continuation fall in the same step: awaiting a child costs no
  // extra frame.
  EXPECT_EQ(log, (std::vector<std::string>{"child1", "child-end1", "after-child"}));
  engine->StepFrames(3);
  EXPECT_EQ(log.back(), "after-child");
  flag = true;
  engine->Step();
  EXPECT_EQ(log.back(), "after-until");
  engine->StepFrames(3);
  EXPECT_EQ(log.back(), "after-until");
  // A stopped routine counts as ended for whoever awaits it; `Parent` goes on in the next step.
  host->StopRoutine(other);
  EXPECT_FALSE(other.IsRunning());
  engine->Step();
  EXPECT_EQ(log.back(), "after-other");
}

Routine TouchAfter(Weak<GameObject> target, int& touched, float seconds) {
  co_await WaitForSeconds{seconds};
  if (auto* t = target.Get()) {
    t->SetName("touched");
    ++touched;
  }
}

TEST_F(RoutineTest, StopsWhenItsOwnerIsDestroyedOrDeactivated) {
  int touched = 0;
  GameObject& o = scene().CreateObject("o");
  Host& owner = o.AddComponent<Host>();
  RoutineHandle a = owner.StartRoutine(TouchAfter(o, touched, 0.05f));
  o.Destroy();
  // The wait of 0.05 s is three frames of 1/60 s, so ten frames would show a touch if the routine
  // were still alive.
  engine->StepFrames(10);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_EQ(touched, 0);

  GameObject& p = scene().CreateObject("p");
  Host& owner2 = p.AddComponent<Host>();
  RoutineHandle b = owner2.StartRoutine(TouchAfter(p, touched, 0.05f));
  p.SetActive(false);
  // Deactivation takes effect at once, with no step between, and the later reactivation does not
  // revive the routine.
  EXPECT_FALSE(b.IsRunning());
  p.SetActive(true);
  engine->StepFrames(10);
  EXPECT_EQ(touched, 0);
  // An inactive object starts nothing.
  p.SetActive(false);
  EXPECT_FALSE(owner2.StartRoutine(TouchAfter(p, touched, 0)).IsRunning());
}

// The target goes while the routine waits: the weak handle keeps it from being touched.
TEST_F(RoutineTest, ATargetDestroyedDuringTheWaitIsNotTouched) {
  int touched = 0;
  GameObject& target = scene().CreateObject("target");
  // The routine belongs to `host`, not to the target, so it does resume after the wait and only
  // the null result of Get() stops the touch.
  host->StartRoutine(TouchAfter(target, touched, 0.05f));
  target.Destroy();
  engine->StepFrames(10);
  EXPECT_EQ(touched, 0);
}

Routine DeactivateSelf(GameObject& self, int& after) {
  co_await NextFrame{};
  self.SetActive(false);  // stops this very routine: it must end safely at its next wait
  // SetActive returns into the running coroutine, so this line still runs; the increment after the
  // next wait does not, which leaves `after` at 1.
  ++after;
  co_await NextFrame{};
  ++after;
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDestroyItsOwnObject) {
  int after = 0;
  GameObject& o = scene().CreateObject("o");
  o.AddComponent<Host>().StartRoutine(DeactivateSelf(o, after));
  engine->StepFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(engine->routines().Count(), 0);

  GameObject& d = scene().CreateObject("d");
  Host& h = d.AddComponent<Host>();
  // The object comes in as a parameter because parameters are kept in the coroutine frame, while
  // captures would die with this temporary lambda at the end of the statement.
  h.StartRoutine([](GameObject& self) -> Routine {
    co_await NextFrame{};
    self.Destroy();
    co_await NextFrame{};
  }(d));
  engine->StepFrames(3);
  EXPECT_EQ(scene().Find("d"), nullptr);
}

Routine Nested(int& depth) {
  ++depth;
  co_await Forever();  // never ends by itself
}

TEST_F(RoutineTest, StoppingAParentAlsoEndsTheRoutineItAwaits) {
  int depth = 0;
  RoutineHandle h = host->StartRoutine(Nested(depth));
  engine->StepFrames(3);
  EXPECT_EQ(depth, 1);
  EXPECT_TRUE(h.IsRunning());
  host->StopAllRoutines();  // both coroutine frames go (the sanitizer sees any leak or double free)
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine->routines().Count(), 0);
}

Routine Throws() {
  // The wait comes first so that the throw happens inside the engine's step and not inside
  // StartRoutine.
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndAwaitsTweens) {
  RoutineHandle bad = host->StartRoutine(Throws());
  engine->Step();
  EXPECT_FALSE(bad.IsRunning());

  GameObject& o = scene().CreateObject("moved");
  bool done = false;
  host->StartRoutine([](GameObject& target, bool& d) -> Routine {
    co_await Tweens::MoveX(target.transform(), 5, 0.25f);
    d = true;
  }(o, done));
  // 0.25 s is 15 frames: 14 are just short of the end and 16 just past it, which leaves a frame of
  // slack for rounding on either side.
  engine->StepFrames(14);
  EXPECT_FALSE(done);
  engine->StepFrames(2);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(o.transform().Position().x, 5);
}

}  // namespace
