/*
 * Exercises CrvPrefabPool, which makes copies of a prefab ahead of time, hands them out with Spawn
 * and takes them back with Despawn. Make builds a pool on a new "Fx" object and steps one frame,
 * so the copies exist before a test asks for a pool id by name. Behaviour flags decide what a full
 * pool does and whether returned copies are culled. The fixture also collects log lines, because
 * growth and bad settings show up there.
 */
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "gameplay/CrvPrefabPool.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Mahjong {
namespace {

using Platform::GameObject;

// The factory given to the pool: it makes the copy as a child of the parent it receives, under a
// name that the pool then replaces.
GameObject& Copy(Platform::Transform& parent) { return parent.gameObject().CreateChild("spark"); }

class PrefabPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = PlatformTest::MakeEngine(Platform::Backend::Null);
    previous = SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so the earlier one is put back before the engine and the
    // fixture go away.
    SetLogSink(previous);
    engine.reset();
  }
  // The behaviour is a set of bits that may be combined, with 0 for none. The pool belongs to the
  // engine's scene, so the reference is good until TearDown, and one test can make several pools.
  CrvPrefabPool& Make(int behaviour, int initial = 3, int maximum = 3) {
    auto& o = engine->scene().CreateObject("Fx");
    auto& pool = o.AddComponent<CrvPrefabPool>(std::vector<PoolProperties>{
        PoolProperties("Sparks", PoolProperties::Source::Prefab, "", &Copy, initial, maximum, behaviour)});
    engine->Step();  // first frame: the copies are made
    return pool;
  }
  std::unique_ptr<Platform::Engine> engine;
  std::vector<std::string> log;
  LogSink previous;
};

TEST_F(PrefabPoolTest, NamesIgnoreCaseAndCopiesAreNamedAfterThePool) {
  auto& pool = Make(0);
  auto id = pool.GetPool("sPARKS");
  ASSERT_TRUE(id);
  EXPECT_FALSE(pool.GetPool("Smoke"));
  GameObject* o = pool.Spawn(*id);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Name(), "Sparks (via 'Fx')");
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_EQ(pool.GetState(*o), SpawnState::Spawned);
  GameObject& stranger = engine->scene().CreateObject("stranger");
  EXPECT_EQ(pool.GetState(stranger), SpawnState::Unknown);
  EXPECT_FALSE(pool.Despawn(stranger));
}

TEST_F(PrefabPoolTest, AFullPoolAnswersNoneCyclesOrGrows) {
  {
    auto& pool = Make(0);
    auto id = *pool.GetPool("Sparks");
    for (int i = 0; i < 3; ++i) ASSERT_NE(pool.Spawn(id), nullptr);
    EXPECT_EQ(pool.Spawn(id), nullptr);
  }
  {
    auto& pool = Make(PoolProperties::CycleUsed);
    auto id = *pool.GetPool("Sparks");
    GameObject* first = pool.Spawn(id);
    pool.Spawn(id);
    pool.Spawn(id);
    // Hidden from outside the pool, so that the next Spawn has to switch the copy on again.
    first->SetActive(false);
    EXPECT_EQ(pool.Spawn(id), first);  // the one handed out longest ago, shown again
    EXPECT_TRUE(first->ActiveSelf());
  }
  {
    auto& pool = Make(PoolProperties::ExpandIfFull);
    auto id = *pool.GetPool("Sparks");
    for (int i = 0; i < 5; ++i) ASSERT_NE(pool.Spawn(id), nullptr);
    EXPECT_EQ(pool.InstanceCount(id), 5);
    int growth = 0;
    // A match at position 0 means that the line starts with this text; five spawns from three
    // copies grow the pool twice.
    for (const auto& line : log) growth += line.rfind("PrefabPool::Spawn - Increasing a pool: ", 0) == 0;
    EXPECT_EQ(growth, 2);
  }
}

TEST_F(PrefabPoolTest, ADelayedDespawnIsCancelledBySpawningAgain) {
  // One copy that a full pool hands out again (CycleUsed).
  auto& pool = Make(PoolProperties::CycleUsed, 1, 1);
  auto id = *pool.GetPool("Sparks");
  GameObject* o = pool.Spawn(id);
  ASSERT_TRUE(pool.Despawn(*o, 0.5f));
  engine->StepSeconds(0.2f);
  EXPECT_EQ(pool.GetState(*o), SpawnState::Spawned);
  // 0.6 s have now passed since the call, beyond the 0.5 s delay.
  engine->StepSeconds(0.4f);
  EXPECT_EQ(pool.GetState(*o), SpawnState::Despawned);
  EXPECT_FALSE(o->ActiveSelf());

  EXPECT_EQ(pool.Spawn(id), o);
  ASSERT_TRUE(pool.Despawn(*o, 0.5f));
  engine->StepSeconds(0.2f);
  EXPECT_EQ(pool.Spawn(id), o);  // handed out again: the take-back stops
  // 0.8 s after the Despawn its delay would long be over, so a timer left running would have taken
  // the copy back.
  engine->StepSeconds(0.6f);
  EXPECT_EQ(pool.GetState(*o), SpawnState::Spawned);
}

TEST_F(PrefabPoolTest, ResetOnlyWithNothingOutAndCullingKeepsTheLookupInStep) {
  auto& pool = Make(0, 4, 4);
  auto id = *pool.GetPool("Sparks");
  GameObject* a = pool.Spawn(id);
  pool.ResetPool(id);
  EXPECT_EQ(pool.InstanceCount(id), 4);  // a copy is out: nothing happens
  pool.Despawn(*a);
  pool.ResetPool(id);
  EXPECT_EQ(pool.InstanceCount(id), 0);

  auto& culled = Make(PoolProperties::AutomaticCulling | PoolProperties::ExpandIfFull, 2, 2);
  auto cid = *culled.GetPool("Sparks");
  std::vector<GameObject*> out;
  // The pool starts with two copies and has to grow to four here, so the culling also covers
  // copies added later.
  for (int i = 0; i < 4; ++i) out.push_back(culled.Spawn(cid));
  for (GameObject* o : out) culled.Despawn(*o);  // cull size 0, no delay: cut at once
  EXPECT_EQ(culled.InstanceCount(cid), 0);
}

TEST_F(PrefabPoolTest, SettingsCheckLogsPoolsThatCannotDeliver) {
  // The message is logged during Make, so the log can be searched right after it.
  Make(0, 0, 0);
  bool found = false;
  for (const auto& line : log) found |= line.find("1 pools with a maximum size of 0") != std::string::npos;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace Mahjong
