/*
 * Runs tweens and sequences. The manager owns the top-level cores and handles only point at them
 * weakly. Each Tick adds to a core's elapsed time and passes it to GotoLocal, which finds the loop
 * and the eased progress and hands that to ApplyEased. A sequence takes its elements out of the
 * manager's list and drives them through the same GotoLocal. Killing only marks a core; it is
 * freed by Sweep once no loop or callback is under way, which busy_ counts.
 */
#include "platform/Tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "platform/Engine.h"

namespace Platform {
namespace {

// Seconds standing in for the length of an endless loop, far enough off that GotoLocal's clamp and
// completion test don't cut in.
constexpr float kEndless = 1e9f;

// Null when there is no current engine; Kill on a handle then does nothing and Take refuses the
// tween.
TweenManager* Manager() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->tweens() : nullptr;
}

// One element of a sequence: a tween placed at `start` seconds, or a callback at `start`.
struct Placed {
  float start = 0;
  std::unique_ptr<TweenCore> core;
};

// A callback placed in a sequence: its duration stays 0, so the first GotoLocal completes it and
// fires onComplete, which holds the callback.
class CallbackCore final : public TweenCore {
 public:
  bool Moves() const override { return false; }
};

}  // namespace

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  std::vector<Placed> items;
  float lastStart = 0;
  float lastSt_ = 0;  // the sequence time last applied

  // The element's end is worked out once, here, so its delay and loops must be set before it is
  // placed. Placed at 0.5 with a delay of 0.1 and two loops of 0.2, it ends at 1.0.
  void Place(float at, std::unique_ptr<TweenCore> core) {
    core->inSequence = true;
    if (core->loops < 0) core->loops = 1;  // an endless element would never let the sequence end
    lastStart = at;
    duration = std::max(duration, at + core->delay + core->FullDuration());
    items.push_back({at, std::move(core)});
  }

  // One lost target ends the whole sequence, not just the element that used it.
  bool Alive() const override {
    if (!TweenCore::Alive()) return false;
    for (const auto& p : items)
      if (!p.core->Alive()) return false;
    return true;
  }

  bool IsSequence() const override { return true; }
  bool Moves() const override { return false; }

 protected:
  void ApplyEased(float eased) override {
    const float st = eased * duration;
    // Running backwards (yoyo, rewind) the elements are set last to first, so the earliest
    // element's start value is what remains, as it was before any of them ran.
    const bool backwards = st < lastSt_;
    lastSt_ = st;
    const std::size_t n = items.size();
    for (std::size_t k = 0; k < n; ++k) {
      Placed& p = items[backwards ? n - 1 - k : k];
      TweenCore& c = *p.core;
      const float ct = st - p.start - c.delay;
      // Not reached yet: left alone, unless time ran back over it, which puts it at its start once.
      if (ct < 0 && !(c.started && c.lastTime > 0)) continue;
      c.GotoLocal(std::max(ct, 0.f));
    }
  }
  // Back to the start for the next loop: elements go back to their start values, last first.
  void Rewind() override {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      TweenCore& c = *it->core;
      // The started flag stays set, so OnBegin is not run again and later loops leave from the
      // values read in the first.
      if (c.started) c.ApplyEased(0);
      c.Rewind();
      // Cleared so that callbacks fire again in the next Restart loop. A yoyo's turns don't come
      // through Rewind, so its callbacks fire once.
      c.completed = false;
      c.lastLoop = 0;
      c.lastTime = 0;
    }
  }
};

TweenCore::~TweenCore() = default;

float TweenCore::FullDuration() const { return loops < 0 ? kEndless : duration * static_cast<float>(loops); }

// The flags are needed because a weak_ptr that was never set also reads as expired.
bool TweenCore::Alive() const {
  if (hasTarget && targetLife.expired()) return false;
  if (linked && link.expired()) return false;
  return true;
}

