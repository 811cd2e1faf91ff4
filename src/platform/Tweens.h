#pragma once
// Ready-made tweens of the engine's objects (see Tween.h for how they run). Each reads its start
// value when it starts and names its target, so Tweens::Kill(target) stops it and the target's
// destruction ends it safely.

#include <functional>

#include "platform/Math.h"
#include "platform/Tween.h"

namespace Platform {

class Transform;
class SpriteRenderer;
class Graphic;
class CanvasGroup;
class RectTransform;
class Camera;

namespace Tweens {

// World position (the transform's object is the target).
Tween Move(Transform& t, Vec3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, Vec3 to, float duration);
Tween Scale(Transform& t, Vec3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
// Local z rotation in degrees, straight from the current angle (no wrapping to the short way).
Tween Rotate(Transform& t, float toDegrees, float duration);

Tween Fade(SpriteRenderer& r, float toAlpha, float duration);
Tween ColorTo(SpriteRenderer& r, Color to, float duration);
Tween Fade(Graphic& g, float toAlpha, float duration);
Tween ColorTo(Graphic& g, Color to, float duration);
Tween Fade(CanvasGroup& g, float toAlpha, float duration);

Tween AnchorPos(RectTransform& r, Vec2 to, float duration);
Tween AnchorPosX(RectTransform& r, float to, float duration);
Tween AnchorPosY(RectTransform& r, float to, float duration);
// sizeDelta.
Tween Size(RectTransform& r, Vec2 to, float duration);

Tween OrthoSize(Camera& c, float to, float duration);

// A value from `from` to `to` handed to `apply` every step; SetLink it to the object apply touches.
Tween Float(float from, float to, float duration, std::function<void(float)> apply);
// An empty tween that only waits (for OnComplete or to await).
Tween Delay(float seconds);

Sequence NewSequence();

// Reduced motion (TweenManager::reducedMotion): what shows an alternative to its movement asks;
// MotionTime is how long a tween of `seconds` made now runs, for a wait on it. The moves, the
// anchored positions and OrthoSize travel: made under it, they jump to their end.
bool ReducedMotion();
float MotionTime(float seconds);

// Kills the running tweens of a target (a GameObject for transform tweens, or the component).
void Kill(const Tracked& target, bool complete = false);

}  // namespace Tweens
}  // namespace Platform
