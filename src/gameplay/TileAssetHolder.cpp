/*
 * Builds a board tile's picture as a small object tree and changes it as the tile is refreshed,
 * selected, blocked, flipped, uncovered or faded. A refresh puts a pooled tile back to a known
 * look; later calls only show, hide, tint or swap single renderers, and the renderers themselves
 * are the record of what is shown. Changes to the body, face or overlays end in UpdateLook, which
 * draws them as one combined picture when it can. Root and art animations share one slot, and a
 * new one first completes the old, so each starts from the tile's resting place.
 */
#include "gameplay/TileAssetHolder.h"

#include <algorithm>

#include "board/Tile.h"
#include "board/TileUtils.h"
#include "gameplay/TileLooks.h"
#include "gameplay/TileSprites.h"
#include "gameplay/Vectors.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/Transform.h"
#include "platform/Tweens.h"

namespace Mahjong {

namespace Tweens = Platform::Tweens;
using Platform::Color;
using Platform::SpriteRenderer;

namespace {

// Depths inside one tile, nearer last; smaller than the 0.01 step between neighbour tiles.
constexpr float ShadowZ = 0.004f, BodyZ = 0.003f, FaceZ = 0.002f, OverlayZ = 0.001f, GlowZ = 0.0f;
// Above the 0 that Setup gives, so a tile leaving in a match is drawn over those still lying on
// the board.
constexpr int MatchingOrder = 10;

SpriteRenderer* MakeRenderer(Platform::Transform& parent, const char* name, float z) {
  Platform::GameObject& o = parent.gameObject().CreateChild(name);
  o.transform().SetLocalPosition({0, 0, z});
  return &o.AddComponent<SpriteRenderer>();
}

void Show(SpriteRenderer* r, bool on) {
  if (r) r->gameObject().SetActive(on);
}

bool Shown(const SpriteRenderer* r) { return r && r->gameObject().ActiveSelf(); }

}  // namespace

// The tree is Tile (moved and scaled), Art (this holder, shifted by the layer offset and squeezed
// by flips), Pictures (undoes the root's scale), then the renderers. Only the shadow and glow get
// their sprites here; Refresh must run before the tile has a body or face.
TileAssetHolder& TileAssetHolder::CreateTile(Platform::Transform& parent) {
  Platform::GameObject& root = parent.gameObject().CreateChild("Tile");
  Platform::GameObject& art = root.CreateChild("Art");
  auto& holder = art.AddComponent<TileAssetHolder>();
  Platform::GameObject& pics = art.CreateChild("Pictures");
  holder.pictures = &pics.transform();
  holder.shadow = MakeRenderer(pics.transform(), "Shadow", ShadowZ);
  holder.artRenderer = MakeRenderer(pics.transform(), "Body", BodyZ);
  holder.viewRenderer = MakeRenderer(pics.transform(), "Face", FaceZ);
  holder.coverRenderer = MakeRenderer(pics.transform(), "Cover", OverlayZ);
  holder.iceRenderer = MakeRenderer(pics.transform(), "Ice", OverlayZ);
  holder.backRenderer = MakeRenderer(pics.transform(), "Back", OverlayZ);
  static const char* const sides[] = {"WrapLeft", "WrapRight", "WrapTop", "WrapBottom"};
  for (int i = 0; i < 4; ++i) holder.blockerRenderer[i] = MakeRenderer(pics.transform(), sides[i], OverlayZ);
  holder.blockedPattern = MakeRenderer(pics.transform(), "BlockedPattern", OverlayZ);
  holder.hintMark = MakeRenderer(pics.transform(), "HintMark", GlowZ);
  holder.highlightEffect = MakeRenderer(pics.transform(), "Glow", GlowZ);
  // At the body's depth, so the combined picture still lies over the shadow and under the glow and
  // hint brackets, which are never part of it.
  holder.lookRenderer = MakeRenderer(pics.transform(), "Look", BodyZ);
  holder.shadow->SetSprite(TileSprites::Shadow);
  holder.highlightEffect->SetSprite(TileSprites::Glow);
  Show(holder.highlightEffect, false);
  Show(holder.blockedPattern, false);
  Show(holder.hintMark, false);
  Show(holder.lookRenderer, false);
  return holder;
}

// The cast gives null both for a tile without a view and for a view of another class.
TileAssetHolder* TileAssetHolder::Of(const Tile& tile) { return dynamic_cast<TileAssetHolder*>(tile.view); }

// Relies on the holder staying a child of the root that CreateTile made; the parent is not
// checked.
Platform::Transform& TileAssetHolder::Root() const { return *transform().Parent(); }

void TileAssetHolder::SetActive(bool active) {
  // Hidden, the tile has left the board (for the pool, or until its level's entry). An animation
  // left running would go on moving it, and one completed when the pool hands it out again (its
  // refresh does) would put it back where it stood on the last board.
  if (!active) {
    if (anim.IsActive()) anim.Kill(false);
    if (flipAnim.IsActive()) flipAnim.Kill(false);
    // Tweens put on the root from elsewhere are not held in anim or flipAnim, so they are ended
    // through the object.
    Tweens::Kill(Root().gameObject());
  }
  Root().gameObject().SetActive(active);
}

// The size is remembered because ToggleAnim pulses around it. With x = 2 the pictures get 0.5, and
// 2 * 0.5 draws them at their own size; a scale of 0 gives 1 instead of a division by zero.
void TileAssetHolder::SetRootScale(float x, float y, float z) {
  Root().SetLocalScale({x, y, z});
  width = x;
  height = y;
  // Tile pictures are drawn at their own world size whatever the tile's cell size.
  pictures->SetLocalScale({x != 0 ? 1 / x : 1, y != 0 ? 1 / y : 1, 1});
}

void TileAssetHolder::SetRootPosition(const Mahjong::Vec3& position) { Root().SetPosition(ToPlatform(position)); }

Mahjong::Vec3 TileAssetHolder::GetRootPosition() const { return ToBoard(Root().Position()); }

// Differs from the root position by the layer offset that Setup gives the art.
Mahjong::Vec3 TileAssetHolder::GetPicturePosition() const { return ToBoard(transform().Position()); }

void TileAssetHolder::SetOrder(int order) {
  for (SpriteRenderer* r :
       {artRenderer, viewRenderer, shadow, coverRenderer, iceRenderer, backRenderer, highlightEffect,
        blockerRenderer[0], blockerRenderer[1], blockerRenderer[2], blockerRenderer[3], lookRenderer})
    r->SetSortingOrder(order);
}

// Gathers the layers that would really be seen and asks TileLooks for one picture of them. A
// blocked plain tile, for example, gives body, face and hatch. Without a picture the layers are
// drawn one by one as before, so a refusal changes nothing on screen.
void TileAssetHolder::UpdateLook() {
  // In the order they are drawn: by depth, then as they were made.
  SpriteRenderer* const stack[] = {artRenderer,        viewRenderer,       coverRenderer,      iceRenderer,
                                   backRenderer,       blockerRenderer[0], blockerRenderer[1], blockerRenderer[2],
                                   blockerRenderer[3], blockedPattern};
  std::array<TileLooks::Layer, std::size(stack)> layers;
  std::size_t count = 0;
  bool oneOrder = true;
  for (SpriteRenderer* r : stack) {
    // An unseen layer must not count: it would make a needless separate picture, or have the whole
    // stack refused.
    if (!Shown(r) || !r->GetSprite().Valid() || r->GetColor().a <= 0) continue;
    // One picture can have only one sorting order. SetOrder does not touch the hatch, so its order
    // can differ from the body's.
    oneOrder = oneOrder && r->SortingOrder() == artRenderer->SortingOrder();
    layers[count++] = {&r->GetSprite(), r->GetColor()};
  }
  const Platform::Sprite* look = nullptr;
  // A single layer gains nothing from being combined, and colours under a fade change all the time
  // while a made picture has its tints fixed.
  if (!fading && oneOrder && count >= 2) {
    const Platform::Sprite& made = TileLooks::Get(std::span(layers.data(), count));
    if (made.Valid()) look = &made;
  }
  if (look) lookRenderer->SetSprite(*look);
  Show(lookRenderer, look != nullptr);
  // Disabled, not deactivated: Shown reads the active flag, so FaceShown, IsBlockedLook and the
  // next UpdateLook still see the layers as shown.
  for (SpriteRenderer* r : stack) r->SetEnabled(look == nullptr);
}

// The order is set before UpdateLook because that compares the layers' orders; the same holds in
// SetupForMatching.
void TileAssetHolder::Setup(const Mahjong::Vec3& layerOffset) {
  SetOrder(0);
  transform().SetLocalPosition(ToPlatform(layerOffset));
  UpdateLook();
}

// Drops the layer offset, so the art sits exactly on the root while the tile is moved to its
// match.
void TileAssetHolder::SetupForMatching() {
  SetOrder(MatchingOrder);
  transform().SetLocalPosition({0, 0, 0});
  UpdateLook();
}

// Sets everything a former use of the tile may have changed, then picks the pictures for the new
// type, objective and blocker. The back stays hidden even for a Flip tile until Flip turns it
// down.
void TileAssetHolder::Refresh(int type, ObjectiveType objective, BlockerType blocker, PowerupType) {
  // Completed before the resets below: an animation ending later would write its own end values
  // over them.
  if (anim.IsActive()) anim.Kill(true);
  if (flipAnim.IsActive()) flipAnim.Kill(true);
  shownType = type;
  shownObjective = objective;
  shownBlocker = blocker;
  // Nothing else clears this, so a faded tile is drawn layer by layer until it is refreshed.
  fading = false;
  // A pooled tile may come back shrunk, faded or turned by its last animation.
  Root().SetLocalRotation(0);
  transform().SetLocalScale({1, 1, 1});
  // SetColor also restores the alpha a fade took away, which Tint would keep. The wrap sides and
  // the hatch are left out because nothing here changes their colours.
  for (SpriteRenderer* r : {artRenderer, viewRenderer, shadow, coverRenderer, iceRenderer, backRenderer})
    r->SetColor(TileSprites::NormalColor);
  Show(highlightEffect, false);
  Show(blockedPattern, false);
  Show(hintMark, false);
  blockedPattern->SetSprite(TileSprites::BlockedPattern);
  hintMark->SetSprite(TileSprites::HintMark);
  Show(viewRenderer, blocker != BlockerType::Hidden);
  Show(shadow, objective != ObjectiveType::FenceTile);
  shadow->SetSprite(TileSprites::Shadow);
  highlightEffect->SetSprite(TileSprites::Glow);
  const Platform::Sprite& picture = TileSprites::GetSprite(type, objective);
  // A fence has only its closed door picture. A CharmeleonTile and a plain tile show the picture
  // as a face on a body; for the other objectives the picture is the whole body, so the face is
  // hidden whatever the blocker decided above.
  if (objective == ObjectiveType::FenceTile) {
    artRenderer->SetSprite(TileSprites::GetFenceSprite(FenceDoor, false));
    Show(viewRenderer, false);
  } else if (objective == ObjectiveType::CharmeleonTile) {
    artRenderer->SetSprite(TileSprites::BlankTile);
    viewRenderer->SetSprite(picture);
  } else if (objective == ObjectiveType::None) {
    artRenderer->SetSprite(TileSprites::Body);
    viewRenderer->SetSprite(picture);
  } else {
    Show(viewRenderer, false);
    artRenderer->SetSprite(picture);
  }
  // Blockers are drawn from the start: the template's own look of each blocker.
  coverRenderer->SetSprite(TileSprites::GetBlockerSprite(BlockerType::Hidden));
  iceRenderer->SetSprite(TileSprites::GetBlockerSprite(BlockerType::Frozen));
  backRenderer->SetSprite(TileSprites::GetBlockerSprite(BlockerType::Flip));
  Show(coverRenderer, blocker == BlockerType::Hidden);
  Show(iceRenderer, blocker == BlockerType::Frozen);
  Show(backRenderer, false);
  const bool upgraded = blocker == BlockerType::UpgradedWrap;
  for (int i = 0; i < 4; ++i) {
    blockerRenderer[i]->SetSprite(TileSprites::GetWrapSprite(upgraded, i));
    // An upgraded wrap covers all four sides, a normal one only indices 0 and 1, left and right.
    const bool wrapped = upgraded || (blocker == BlockerType::NormalWrap && i < 2);
    Show(blockerRenderer[i], wrapped);
  }
  UpdateLook();
}

void TileAssetHolder::ShowFenceOpen(bool open) {
  if (shownObjective == ObjectiveType::FenceTile) artRenderer->SetSprite(TileSprites::GetFenceSprite(FenceDoor, open));
  UpdateLook();
}

// Changes the colour but keeps the alpha, so tinting a partly faded layer does not bring it back.
void TileAssetHolder::Tint(SpriteRenderer* r, Color c) {
  const float a = r->GetColor().a;
  r->SetColor({c.r, c.g, c.b, a});
}

// The glow doubles as the selected state that IsSelectedLook reads; it lies outside the combined
// picture, while the two tints go into it.
void TileAssetHolder::Select(ObjectiveType) {
  Tint(viewRenderer, TileSprites::SelectedColor);
  Tint(artRenderer, TileSprites::SelectedColor);
  Show(highlightEffect, true);
  UpdateLook();
}

void TileAssetHolder::Deselect(ObjectiveType) {
  Tint(viewRenderer, TileSprites::NormalColor);
  Tint(artRenderer, TileSprites::NormalColor);
  Show(highlightEffect, false);
  UpdateLook();
}

bool TileAssetHolder::IsSelectedLook() const { return Shown(highlightEffect); }
bool TileAssetHolder::FaceShown() const { return Shown(viewRenderer); }
bool TileAssetHolder::BackShown() const { return Shown(backRenderer); }

// The tint covers the body, face and overlays but not the wrap sides. IsBlockedLook reads the
// hatch, so it stays false for a fence even when that is tinted as blocked.
void TileAssetHolder::ToggleBlockView(bool isBlock) {
  const Color c = isBlock ? TileSprites::BlockedColor : TileSprites::NormalColor;
  for (SpriteRenderer* r : {artRenderer, viewRenderer, coverRenderer, iceRenderer, backRenderer}) Tint(r, c);
  // The fence is no tile to free: it keeps its look.
  Show(blockedPattern, isBlock && shownObjective != ObjectiveType::FenceTile);
  UpdateLook();
}

bool TileAssetHolder::IsBlockedLook() const { return Shown(blockedPattern); }

bool TileAssetHolder::IsHintedLook() const { return Shown(hintMark); }

// Tints the body alone and leaves the glow off, so the tile does not count as selected.
void TileAssetHolder::ShowAsRef(bool active) {
  Tint(artRenderer, active ? TileSprites::SelectedColor : TileSprites::NormalColor);
  UpdateLook();
}

void TileAssetHolder::ToggleView(bool show) {
  Show(viewRenderer, show);
  UpdateLook();
}

// The power-up picture takes the body's place; the remembered objective and blocker stay as they
// were.
void TileAssetHolder::ConvertTo(PowerupType powerup) {
  Show(viewRenderer, false);
  artRenderer->SetSprite(TileSprites::GetPowerupSprite(powerup));
  UpdateLook();
}

// The sides are switched at once and the animation only squeezes the art, so FaceShown and
// BackShown answer for the new side right away. A face still under its cover stays off when turned
// up.
void TileAssetHolder::Flip(bool isUp, bool hasAnim) {
  if (hasAnim) PlayFlip();
  Show(backRenderer, !isUp);
  Show(viewRenderer, isUp && shownBlocker != BlockerType::Hidden);
  UpdateLook();
}

// Works on the art, not the root, and has its own slot, so a flip can run beside a shake or pulse.
// It narrows to 0.05 and widens again in 0.24 seconds.
void TileAssetHolder::PlayFlip() {
  if (flipAnim.IsActive()) flipAnim.Kill(true);
  Platform::Transform& t = transform();
  t.SetLocalScale({1, 1, 1});
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(t, {0.05f, 1, 1}, 0.12f).SetEase(Platform::Ease::InSine));
  seq.Append(Tweens::Scale(t, {1, 1, 1}, 0.12f).SetEase(Platform::Ease::OutSine));
  flipAnim = seq;
}

