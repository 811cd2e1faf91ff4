// Where the tutorial's text, its backing, its button and its holes go on the screen.
#include "gameplay/TutorialManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TileView.h"
#include "board/Utils.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Fonts.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Transform.h"

namespace Mahjong {

using Platform::RectTransform;
using Platform::Vec2;

namespace {

// Canvas units: the text's top below its anchor, and the backing's margin around the text.
constexpr float TextDrop = 20;
constexpr Platform::Vec2 BackMargin{28, 14};
// The share of the width beside the highlight that holds the text rather than a band above or below.
constexpr float BesideShare = 0.4f;
// World half-extent of the hole around a tile: a little beyond the tile's own.
constexpr Platform::Vec3 TileHoleExtent{1.9f, 2.65f, 0};

}  // namespace

void TutorialManager::SetText(const char* key, float viewportY) {
  tutorialTxt->SetText(texts ? texts(key) : std::string(key));
  PlaceText(viewportY);
}

void TutorialManager::PlaceText(float viewportY) {
  textY = viewportY;
  ArrangeText();
}

void TutorialManager::ArrangeText() {
  const float screenH = float(engine().ScreenHeight());
  const float k = canvas ? canvas->ScaleFactor() : 1;
  if (screenH <= 0 || k <= 0) return;
  // Heights in fractions of the screen: the text's drop below its anchor, the backing's margin
  // and the backing's whole height (as the text was last drawn).
  const float drop = TextDrop * k / screenH, margin = BackMargin.y * k / screenH;
  const float tall = tutorialTxt->DrawnSize().y * k / screenH + 2 * margin;
  // What the text must not cover: the holes, and the result card under the end note.
  Bound keep{1, 0, 0, 1};
  bool any = false;
  auto add = [&](float l, float t, float r, float b) {
    keep = {std::min(keep.left, l), std::max(keep.top, t), std::max(keep.right, r), std::min(keep.bottom, b)};
    any = true;
  };
  for (int i = 0; i < 2; ++i)
    if (const Platform::Hole& h = blockImage->GetHole(i); !h.Empty()) add(h.left, h.top, h.right, h.bottom);
  const RectTransform* card = elements.resultCard;
  if (type == TutorialType::Challenge2 && card && card->gameObject().ActiveInHierarchy() && card->LaidOut()) {
    const Platform::Rect r = card->ScreenRect();
    const float w = float(engine().ScreenWidth());
    if (w > 0 && r.w > 0 && r.h > 0) add(r.x / w, (r.y + r.h) / screenH, (r.x + r.w) / w, r.y / screenH);
  }
  // The backing's top edge, from which the text hangs.
  float left = 0, right = 1, backTop = textY - drop + margin;
  if (any && backTop - tall < keep.top && backTop > keep.bottom) {
    const float centred = (keep.top + keep.bottom + tall) / 2;
    if (1 - keep.right >= BesideShare) {
      left = keep.right, backTop = centred;  // a wide screen's column: the text beside it
    } else if (keep.left >= BesideShare) {
      right = keep.left, backTop = centred;
    } else if (keep.bottom >= tall + margin || keep.bottom >= 1 - keep.top) {
      backTop = keep.bottom - margin;  // just below, or the larger band
    } else {
      backTop = keep.top + tall + margin;
    }
  }
  // A wide screen's column of bars (the header's stars and the helps beside the board): the text
  // stands beside it, never over the helps it would hide.
  Bound column{1, 0, 0, 1};
  for (const RectTransform* e :
       {elements.starIndicator, elements.highlightHelp, elements.hintHelp, elements.undoHelp, elements.shuffleHelp})
    if (e && e->gameObject().ActiveInHierarchy() && e->LaidOut()) {
      const Bound b = ElementBound(*e);
      column = {std::min(column.left, b.left), std::max(column.top, b.top), std::max(column.right, b.right),
                std::min(column.bottom, b.bottom)};
    }
  if (column.right <= 0.5f)
    left = std::max(left, column.right);
  else if (column.left >= 0.5f)
    right = std::min(right, column.left);
  backTop = std::clamp(backTop, tall, 1.0f);
  const float anchor = backTop + drop - margin;
  RectTransform& rect = *tutorialTxt->Rect();
  rect.SetAnchors({left, anchor}, {right, anchor});
  rect.SetAnchoredPosition({0, -TextDrop});
  // The backing hangs from the same height: anchored elsewhere it would darken what a hole lights.
  textBack->SetAnchors({(left + right) / 2, anchor}, {(left + right) / 2, anchor});
  textBack->SetAnchoredPosition({0, -TextDrop + BackMargin.y});
}

void TutorialManager::PlaceButton(const Bound& bound) {
  const Vec2 c = canvas ? canvas->Size() : Vec2{1080, 1920};
  RectTransform& r = *interactiveBtn->gameObject().GetComponent<RectTransform>();
  r.SetAnchoredPosition({bound.left * c.x, -(1 - bound.top) * c.y});
  // From the bound, as the element is shown: a bar laid out at one size may be scaled to fit.
  r.SetSizeDelta({(bound.right - bound.left) * c.x, (bound.top - bound.bottom) * c.y});
}

namespace {
// The screen rectangle of an element with all it shows inside or beyond it (a bar's star marks).
void Extend(const Platform::Transform& t, float& x0, float& y0, float& x1, float& y1) {
  if (!t.gameObject().ActiveInHierarchy()) return;
  if (const auto* r = t.gameObject().GetComponent<RectTransform>(); r && r->LaidOut()) {
    const Platform::Rect s = r->ScreenRect();
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x + s.w), y1 = std::max(y1, s.y + s.h);
  }
  for (const Platform::Transform* child : t.Children()) Extend(*child, x0, y0, x1, y1);
}
}  // namespace

