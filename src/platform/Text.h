#pragma once
// A UI text: UTF-8 drawn with the system font inside its rectangle, aligned, optionally wrapped;
// each line of several stands as the alignment's column says (left, centred, right). The picture
// is made again only when the text, size, boldness, alignment or canvas scale changes.

#include <memory>
#include <string>

#include "platform/Graphic.h"

namespace Platform {

class Texture;

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
 public:
  explicit Text(std::string text = {}, float fontSize = 40, Color color = Color::White(),
                TextAlign align = TextAlign::Center)
      : Graphic(color), text_(std::move(text)), fontSize_(fontSize), align_(align) {}
  ~Text() override;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }  // canvas units
  void SetFontSize(float size) { fontSize_ = size; }
  TextAlign Align() const { return align_; }
  void SetAlign(TextAlign a) { align_ = a; }
  void SetBold(bool on) { bold_ = on; }
  // Wraps lines at the rectangle's width.
  void SetWrap(bool on) { wrap_ = on; }
  // Size of the drawn text in canvas units after the last draw.
  Vec2 DrawnSize() const { return drawnSize_; }

  void Draw(Graphics& graphics) override;
  void Prepare(Graphics& graphics) override;

 private:
  // Remakes the picture when the text or its size in pixels changed; k: pixels per canvas unit.
  void Build(Graphics& graphics, float& k);
  std::string text_;
  float fontSize_;
  TextAlign align_;
  bool bold_ = false, wrap_ = false;
  // What the cached picture shows.
  std::shared_ptr<Texture> texture_;
  std::string builtText_;
  int builtPixels_ = 0, builtWrap_ = 0;
  bool builtBold_ = false;
  TextAlign builtAlign_ = TextAlign::Center;
  Vec2 drawnSize_{};
};

}  // namespace Platform