// The copy starts at the tile's middle and ends at drift, whose z must therefore be a depth in
// front of the glow too. It is a child of Pictures, so drift is not stretched by the tile's cell
// size.
void TileAssetHolder::PlayEffect(const Platform::Sprite& sprite, Platform::Vec3 drift) {
  if (!sprite.Valid()) return;
  Platform::GameObject& fx = pictures->gameObject().CreateChild("Effect");
  fx.transform().SetLocalPosition({0, 0, GlowZ - 0.0005f});
  auto& r = fx.AddComponent<SpriteRenderer>(sprite, artRenderer->SortingOrder());
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(fx.transform(), {1.35f, 1.35f, 1}, 0.5f).SetEase(Platform::Ease::OutCubic));
  seq.Join(Tweens::LocalMove(fx.transform(), drift, 0.5f));
  seq.Join(Tweens::Fade(r, 0, 0.5f));
  seq.AppendInterval(0.5f);
  Platform::Weak<Platform::GameObject> handle(&fx);
  // Runs however the sequence ends, so a stopped effect leaves no object behind. The weak handle
  // covers the copy having already gone with its tile.
  seq.OnKill([handle] {
    if (auto* o = handle.Get()) o->Destroy();
  });
}

// A tile lying face down keeps its face off until Flip turns it. Clearing shownBlocker is what
// lets Flip and TogglePause show the face from now on.
void TileAssetHolder::ShowHiddenTile() {
  Show(viewRenderer, !Shown(backRenderer));
  Show(coverRenderer, false);
  shownBlocker = BlockerType::None;
  PlayEffect(TileSprites::GetBlockerSprite(BlockerType::Hidden), {0, 0, GlowZ - 0.0005f});
  UpdateLook();
}