TutorialManager::Bound TutorialManager::ElementBound(const RectTransform& element) const {
  const Platform::Rect r = element.ScreenRect();
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  Extend(element.transform(), x0, y0, x1, y1);
  const float w = float(engine().ScreenWidth()), h = float(engine().ScreenHeight());
  return {x0 / w, y1 / h, x1 / w, y0 / h};
}

bool TutorialManager::Locate(const TutorialTileInfo& info, int& id, Vec2& viewport) const {
  const Tile* tile = tileController ? tileController->FindTileAt(info.gridX, info.gridY, info.gridL) : nullptr;
  const Platform::Camera* cam = scene().MainCamera();
  if (!tile || !cam) return false;
  id = tile->id;
  Mahjong::Vec3 p;
  if (tile->view) {
    p = tile->view->GetPicturePosition();
  } else {
    const Mahjong::Vec3 root = tile->Pos(), layer = Utils::GetLayerOffset(tile->gridL);
    p = {root.x + layer.x, root.y + layer.y, root.z};
  }
  const Platform::Vec3 v = cam->WorldToViewportPoint({p.x + info.offset.x, p.y + info.offset.y, p.z});
  viewport = {v.x, v.y};
  return true;
}

void TutorialManager::PlaceTileHoles() {
  const Platform::Camera* cam = scene().MainCamera();
  if (!cam || !shownTiles[0]) return;
  const Platform::Vec3 a = cam->WorldToViewportPoint(TileHoleExtent), o = cam->WorldToViewportPoint({0, 0, 0});
  const Vec2 size{a.x - o.x, a.y - o.y};
  float lowest = 1;
  for (int i = 0; i < 2; ++i) {
    int id = 0;
    Vec2 v;
    if (!shownTiles[i] || !Locate(*shownTiles[i], id, v)) continue;
    blockImage->SetHole(i, {v.x - size.x, v.y + size.y, v.x + size.x, v.y - size.y, Platform::HoleShape::RoundedRect});
    lowest = std::min(lowest, v.y - size.y);
  }
  SetText(tileKey, lowest);
}

bool TutorialManager::LocateIds(const TutorialTileInfo& a, const TutorialTileInfo* b) {
  Vec2 v;
  int ids[2] = {-1, -1};
  const TutorialTileInfo* infos[2] = {&a, b};
  for (int i = 0; i < 2; ++i) {
    if (!infos[i] || Locate(*infos[i], ids[i], v)) continue;
    Skip(fmt::format("no tile at ({},{},{})", infos[i]->gridX, infos[i]->gridY, infos[i]->gridL).c_str());
    return false;
  }
  tile1Id = ids[0];
  tile2Id = ids[1];
  return true;
}

void TutorialManager::FitTextBack(Vec2 drawn) {
  // A wrapped text is drawn as wide as its box: a single short line is measured, so that the
  // backing holds the line and no more.
  const float k = canvas ? canvas->ScaleFactor() : 1;
  if (tutorialTxt->GetText() != measuredText || k != measuredScale) {
    measuredText = tutorialTxt->GetText();
    measuredScale = k;
    const int pixels = static_cast<int>(std::lround(TextSize * k));
    lineWidth = k > 0 ? engine().fonts().Measure(measuredText, pixels, true).x / k : drawn.x;
  }
  textBack->SetSizeDelta({std::min(drawn.x, lineWidth) + 2 * BackMargin.x, drawn.y + 2 * BackMargin.y});
}

}  // namespace Mahjong
