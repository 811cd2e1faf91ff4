#pragma once
// Where the board camera should stand so that the live tiles fit the part of the screen that
// the header, the footer and the safe area leave free. Plain math; the game controller applies
// the answer to the camera at once or as a tween.

#include <optional>

namespace Mahjong {

struct CameraFraming {
  // Settings (authored with the scene).
  float minOrthoSize = 14;
  float camSpeed = 0.05f;   // seconds per world unit of travel plus size change
  float minMovement = 1;    // threshold factor for a change of the board's extent
  float minOrthChange = 1;  // smallest size change worth animating
  float uiOffset = 0;       // extra margin above and below the board, canvas units

  // Computed once, on the first framing.
  float screenOffsetY = 1;  // fraction of the screen height the board may use
  float centerOffsetY = 0;  // world offset of the camera from the board's centre
  float sideShare = 0;      // fraction of the screen width kept for the panels at the left
  bool isCheckingOffset = false;

  // The board extent needs of the last accepted framing; reset per level.
  float preHeight = 2147483648.0f;
  float preWidth = 2147483648.0f;

  struct Screen {
    float safeBottom;    // bottom inset of the safe area, canvas units
    float canvasHeight;  // height of the game canvas
    float header;        // header bar height
    float footer;        // footer bar height
    // Wide screens: the bars stand in a column at the left instead (header and footer then
    // take no height from the board).
    float side = 0;         // the column's width, canvas units
    float canvasWidth = 0;  // width of the game canvas
  };
  struct Camera {
    float x, y, z;
    float aspect;  // width / height
    float orthoSize;
  };
  struct Move {
    float x, y, z;
    float orthoSize;
    float duration;  // 0 without animation
  };

  void ResetExtent() { preHeight = preWidth = 2147483648.0f; }
  // First call only: the share of the screen and the vertical offset, from the bars' sizes.
  void ComputeOffsets(const Screen& screen, float orthoSize);
  // Where to go; nothing when an animated framing is not worth it (small change, no board).
  // boardHasTiles: an empty or absent board is never framed with animation.
  std::optional<Move> Frame(bool hasAnim, float leftX, float rightX, float topY, float bottomY, const Camera& camera,
                            bool boardHasTiles);
};

}  // namespace Mahjong