// The ice copy sinks 0.6 while it grows and fades.
void TileAssetHolder::BrokeFrozen() {
  Show(iceRenderer, false);
  shownBlocker = BlockerType::None;
  PlayEffect(TileSprites::GetBlockerSprite(BlockerType::Frozen), {0, -0.6f, GlowZ - 0.0005f});
  UpdateLook();
}

// A side already gone returns early, so a repeated call plays no second effect. Direction::Top,
// for example, gives index 2, whose piece flies up by 1.2; a direction not named here counts as
// left. The blocker only chooses the picture of the flying piece.
void TileAssetHolder::Unwrap(BlockerType blocker, Direction side, bool hasAnim) {
  const int index = side == Direction::Right ? 1 : side == Direction::Top ? 2 : side == Direction::Bottom ? 3 : 0;
  if (!Shown(blockerRenderer[index])) return;
  Show(blockerRenderer[index], false);
  UpdateLook();
  if (!hasAnim) return;
  static const Platform::Vec3 drifts[] = {{-1.2f, 0, 0}, {1.2f, 0, 0}, {0, 1.2f, 0}, {0, -1.2f, 0}};
  Platform::Vec3 d = drifts[index];
  d.z = GlowZ - 0.0005f;
  PlayEffect(TileSprites::GetWrapSprite(blocker == BlockerType::UpgradedWrap, index), d);
}

