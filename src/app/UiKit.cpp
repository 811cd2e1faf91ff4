#include "app/UiKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"

namespace Mahjong::UiKit {

using namespace Platform;

namespace {
// The least share of its size a label shrunk to keep one line keeps.
constexpr float OneLineShare = 0.92f;
}  // namespace

GameObject& Rect(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& o = parent.CreateChild(name);
  o.AddComponent<RectTransform>(anchor, pos, size, anchor);
  return o;
}

GameObject& Fill(GameObject& parent, const std::string& name) {
  GameObject& o = CreateUiObject(parent, name);
  o.GetComponent<RectTransform>()->Stretch();
  return o;
}

Image& Panel(GameObject& object, Color color) { return object.AddComponent<Image>(color); }

Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
            TextAlign align) {
  GameObject& o = Fill(parent, name);
  Text& t = o.AddComponent<Text>(text, size, color, align);
  t.SetRaycastTarget(false);
  t.SetBold(true);
  return t;
}

Button& TextButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& text, float textSize, Color color) {
  GameObject& o = Rect(parent, name, anchor, pos, size);
  Image& bg = o.AddComponent<Image>(color);
  Button& b = o.AddComponent<Button>();
  b.SetTargetGraphic(&bg);
  Label(o, "Label", text, textSize);
  return b;
}

RectTransform& RectOf(GameObject& object) { return *object.GetComponent<RectTransform>(); }

void SetFitted(Text& label, const std::string& text, float size, float maxWidth) {
  label.SetText(text);
  // Every label is bold (see Label).
  const float width = label.engine().fonts().Measure(text, static_cast<int>(std::lround(size)), true).x;
  label.SetFontSize(width > maxWidth ? size * maxWidth / width : size);
}

void SetFittedLines(Text& label, const std::string& text, float size, float maxWidth, float maxHeight) {
  Fonts& fonts = label.engine().fonts();
  const int probe = static_cast<int>(std::lround(size));
  const Vec2 line = fonts.Measure(text, probe, true);
  label.SetText(text);
  label.SetWrap(false);
  if (line.x <= maxWidth) {
    label.SetFontSize(size);
    return;
  }
  const float oneLine = size * maxWidth / line.x;
  // The narrowest split into two lines at a space; the label's own wrapping fills the first line
  // first, which keeps two lines wherever this split fits.
  float twoWidth = 0;
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    const float w =
        std::max(fonts.Measure(text.substr(0, at), probe, true).x, fonts.Measure(text.substr(at + 1), probe, true).x);
    if (twoWidth == 0 || w < twoWidth) twoWidth = w;
  }
  const float room = twoWidth > 0 && line.y > 0 ? std::min(maxWidth / twoWidth, maxHeight / (2 * line.y)) : 0;
  // Glyph widths do not scale exactly with the size: a shrunk text keeps a little room.
  const float twoLines = room >= 1 ? size : 0.97f * size * room;
  // A text only a little too long reads better a little smaller than on two lines.
  const bool wrap = oneLine < OneLineShare * size && twoLines > oneLine;
  label.SetWrap(wrap);
  label.SetFontSize(wrap ? twoLines : oneLine);
}

void PlaceButtonRow(std::span<const RowButton> buttons, const ButtonRow& row) {
  struct Shown {
    Button* button;
    Text* label;
    float least, text;
  };
  std::vector<Shown> shown;
  for (const RowButton& b : buttons) {
    if (!b.button->gameObject().ActiveSelf()) continue;
    Text* label = b.button->gameObject().GetComponentInChildren<Text>();
    const float text = label->engine().fonts().Measure(label->GetText(), static_cast<int>(row.labelSize), true).x;
    shown.push_back({b.button, label, b.leastWidth, text});
  }
  if (shown.empty()) return;
  const float gaps = row.gap * static_cast<float>(shown.size() - 1);
  const float room = row.width - gaps;
  float wanted = 0, texts = 0;
  for (const Shown& s : shown) wanted += std::max(s.least, s.text + row.margin), texts += s.text;
  // Glyph widths do not scale exactly with the size: a shrunk row keeps a little room.
  const float shrink =
      wanted <= room ? 1 : (room - row.margin * static_cast<float>(shown.size())) / std::max(1.f, texts);
  const float size = row.labelSize * (shrink < 1 ? 0.97f * shrink : 1);
  float x = -(std::min(wanted, room) + gaps) / 2;
  for (const Shown& s : shown) {
    const float width = shrink < 1 ? s.text * shrink + row.margin : std::max(s.least, s.text + row.margin);
    s.label->SetFontSize(size);
    RectTransform& r = RectOf(s.button->gameObject());
    r.SetSizeDelta({width, r.SizeDelta().y});
    r.SetAnchoredPosition({x + width / 2, row.y});
    x += width + row.gap;
  }
}

}  // namespace Mahjong::UiKit
