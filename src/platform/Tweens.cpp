/*
 * Builds the ready-made tweens. Most factories pair a reader and a writer for one property with an
 * end value; the core reads the start value when the tween begins, blends the two at each step and
 * writes the result back. Float blends between two given numbers instead, and Delay only lets time
 * pass. Each core goes to the current engine's manager, which owns it, gives it the default ease
 * and adjusts its length for reduced motion, so an engine must exist before a call.
 */
#include "platform/Tweens.h"

#include <array>

#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/RectTransform.h"
#include "platform/SpriteRenderer.h"

namespace Platform::Tweens {
namespace {

// A tween of up to four floats of one target, read and written through two plain functions.
template <typename T>
class PropertyCore final : public TweenCore {
 public:
  using Get = void (*)(T&, float*);
  using Set = void (*)(T&, const float*);
  // The life object is what KillTarget compares and what ends the tween when destroyed. It may
  // differ from the object written to, as it does for transforms.
  PropertyCore(T& obj, const Tracked& life, Get get, Set set, std::array<float, 4> to)
      : obj_(obj), get_(get), set_(set), to_(to) {
    target = &life;
    targetLife = life.Life();
    hasTarget = true;
  }

 protected:
  // Read at the start and not at creation, so two moves appended to a sequence join up: the second
  // leaves from where the first ended.
  void OnBegin() override { get_(obj_, from_.data()); }
  void ApplyEased(float e) override {
    // Checked again at each write, because a callback run earlier in the same step may have
    // destroyed the target.
    if (!Alive()) return;
    std::array<float, 4> v;
    // All four slots are blended whatever the property uses; unused ones go from 0 to 0 and the
    // setter ignores them. From 1 to 3 at e = 0.25 gives 1.5.
    for (int i = 0; i < 4; ++i) v[i] = Lerp(from_[i], to_[i], e);
    set_(obj_, v.data());
  }

 private:
  T& obj_;
  Get get_;
  Set set_;
  std::array<float, 4> from_{}, to_;
};

// Has no target, so KillTarget can't find it; SetLink is what ties it to an object's life. Both
// ends are given up front, so there is nothing to read at the start.
class FloatCore final : public TweenCore {
 public:
  FloatCore(float from, float to, std::function<void(float)> apply) : from_(from), to_(to), apply_(std::move(apply)) {}

 protected:
  void ApplyEased(float e) override {
    if (apply_ && Alive()) apply_(Lerp(from_, to_, e));
  }

