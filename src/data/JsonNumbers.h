#pragma once
// JSON numbers taken into C++ fields only when they fit: the library casts a double that does
// not fit an int or a float anyway, which is undefined.

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace Mahjong::JsonNumbers {

// The value as T when the JSON value is a number T can hold (an integer type takes a float only
// when it is a whole number), else nullopt; a bool holds only true and false.
template <typename T>
std::optional<T> As(const nlohmann::json& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (value.is_boolean()) return value.get<bool>();
    return std::nullopt;
  } else {
    if (!value.is_number()) return std::nullopt;
    using Limits = std::numeric_limits<T>;
    if (value.is_number_float()) {
      const double v = value.get<double>();
      if (!std::isfinite(v)) return std::nullopt;
      if constexpr (std::is_floating_point_v<T>) {
        if (std::fabs(v) > double(Limits::max())) return std::nullopt;
      } else {
        // Bounds as doubles: the highest int64 is not one, so the upper test is exclusive.
        if (v != std::trunc(v) || v < double(Limits::min()) || v >= double(Limits::max()) + 1.0) return std::nullopt;
      }
      return T(v);
    }
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if constexpr (std::is_integral_v<T>)
        if (v > std::uint64_t(Limits::max())) return std::nullopt;
      return T(v);
    }
    const auto v = value.get<std::int64_t>();
    if constexpr (std::is_integral_v<T>)
      if (v < std::int64_t(Limits::min()) || (v > 0 && std::uint64_t(v) > std::uint64_t(Limits::max())))
        return std::nullopt;
    return T(v);
  }
}

}  // namespace Mahjong::JsonNumbers