void TileAssetHolder::DeleteFace(int spriteKey) {
  viewRenderer->SetSprite(TileSprites::GetSprite(spriteKey, ObjectiveType::None));
  UpdateLook();
}

// Only stores the tween: the caller must have completed the old one before reading any start
// position.
void TileAssetHolder::StartAnim(Platform::Tween tween) { anim = tween; }

// Pulses the root to 1.1 of its size and back, 2 to 2.2 to 2 for the default width. It goes by the
// remembered size, not the current scale, so pulses in a row cannot add up. The art loses its
// depth offset but keeps its x and y.
void TileAssetHolder::ToggleAnim() {
  if (anim.IsActive()) anim.Kill(true);
  const Platform::Vec3 remembered = transform().LocalPosition();
  transform().SetLocalPosition({remembered.x, remembered.y, 0});
  Platform::Transform& root = Root();
  const float w = width, h = height;
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::Scale(root, {w * 1.1f, h * 1.1f, 1.1f}, 0.1f));
  seq.Append(Tweens::Scale(root, {w, h, 1}, 0.1f));
  Platform::Weak<TileAssetHolder> self(this);
  seq.OnComplete([self, remembered] {
    if (auto* s = self.Get()) s->transform().SetLocalPosition({remembered.x, remembered.y, 0});
  });
  StartAnim(seq);
}

