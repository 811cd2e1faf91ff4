#pragma once
// Text in the world (floating score texts and the like): a sprite renderer whose picture is the
// text, drawn again only when the text or its size changes. The colour tints it.

#include <string>

#include "platform/SpriteRenderer.h"

namespace Platform {

class TextRenderer : public SpriteRenderer {
 public:
  // pixelSize: the glyph size the text is drawn at; pixelsPerUnit: how many of those make a world unit.
  explicit TextRenderer(std::string text = {}, int pixelSize = 48, float pixelsPerUnit = 48, bool bold = true)
      : text_(std::move(text)), pixelSize_(pixelSize), pixelsPerUnit_(pixelsPerUnit), bold_(bold) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  void SetPixelSize(int pixelSize);

 protected:
  void Awake() override { Rebuild(); }

 private:
  void Rebuild();
  std::string text_;
  int pixelSize_;
  float pixelsPerUnit_;
  bool bold_;
};

}  // namespace Platform