// With duration 0.5 and 3 loops, t = 1.2 falls in loop 2 with 0.2 spent, so progress is 0.4. In a
// yoyo an odd loop is mirrored: 0.4 becomes 0.6.
void TweenCore::GotoLocal(float t) {
  if (!started) {
    if (t < 0) return;
    started = true;
    OnBegin();
  }
  const float full = FullDuration();
  t = std::clamp(t, 0.f, full);
  lastTime = t;
  int loop = 0;
  float within = t;
  if (duration > 0) {
    loop = static_cast<int>(std::floor(t / duration));
    // At the very end t / duration equals the loop count (1.5 / 0.5 = 3). Staying in loop 2 gives
    // progress 1 rather than the start of a loop that doesn't exist.
    if (loops >= 0 && loop >= loops) loop = loops - 1;
    within = t - static_cast<float>(loop) * duration;
  } else if (loops > 1) {
    loop = loops - 1;  // no time to spend: straight to the last loop's end (a yoyo's even count ends at its start)
  }
  if (loop != lastLoop) {
    if (loopType == LoopType::Restart && loop > lastLoop) Rewind();
    lastLoop = loop;
  }
  float progress = duration > 0 ? std::clamp(within / duration, 0.f, 1.f) : 1.f;
  if (loopType == LoopType::Yoyo && (loop & 1)) progress = 1 - progress;
  ApplyEased(curve ? curve(progress) : Evaluate(ease, progress));
  if (t >= full && !completed) {
    // Set before the callback, so that one which calls Complete on its own tween doesn't complete
    // it a second time.
    completed = true;
    if (onComplete) onComplete();
  }
}

// ---- Handles ----

bool Tween::IsActive() const {
  const TweenCore* c = core_.Get();
  return c && !c->killed && !c->completed;
}
bool Tween::IsPlaying() const { return IsActive() && !core_->paused; }
float Tween::Duration() const { return core_ ? core_->duration : 0.f; }

Tween& Tween::SetEase(Ease ease) {
  // The curve is dropped because GotoLocal prefers a curve over the ease whenever one is set.
  if (auto* c = core_.Get()) c->ease = ease, c->curve = nullptr;
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (auto* c = core_.Get()) c->curve = std::move(curve);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Ignored once started: the time already applied was counted from the old delay.
  if (auto* c = core_.Get(); c && !c->started) c->delay = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* c = core_.Get(); c && !c->started) c->loops = loops == 0 ? 1 : loops, c->loopType = type;
  return *this;
}
Tween& Tween::SetLink(const Tracked& object) {
  if (auto* c = core_.Get()) c->link = object.Life(), c->linked = true;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* c = core_.Get()) c->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* c = core_.Get()) c->onKill = std::move(callback);
  return *this;
}
// Elapsed time stands still while paused, so Play resumes at the same spot. An element of a
// sequence is not held by this, as its sequence steps it without looking at the flag.
void Tween::Pause() {
  if (auto* c = core_.Get()) c->paused = true;
}
void Tween::Play() {
  if (auto* c = core_.Get()) c->paused = false;
}
void Tween::Kill(bool complete) {
  TweenCore* c = core_.Get();
  if (!c || c->inSequence || c->killed) return;
  if (TweenManager* m = Manager()) m->Kill(*c, complete);
}

// ---- Sequence ----

namespace {
// The cast holds because a non-empty Sequence handle is made by AddSequence alone; null stays
// null.
SequenceCore* AsSequence(TweenCore* c) { return static_cast<SequenceCore*>(c); }

std::unique_ptr<TweenCore> Take(Tween& t) {
  TweenCore* c = t.Core();
  TweenManager* m = Manager();
  if (!c || !m || c->inSequence || c->started || c->killed) {
    Mahjong::WarningLog("Sequence: a tween can be placed once, before it starts");
    return nullptr;
  }
  return m->Adopt(*c);
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  if (auto* s = AsSequence(core_.Get()))
    if (auto c = Take(tween)) s->Place(s->duration, std::move(c));
  return *this;
}
Sequence& Sequence::Join(Tween tween) {
  if (auto* s = AsSequence(core_.Get()))
    if (auto c = Take(tween)) s->Place(s->lastStart, std::move(c));
  return *this;
}
Sequence& Sequence::Insert(float at, Tween tween) {
  if (auto* s = AsSequence(core_.Get()))
    if (auto c = Take(tween)) s->Place(std::max(0.f, at), std::move(c));
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // Only the end moves, so a Join after an interval still lines up with the last placed element.
  if (auto* s = AsSequence(core_.Get())) s->duration += std::max(0.f, seconds);
  return *this;
}
// Elements at 0 and 0.3 move to 0.2 and 0.5 for an interval of 0.2. lastStart moves along so that
// a later Join still matches.
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(core_.Get())) {
    seconds = std::max(0.f, seconds);
    for (auto& p : s->items) p.start += seconds;
    s->duration += seconds;
    s->lastStart += seconds;
  }
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = AsSequence(core_.Get())) return InsertCallback(s->duration, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
  if (auto* s = AsSequence(core_.Get())) {
    auto c = std::make_unique<CallbackCore>();
    c->onComplete = std::move(callback);
    const float last = s->lastStart;
    s->Place(std::max(0.f, at), std::move(c));
    s->lastStart = last;  // a callback is not a place to Join at
  }
  return *this;
}

