#pragma once
// The rules' world positions and the engine's vectors are the same three floats.

#include "board/Types.h"
#include "platform/Math.h"

namespace Mahjong {

inline Platform::Vec3 ToPlatform(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToBoard(const Platform::Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace Mahjong