void TileAssetHolder::PosShake(float time) {
  // Must come before x is read. A shake from 3.0 caught at 2.91 would otherwise take 2.91 as its
  // rest and leave the tile displaced. With reduced motion this still ends the old animation.
  if (anim.IsActive()) anim.Kill(true);
  if (ReduceMotion) return;
  Platform::Transform& root = Root();
  const float x = root.Position().x;
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::MoveX(root, x - 0.09f, time / 3));
  seq.Append(Tweens::MoveX(root, x + 0.09f, time / 3));
  seq.Append(Tweens::MoveX(root, x, time / 3));
  StartAnim(seq);
}

// Three rounds of 0.7 seconds each: five turns of 0.1 and a rest of 0.2. The brackets therefore
// stay for 2.1 seconds, with or without motion.
void TileAssetHolder::RotShake() {
  // Ended before the brackets are shown, since the end of an earlier shake hides them.
  if (anim.IsActive()) anim.Kill(true);
  Platform::Transform& root = Root();
  auto seq = Tweens::NewSequence();
  for (int round = 0; round < 3; ++round) {
    if (ReduceMotion) {
      seq.AppendInterval(0.7f);  // as long, standing still: the brackets alone show it
      continue;
    }
    for (float angle : {20.0f, -18.0f, 16.0f, -14.0f, 0.0f}) seq.Append(Tweens::Rotate(root, angle, 0.1f));
    seq.Append(Tweens::Rotate(root, 0, 0.2f));
  }
  // The brackets tell the shaken tiles apart in a still picture too, and without colour.
  Show(hintMark, true);
  Platform::Weak<TileAssetHolder> self(this);
  const int shake = ++hintShake;
  seq.OnKill([self, shake] {
    // Only the last shake's end takes them away: an earlier one may end after it began.
    if (auto* s = self.Get(); s && s->hintShake == shake) Show(s->hintMark, false);
  });
  StartAnim(seq);
}