 private:
  float from_, to_;
  std::function<void(float)> apply_;
};

// Applies nothing and only spends time until onComplete. As it doesn't count as moving, Add leaves
// its length alone under reduced motion.
class DelayCore final : public TweenCore {
 public:
  bool Moves() const override { return false; }
};

template <typename T>
Tween Make(T& obj, const Tracked& life, typename PropertyCore<T>::Get get, typename PropertyCore<T>::Set set,
           std::array<float, 4> to, float duration, bool travels = false) {
  auto core = std::make_unique<PropertyCore<T>>(obj, life, get, set, to);
  // A negative duration becomes 0, which puts the target at its end value on the first step.
  core->duration = std::max(0.f, duration);
  core->travels = travels;
  return Engine::Current().tweens().Add(std::move(core));
}

// A Transform has no life of its own to watch, so its GameObject stands in. KillTarget must
// therefore be given the GameObject to stop these tweens.
Tween MakeTransform(Transform& t, std::array<float, 4> to, float duration, PropertyCore<Transform>::Get get,
                    PropertyCore<Transform>::Set set, bool travels = false) {
  return Make<Transform>(t, t.gameObject(), get, set, to, duration, travels);
}

}  // namespace

// The goal is a world position, turned into a local one at each step, so it holds even while the
// parent moves. All three axes are written, so a MoveX beside it would compete for x.
Tween Move(Transform& t, Vec3 to, float d) {
  return MakeTransform(
      t, {to.x, to.y, to.z, 0}, d,
      [](Transform& x, float* v) {
        const Vec3 p = x.Position();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
      },
      [](Transform& x, const float* v) {
        x.SetPosition({v[0], v[1], v[2]});
      },
      true);
}
Tween MoveX(Transform& t, float to, float d) {
  return MakeTransform(
      t, {to, 0, 0, 0}, d, [](Transform& x, float* v) { v[0] = x.Position().x; },
      [](Transform& x, const float* v) {
        // The other axes are read afresh at each step, so MoveX, MoveY and MoveZ can run side by
        // side on one transform.
        Vec3 p = x.Position();
        p.x = v[0];
        x.SetPosition(p);
      },
      true);
}
Tween MoveY(Transform& t, float to, float d) {
  return MakeTransform(
      t, {to, 0, 0, 0}, d, [](Transform& x, float* v) { v[0] = x.Position().y; },
      [](Transform& x, const float* v) {
        Vec3 p = x.Position();
        p.y = v[0];
        x.SetPosition(p);
      },
      true);
}
Tween MoveZ(Transform& t, float to, float d) {
  return MakeTransform(
      t, {to, 0, 0, 0}, d, [](Transform& x, float* v) { v[0] = x.Position().z; },
      [](Transform& x, const float* v) {
        Vec3 p = x.Position();
        p.z = v[0];
        x.SetPosition(p);
      },
      true);
}
// The goal is relative to the parent, so the object is carried along when the parent moves.
Tween LocalMove(Transform& t, Vec3 to, float d) {
  return MakeTransform(
      t, {to.x, to.y, to.z, 0}, d,
      [](Transform& x, float* v) {
        const Vec3 p = x.LocalPosition();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
      },
      [](Transform& x, const float* v) {
        x.SetLocalPosition({v[0], v[1], v[2]});
      },
      true);
}
Tween Scale(Transform& t, Vec3 to, float d) {
  return MakeTransform(
      t, {to.x, to.y, to.z, 0}, d,
      [](Transform& x, float* v) {
        const Vec3 s = x.LocalScale();
        v[0] = s.x, v[1] = s.y, v[2] = s.z;
      },
      [](Transform& x, const float* v) {
        x.SetLocalScale({v[0], v[1], v[2]});
      });
}
Tween Scale(Transform& t, float to, float d) { return Scale(t, Vec3{to, to, to}, d); }
// Local degrees are blended as a plain number, not by the shorter way round: from 350 to 10 turns
// back through 340 degrees. For a short turn forward, pass 370.
Tween Rotate(Transform& t, float to, float d) {
  return MakeTransform(
      t, {to, 0, 0, 0}, d, [](Transform& x, float* v) { v[0] = x.LocalRotation(); },
      [](Transform& x, const float* v) { x.SetLocalRotation(v[0]); });
}

Tween Fade(SpriteRenderer& r, float to, float d) {
  return Make<SpriteRenderer>(
      r, r, [](SpriteRenderer& x, float* v) { v[0] = x.GetColor().a; },
      [](SpriteRenderer& x, const float* v) { x.SetAlpha(v[0]); }, {to, 0, 0, 0}, d);
}
// Alpha is among the four values written, so a Fade running on the same renderer competes for it
// and the one stepped later wins.
Tween ColorTo(SpriteRenderer& r, Color to, float d) {
  return Make<SpriteRenderer>(
      r, r,
      [](SpriteRenderer& x, float* v) {
        const Color c = x.GetColor();
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
      },
      [](SpriteRenderer& x, const float* v) {
        x.SetColor({v[0], v[1], v[2], v[3]});
      },
      {to.r, to.g, to.b, to.a}, d);
}
Tween Fade(Graphic& g, float to, float d) {
  return Make<Graphic>(
      g, g, [](Graphic& x, float* v) { v[0] = x.GetColor().a; }, [](Graphic& x, const float* v) { x.SetAlpha(v[0]); },
      {to, 0, 0, 0}, d);
}
Tween ColorTo(Graphic& g, Color to, float d) {
  return Make<Graphic>(
      g, g,
      [](Graphic& x, float* v) {
        const Color c = x.GetColor();
        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
      },
      [](Graphic& x, const float* v) {
        x.SetColor({v[0], v[1], v[2], v[3]});
      },
      {to.r, to.g, to.b, to.a}, d);
}
Tween Fade(CanvasGroup& g, float to, float d) {
  return Make<CanvasGroup>(
      g, g, [](CanvasGroup& x, float* v) { v[0] = x.Alpha(); },
      [](CanvasGroup& x, const float* v) { x.SetAlpha(v[0]); }, {to, 0, 0, 0}, d);
}

Tween AnchorPos(RectTransform& r, Vec2 to, float d) {
  return Make<RectTransform>(
      r, r,
      [](RectTransform& x, float* v) {
        const Vec2 p = x.AnchoredPosition();
        v[0] = p.x, v[1] = p.y;
      },
      [](RectTransform& x, const float* v) {
        x.SetAnchoredPosition({v[0], v[1]});
      },
      {to.x, to.y, 0, 0}, d, true);
}
// The y is read afresh at each step, so this can run beside AnchorPosY, but not beside AnchorPos,
// which writes both.
Tween AnchorPosX(RectTransform& r, float to, float d) {
  return Make<RectTransform>(
      r, r, [](RectTransform& x, float* v) { v[0] = x.AnchoredPosition().x; },
      [](RectTransform& x, const float* v) {
        Vec2 p = x.AnchoredPosition();
        p.x = v[0];
        x.SetAnchoredPosition(p);
      },
      {to, 0, 0, 0}, d, true);
}
Tween AnchorPosY(RectTransform& r, float to, float d) {
  return Make<RectTransform>(
      r, r, [](RectTransform& x, float* v) { v[0] = x.AnchoredPosition().y; },
      [](RectTransform& x, const float* v) {
        Vec2 p = x.AnchoredPosition();
        p.y = v[0];
        x.SetAnchoredPosition(p);
      },
      {to, 0, 0, 0}, d, true);
}
// Not marked as travelling, so under reduced motion it still runs, for at most 0.1 seconds, where
// the AnchorPos tweens jump to their end.
Tween Size(RectTransform& r, Vec2 to, float d) {
  return Make<RectTransform>(
      r, r,
      [](RectTransform& x, float* v) {
        const Vec2 s = x.SizeDelta();
        v[0] = s.x, v[1] = s.y;
      },
      [](RectTransform& x, const float* v) {
        x.SetSizeDelta({v[0], v[1]});
      },
      {to.x, to.y, 0, 0}, d);
}

// Counts as travelling because a zoom shifts the whole picture, so under reduced motion it jumps
// to the end.
Tween OrthoSize(Camera& c, float to, float d) {
  return Make<Camera>(
      c, c, [](Camera& x, float* v) { v[0] = x.OrthographicSize(); },
      [](Camera& x, const float* v) { x.SetOrthographicSize(v[0]); }, {to, 0, 0, 0}, d, true);
}

// An empty function is allowed: the tween then runs its time and calls nothing.
Tween Float(float from, float to, float duration, std::function<void(float)> apply) {
  auto core = std::make_unique<FloatCore>(from, to, std::move(apply));
  core->duration = std::max(0.f, duration);
  return Engine::Current().tweens().Add(std::move(core));
}

Tween Delay(float seconds) {
  auto core = std::make_unique<DelayCore>();
  core->duration = std::max(0.f, seconds);
  return Engine::Current().tweens().Add(std::move(core));
}

Sequence NewSequence() { return Engine::Current().tweens().AddSequence(); }

bool ReducedMotion() { return Engine::Current().tweens().reducedMotion; }
float MotionTime(float seconds) { return Engine::Current().tweens().MotionTime(seconds); }

// Reaches top-level tweens only. One placed in a sequence goes on until its sequence is killed or
// notices that the target is gone.
void Kill(const Tracked& target, bool complete) { Engine::Current().tweens().KillTarget(target, complete); }

}  // namespace Platform::Tweens
