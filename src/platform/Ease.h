#pragma once
// Named easing curves: progress 0..1 in, eased progress out (0 -> 0, 1 -> 1; Back and Elastic overshoot).

#include <optional>
#include <string_view>

namespace Platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

float Evaluate(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view ToString(Ease ease);

}  // namespace Platform
