/*
 * Renders its string through the engine's fonts into a texture and hands that to the base class as
 * a whole-texture sprite; setters that change nothing skip the work.
 */
#include "platform/TextRenderer.h"

#include "platform/Engine.h"
#include "platform/Fonts.h"

namespace Platform {

void TextRenderer::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Rebuild();
}

void TextRenderer::SetPixelSize(int pixelSize) {
  if (pixelSize == pixelSize_) return;
  pixelSize_ = pixelSize;
  Rebuild();
}

void TextRenderer::Rebuild() {
  // Stays without a texture if rendering gives no surface, so the batch skips this renderer.
  Sprite s;
  SurfacePtr surface = engine().fonts().Render(text_, pixelSize_, bold_);
  if (surface) s = Sprite::Whole(engine().graphics().CreateTexture(*surface), pixelsPerUnit_);
  SetSprite(std::move(s));
}

}  // namespace Platform