// Completing brings the rotation back to 0 and takes the brackets away. It ends whatever holds the
// slot, a pulse or fade as well.
void TileAssetHolder::StopShake() {
  if (anim.IsActive()) anim.Kill(true);
}

// The sequence is not stored in anim, so its user must run and end it, and IsTweening does not
// report it. With reduced motion 0.5 seconds become 0.1, while 0.05 stays.
Platform::Sequence TileAssetHolder::GetFadeOutSequence(float time) {
  if (ReduceMotion) time = std::min(time, ShortFade);
  fading = true;
  // Must follow the flag: it switches from the combined picture to the separate renderers, whose
  // colours the tweens change.
  UpdateLook();
  auto seq = Tweens::NewSequence();
  seq.Append(Tweens::ColorTo(*artRenderer, Color::Clear(), time));
  seq.Join(Tweens::ColorTo(*viewRenderer, Color::Clear(), time));
  seq.Join(Tweens::ColorTo(*shadow, Color::Clear(), time));
  return seq;
}

// Keeps the fade in the shared slot, so a later Refresh completes it before restoring the colours.
void TileAssetHolder::Fadeout(float time) {
  if (anim.IsActive()) anim.Kill(true);
  StartAnim(GetFadeOutSequence(time));
}

// Turning the face back on respects a tile that is face down or still covered; the other layers
// are not touched.
void TileAssetHolder::TogglePause(bool active, bool faceDownFlip) {
  Show(viewRenderer, active && !faceDownFlip && shownBlocker != BlockerType::Hidden);
  UpdateLook();
}

void TileAssetHolder::SetName(std::string_view name) { Root().gameObject().SetName(std::string(name)); }

// The animation is stopped without being completed, as its end state no longer matters. The holder
// goes with the root it hangs under.
void TileAssetHolder::Destroy() {
  if (anim.IsActive()) anim.Kill(false);
  Root().gameObject().Destroy();
}

}  // namespace Mahjong
