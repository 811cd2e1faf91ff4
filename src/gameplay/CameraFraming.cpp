/*
 * Turns the screen layout and the extent of the tiles into a camera position and size.
 * ComputeOffsets should run before the first Frame, which otherwise uses the defaults of a screen
 * without bars. Frame remembers the last accepted extent, so small changes add up until they are
 * worth a move.
 */
#include "gameplay/CameraFraming.h"

#include <algorithm>
#include <cmath>

#include "board/Config.h"

namespace Mahjong {

void CameraFraming::ComputeOffsets(const Screen& screen, float orthoSize) {
  if (isCheckingOffset) return;
  isCheckingOffset = true;
  const float a = screen.safeBottom;
  const float total = screen.canvasHeight + 2 * a;
  sideShare = screen.side > 0 && screen.canvasWidth > screen.side ? screen.side / screen.canvasWidth : 0;
  const float header = sideShare > 0 ? 0 : screen.header, footer = sideShare > 0 ? 0 : screen.footer;
  // With safeBottom 20, canvas height 960, header 80, footer 180 and no uiOffset, the total is
  // 1000: the board may use 0.7 of it, and at orthoSize 14 the camera shifts by -1.4.
  screenOffsetY = 1 - (2 * uiOffset + (a + header) + (a + footer)) / total;
  centerOffsetY = ((a + header) - (a + footer)) / total * orthoSize;
}

std::optional<CameraFraming::Move> CameraFraming::Frame(bool hasAnim, float leftX, float rightX, float topY,
                                                        float bottomY, const Camera& camera, bool boardHasTiles) {
  if (hasAnim && (!boardHasTiles || leftX == 2147483648.0f)) return std::nullopt;
  const float s = camera.orthoSize;
  const float needH = (topY - bottomY) / screenOffsetY;
  const float widthShare = 1 - sideShare;
  const float needW = (rightX - leftX) / camera.aspect / 0.9f / widthShare;
  // The size is half the view's height, and the tighter direction wins: needH 30 and needW 40 give
  // 20.
  const float target = std::max(minOrthoSize, 0.5f * std::max(needH, needW));
  // The board's part of the view stands right of the column: its centre is that far off the camera's.
  const float halfW = camera.aspect * s * 0.9f * widthShare;
  const float viewX = camera.x + sideShare * camera.aspect * s;
  const float halfH = screenOffsetY * s;
  const bool sticksOut = viewX + halfW + 0.75f < rightX || camera.y + halfH + 0.75f < topY ||
                         camera.y - halfH - 0.75f > bottomY || viewX - halfW - 0.75f > leftX;
  // Tiles more than 0.75 units outside the usable view force a move, however small the change.
  if (hasAnim && !sticksOut) {
    if (std::fabs(s - target) < minOrthChange) return std::nullopt;
    if (std::fabs(needH - preHeight) < minMovement * Config::NodeHeight &&
        std::fabs(needW - preWidth) < minMovement * Config::NodeWidth)
      return std::nullopt;
  }
  preHeight = needH;
  preWidth = needW;
  Move move{(leftX + rightX) / 2 - sideShare * camera.aspect * target, (topY + bottomY) / 2 + centerOffsetY, camera.z,
            target, 0};
  if (hasAnim) {
    const float travel = std::hypot(move.x - camera.x, move.y - camera.y) + std::fabs(s - target);
    // 20 units of travel at 0.05 take 1 second; the limits apply below 10 and above 32 units.
    move.duration = std::clamp(travel * camSpeed, 0.5f, 1.6f);
  }
  return move;
}

}  // namespace Mahjong
