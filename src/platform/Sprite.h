#pragma once
// A region of a texture with a pivot and a pixel density: what a sprite renderer or an image shows.

#include <memory>

#include "platform/Math.h"
#include "platform/Texture.h"

namespace Platform {

struct Sprite {
  std::shared_ptr<Texture> texture;
  // Texture pixels, top-left origin; w or h 0 means the whole texture.
  int x = 0, y = 0, w = 0, h = 0;
  Vec2 pivot{0.5f, 0.5f};     // fraction of the region, y up
  float pixelsPerUnit = 100;  // texture pixels per world unit
  // 9-slice borders in texture pixels (left, bottom, right, top); all 0 means not sliced.
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;

  bool Valid() const { return texture != nullptr; }
  int Width() const { return w > 0 ? w : (texture ? texture->Width() : 0); }
  int Height() const { return h > 0 ? h : (texture ? texture->Height() : 0); }
  Vec2 WorldSize() const { return {Width() / pixelsPerUnit, Height() / pixelsPerUnit}; }
  bool Sliced() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }

  static Sprite Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100) {
    Sprite s;
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
  }
};

}  // namespace Platform