// ---- Manager ----

TweenManager::TweenManager() = default;
// Handles to the running tweens go null before the cores are freed, so objects released with their
// callbacks can't reach a dying core.
TweenManager::~TweenManager() {
  for (auto& c : running_)
    if (c) c->ExpireHandles();
}

float TweenManager::MotionTime(float seconds) const {
  return reducedMotion ? std::min(seconds, ReducedSeconds) : seconds;
}

Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
  core->ease = core->IsSequence() ? Ease::Linear : defaultEase;
  // Remembered per tween, because the loop count is set later and Tick needs both to hold back
  // endless loops.
  core->reduced = reducedMotion;
  // Travel is what a player who asked for less motion notices most: none at all, only the end.
  if (core->Moves()) core->duration = reducedMotion && core->travels ? 0.f : MotionTime(core->duration);
  TweenCore* raw = core.get();
  running_.push_back(std::move(core));
  return Tween(raw);
}

Sequence TweenManager::AddSequence() {
  auto core = std::make_unique<SequenceCore>();
  core->reduced = reducedMotion;
  TweenCore* raw = core.get();
  running_.push_back(std::move(core));
  return Sequence(raw);
}

// Moving the pointer out leaves a null slot instead of erasing it, since a loop further up the
// stack may be indexing the list. This is why the loops here test for null.
std::unique_ptr<TweenCore> TweenManager::Adopt(TweenCore& core) {
  for (auto it = running_.rbegin(); it != running_.rend(); ++it)
    if (it->get() == &core) return std::move(*it);  // the empty slot is swept later
  return nullptr;
}

void TweenManager::Kill(TweenCore& c, bool complete) {
  if (c.killed) return;
  ++busy_;
  if (complete && !c.completed) {
    c.paused = false;
    // Stopped in its fourth loop (lastLoop 3), it gets 4 loops, so FullDuration is the end of that
    // one.
    if (c.loops < 0) c.loops = c.lastLoop + 1;  // an endless loop completes at the end of this loop
    if (!c.started) c.GotoLocal(0);
    c.GotoLocal(c.FullDuration());
  }
  if (!c.killed) {  // a callback above may have killed it already
    // Marked first, so an onKill that kills the same tween returns at once; moving the function
    // out also keeps it in place while it runs.
    c.killed = true;
    if (c.onKill) {
      auto onKill = std::move(c.onKill);
      onKill();
    }
  }
  if (--busy_ == 0) Sweep();
}

void TweenManager::Tick(float dt) {
  ++busy_;
  // The count is taken up front, so tweens added by callbacks wait for the next Tick.
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenCore* c = running_[i].get();
    if (!c || c->killed || c->paused) continue;
    // An endless loop is all motion and no end state: under reduced motion it never starts.
    if (!c->Alive() || (c->reduced && c->loops < 0 && !c->started)) {
      Kill(*c, false);
      continue;
    }
    c->elapsed += dt;
    c->GotoLocal(static_cast<float>(c->elapsed) - c->delay);
    if (c->completed) Kill(*c, false);
  }
  if (--busy_ == 0) Sweep();
}

void TweenManager::KillTarget(const Tracked& target, bool complete) {
  ++busy_;
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenCore* c = running_[i].get();
    // The life check matters because a new object may sit at the address of a destroyed one.
    // Elements inside sequences are not in this list and are not matched.
    if (c && !c->killed && c->hasTarget && c->target == &target && !c->targetLife.expired()) Kill(*c, complete);
  }
  if (--busy_ == 0) Sweep();
}

void TweenManager::KillAll(bool complete) {
  ++busy_;
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (TweenCore* c = running_[i].get(); c && !c->killed) Kill(*c, complete);
  if (--busy_ == 0) Sweep();
}

int TweenManager::Count() const {
  int n = 0;
  for (const auto& c : running_) n += c && !c->killed;
  return n;
}

void TweenManager::Sweep() {
  std::erase_if(running_, [](const std::unique_ptr<TweenCore>& c) {
    if (!c) return true;
    // Handles must read null before the core is destroyed.
    if (c->killed) c->ExpireHandles();
    return c->killed;
  });
}

}  // namespace Platform
