#pragma once
// Tweens: values animated over time, alone or placed in sequences.
//
//   Tweens::Move(tile.transform(), {1, 2, 0}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::MoveX(t, x - 0.09f, 0.1f)).Append(Tweens::MoveX(t, x + 0.09f, 0.1f));
//   s.Join(Tweens::Fade(renderer, 0, 0.1f)).AppendInterval(0.2f).AppendCallback([] { ... });
//
// A tween starts on the next frame step, reads its start value when it starts (after its delay)
// and is removed when it completes or is killed. Its handle is cheap to copy, and every call on a
// handle whose tween is gone does nothing. A tween whose target (or linked object) is destroyed is
// killed at its next step without completing: nothing touches the target after it is gone.
// Tweens run on the engine's TweenManager (Engine::Current().tweens()).

#include <functional>
#include <memory>
#include <vector>

#include "platform/Ease.h"
#include "platform/Tracked.h"

namespace Platform {

enum class LoopType { Restart, Yoyo };

class TweenCore;

class Tween {
 public:
  Tween() = default;

  // Not yet completed nor killed.
  bool IsActive() const;
  bool IsPlaying() const;
  // One loop, without delay; a Sequence's is the end of its last element.
  float Duration() const;

  // Setters: call them right after creating the tween (before it starts) and chain them.
  Tween& SetEase(Ease ease);
  Tween& SetEase(std::function<float(float)> curve);  // a curve of progress 0..1
  Tween& SetDelay(float seconds);
  // loops < 0: for ever. Yoyo runs every second loop backwards.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The tween is killed (without completing) once `object` is gone; for callbacks and Float tweens.
  Tween& SetLink(const Tracked& object);
  Tween& OnComplete(std::function<void()> callback);
  // Runs once when the tween is removed: after completing, on Kill, or when its target is gone.
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  // With complete: jumps to the end state (firing the callbacks it passes and OnComplete) first.
  // Careful: a tween placed in a sequence is controlled by its sequence; this does nothing on it.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  TweenCore* Core() const { return core_.Get(); }

 protected:
  friend class TweenManager;
  explicit Tween(TweenCore* core) : core_(core) {}
  Weak<TweenCore> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  // Each takes a fresh tween (not placed elsewhere, not started) and returns this sequence.
  Sequence& Append(Tween tween);            // at the sequence's current end
  Sequence& Join(Tween tween);              // at the start of the last placed element
  Sequence& Insert(float at, Tween tween);  // at `at` seconds
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);  // shifts everything placed so far
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float at, std::function<void()> callback);

 private:
  friend class TweenManager;
  explicit Sequence(TweenCore* core) : Tween(core) {}
};

// Internals shared by the tween kinds (Tweens.cpp); gameplay code uses the handles above.
class TweenCore : public Tracked {
 public:
  ~TweenCore() override;

  float delay = 0, duration = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::function<float(float)> curve;
  std::function<void()> onComplete, onKill;
  std::weak_ptr<const int> link, targetLife;
  const Tracked* target = nullptr;  // compared only, by KillTarget
  bool linked = false, hasTarget = false;
  bool started = false, completed = false, killed = false, paused = false, inSequence = false;
  bool reduced = false;  // made under reduced motion
  bool travels = false;  // carries its target across the screen: a position, the camera's zoom
  double elapsed = 0;    // seconds since it was added, delay included (top-level tweens)
  int lastLoop = 0;
  float lastTime = -1;  // the local time last applied

  float FullDuration() const;  // all loops, without delay; a large number for endless loops
  // Moves to `t` seconds after the start (delay excluded); starts, loops and completes on the way.
  void GotoLocal(float t);
  // False once the target, the linked object or (in a sequence) any element's target is gone.
  virtual bool Alive() const;
  virtual bool IsSequence() const { return false; }
  // Changes what is shown over its duration; a wait, a callback or a sequence only orders others.
  virtual bool Moves() const { return true; }

 protected:
  virtual void OnBegin() {}
  virtual void ApplyEased(float eased) { (void)eased; }
  virtual void Rewind() {}
  friend class SequenceCore;
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();

  Tween Add(std::unique_ptr<TweenCore> core);
  Sequence AddSequence();
  // Advances every running tween by dt game seconds.
  void Tick(float dt);
  // Kills every running (top-level) tween whose target is `target`.
  void KillTarget(const Tracked& target, bool complete = false);
  void KillAll(bool complete = false);
  int Count() const;
  // Ease given to tweens made from now on (sequences are always Linear).
  Ease defaultEase = Ease::OutQuad;
  // Reduced motion (a player's setting): a tween made from now on runs for at most ReducedSeconds
  // (waits, delays and a sequence's intervals keep their length), one that travels jumps to its
  // end on its first step, and an endless loop does not run at all, leaving its target as it is.
  bool reducedMotion = false;
  static constexpr float ReducedSeconds = 0.1f;
  // How long a tween of `seconds` made now runs.
  float MotionTime(float seconds) const;

  // Takes a fresh top-level tween out of the running list (placing it into a sequence).
  std::unique_ptr<TweenCore> Adopt(TweenCore& core);
  void Kill(TweenCore& core, bool complete);

 private:
  void Sweep();
  std::vector<std::unique_ptr<TweenCore>> running_;
  int busy_ = 0;  // >0 while a loop or a callback may hold a pointer into running_
};

}  // namespace Platform
