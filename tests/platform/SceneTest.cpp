/*
 * Checks the life of objects and components in a scene, then the arithmetic of transforms and
 * cameras. The scene tests attach a `Probe`, whose callbacks write to the fixture's log, and
 * compare that log after activation, reparenting and destruction. Destroy only marks an object;
 * the step that follows removes it, so tests step the engine before they look for the result. The
 * transform and camera tests build their own engine and compare positions with values worked out
 * by hand.
 */
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/EngineFixture.h"
#include "platform/Transform.h"

using namespace Platform;

namespace {

// Writes every step it receives into a shared log.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Counted and not logged, so that the log holds only the one-time steps and can be compared
  // whole.
  int updates = 0;

 protected:
  void Awake() override { log_.push_back(name_ + ":Awake"); }
  void OnEnable() override { log_.push_back(name_ + ":OnEnable"); }
  void Start() override { log_.push_back(name_ + ":Start"); }
  void Update() override { ++updates; }
  void OnDisable() override { log_.push_back(name_ + ":OnDisable"); }
  void OnDestroy() override { log_.push_back(name_ + ":OnDestroy"); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class SceneTest : public TestSupport::EngineTest {
 protected:
  std::vector<std::string> log;  // outlives the engine, whose shutdown still writes to it
};

TEST_F(SceneTest, StepsRunInOrderAndDestroyWaitsForTheDestroyPoint) {
  GameObject& o = scene().CreateObject("a");
  Probe& p = o.AddComponent<Probe>(log, "a");
  // Awake and OnEnable run inside AddComponent; Start waits for the first step, which also gives
  // the first Update.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  engine->Step();
  EXPECT_EQ(log.back(), "a:Start");
  EXPECT_EQ(p.updates, 1);

  Weak<GameObject> weakObject(o);
  Weak<Probe> weakProbe(p);
  o.Destroy();
  EXPECT_TRUE(o.IsDestroyed());
  EXPECT_TRUE(weakObject);  // still there until the frame's destroy point
  engine->Step();
  EXPECT_FALSE(weakObject);
  EXPECT_FALSE(weakProbe);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:OnDisable", "a:OnDestroy"}));
  EXPECT_EQ(scene().ObjectCount(), 0);
}

TEST_F(SceneTest, ActivationFollowsTheHierarchy) {
  GameObject& parent = scene().CreateObject("p");
  GameObject& child = parent.CreateChild("c");
  // Switched off before the probe is added, so that even Awake has to wait for the parent's
  // activation.
  parent.SetActive(false);
  Probe& p = child.AddComponent<Probe>(log, "c");
  EXPECT_TRUE(log.empty());  // no Awake on an inactive object
  EXPECT_FALSE(child.ActiveInHierarchy());
  engine->Step();
  EXPECT_EQ(p.updates, 0);
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  engine->Step();
  EXPECT_EQ(p.updates, 1);
  child.SetActive(false);
  parent.SetActive(false);
  // The child's own switch is on again but its parent is off, so no OnEnable follows and the last
  // entry stays OnDisable.
  child.SetActive(true);
  EXPECT_EQ(log.back(), "c:OnDisable");
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Moving under an active parent activates it.
  GameObject& other = scene().CreateObject("o");
  child.transform().SetParent(&other.transform());
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_EQ(log.back(), "c:OnEnable");
}

TEST_F(SceneTest, DestroyingAParentTakesItsChildrenAndCallbacksMayDestroyMore) {
  GameObject& root = scene().CreateObject("root");
  GameObject& child = root.CreateChild("child");
  child.AddComponent<Probe>(log, "child");
  GameObject& other = scene().CreateObject("other");
  Weak<GameObject> weakOther(other);

  // A component that destroys another object when it is destroyed.
  struct Chain : Component {
    explicit Chain(GameObject& t) : target(t) {}
    // Weak, because the target may already be gone when this component is destroyed.
    Weak<GameObject> target;
    void OnDestroy() override {
      if (auto* t = target.Get()) t->Destroy();
    }
  };
  root.AddComponent<Chain>(other);
  root.Destroy();
  // One step is enough for both: the destroy that `Chain` asks for from within OnDestroy is
  // carried out in the same step.
  engine->Step();
  EXPECT_FALSE(weakOther);
  EXPECT_EQ(scene().ObjectCount(), 0);
  EXPECT_EQ(log.back(), "child:OnDestroy");
}

TEST_F(SceneTest, FindAndGetComponent) {
  GameObject& a = scene().CreateObject("a");
  GameObject& b = a.CreateChild("b");
  Camera& cam = b.AddComponent<Camera>(7.f);
  EXPECT_EQ(scene().Find("b"), &b);
  EXPECT_EQ(scene().Find("missing"), nullptr);
  EXPECT_EQ(a.GetComponentInChildren<Camera>(), &cam);
  // The search upwards begins with the object itself: the camera sits on `b`, not on its parent.
  EXPECT_EQ(b.GetComponentInParent<Camera>(), &cam);
  EXPECT_EQ(a.GetComponent<Camera>(), nullptr);
  EXPECT_EQ(scene().MainCamera(), &cam);
  b.Destroy();
  engine->Step();
  EXPECT_EQ(scene().MainCamera(), nullptr);
}

TEST(TransformTest, WorldMatrixAndReparenting) {
  auto engine = TestSupport::MakeEngine();
  Scene& s = engine->scene();
  GameObject& parent = s.CreateObject("p");
  parent.transform().SetLocalPosition({10, 0, 1});
  parent.transform().SetLocalRotation(90);
  parent.transform().SetLocalScale({2, 2, 1});
  GameObject& child = parent.CreateChild("c");
  child.transform().SetLocalPosition({1, 0, -0.5f});
  // Scale, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90 degrees to (0,
  // 2) and moves by (10, 0) to (10, 2). Depth is not scaled: 1 - 0.5 = 0.5.
  const Vec3 w = child.transform().Position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(w.z, 0.5f, 1e-5);
  EXPECT_NEAR(child.transform().Rotation(), 90, 1e-5);
  // The same steps undone in reverse: (10, 2) less (10, 0) is (0, 2), turned back (2, 0), halved
  // (1, 0).
  const Vec3 back = parent.transform().InverseTransformPoint(w);
  EXPECT_NEAR(back.x, 1, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);

  child.transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().Position().x, 0, 1e-5);
  EXPECT_NEAR(child.transform().Position().y, 0, 1e-5);

  // Reparenting keeps the world placement; without worldPositionStays the local values stay.
  child.transform().SetPosition({3, 4, 0});
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(child.transform().LocalPosition().x, 3, 1e-5);
  EXPECT_NEAR(child.transform().LocalPosition().y, 4, 1e-5);
  // With no parent left to supply them, the parent's scale of 2 and its 90 degrees must move into
  // the child's local values.
  EXPECT_NEAR(child.transform().LocalScale().x, 2, 1e-5);
  EXPECT_NEAR(child.transform().LocalRotation(), 90, 1e-5);
  child.transform().SetParent(&parent.transform(), false);
  EXPECT_NEAR(child.transform().LocalPosition().x, 3, 1e-5);
  EXPECT_EQ(parent.transform().ChildCount(), 1);
}

TEST(CameraTest, WorldScreenAndViewportConversions) {
  auto engine = TestSupport::MakeEngine(Backend::Null, 540, 960);
  GameObject& o = engine->scene().CreateObject("cam");
  o.transform().SetPosition({2, 3, -10});
  Camera& cam = o.AddComponent<Camera>(8.f);  // 16 world units tall on 960 pixels: 60 px per unit
  // The aspect is 0.5625, so a half height of 8 units gives a half width of 4.5, the offset used
  // for the corners below.
  EXPECT_FLOAT_EQ(cam.Aspect(), 540.f / 960.f);
  struct Case {
    Vec3 world, screen;
  };
  // Screen y grows upwards from the bottom edge, and screen z is the distance in front of the
  // camera: with the camera at z -10, a point at z 5 has depth 15.
  const Case cases[] = {
      {{2, 3, 0}, {270, 480, 10}},        // the camera's centre
      {{3, 3, 0}, {330, 480, 10}},        // one unit right
      {{2, -5, 0}, {270, 0, 10}},         // bottom edge
      {{2 - 4.5f, 11, 5}, {0, 960, 15}},  // top-left corner
  };
  for (const Case& c : cases) {
    const Vec3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    EXPECT_NEAR(s.z, c.screen.z, 1e-3);
    // The depth in `s.z` is what lets the way back recover the world z as well.
    const Vec3 w = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
    EXPECT_NEAR(w.z, c.world.z, 1e-3);
  }
  const Vec3 v = cam.WorldToViewportPoint({2, 3, 0});
  EXPECT_NEAR(v.x, 0.5f, 1e-5);
  EXPECT_NEAR(v.y, 0.5f, 1e-5);
  // The viewport runs from 0 to 1, so (1, 1) is the top right: x 2 + 4.5 = 6.5, y 3 + 8 = 11, and
  // depth 10 from z -10 gives 0.
  const Vec3 corner = cam.ViewportToWorldPoint({1, 1, 10});
  EXPECT_NEAR(corner.x, 6.5f, 1e-4);
  EXPECT_NEAR(corner.y, 11, 1e-4);
  EXPECT_NEAR(corner.z, 0, 1e-4);
  // Zooming changes the scale around the centre.
  cam.SetOrthographicSize(4);
  // Half the size doubles the scale to 120 pixels a unit: 270 + 120 = 390.
  EXPECT_NEAR(cam.WorldToScreenPoint({3, 3, 0}).x, 390, 1e-3);
}

}  // namespace
