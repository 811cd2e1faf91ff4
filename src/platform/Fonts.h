#pragma once
// Fonts from the system (DejaVu by default) and text rendered into surfaces.

#include <map>
#include <string>
#include <utility>

#include "platform/Graphics.h"
#include "platform/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace Platform {

// Where each line of a text of several lines stands in the width of the widest.
enum class LineAlign { Left, Center, Right };

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // DejaVu Sans (or Bold) from LUMORA_FONT_DIR or /usr/share/fonts/truetype/dejavu/.
  static std::string DefaultPath(bool bold = false);
  // Opened once per path and size; null (logged once) when the font cannot be read.
  TTF_Font* Get(const std::string& path, int pixelSize);
  // White text on transparent, wrapped at wrapWidth pixels when > 0 and at line breaks, each line
  // placed as `lines` says; null for empty text or failure.
  SurfacePtr Render(const std::string& utf8, int pixelSize, bool bold = false, int wrapWidth = 0,
                    LineAlign lines = LineAlign::Center);
  // Size in pixels of one line of text.
  Vec2 Measure(const std::string& utf8, int pixelSize, bool bold = false);

 private:
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  bool ok_ = false;
};

}  // namespace Platform
