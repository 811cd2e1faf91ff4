#pragma once
// The picture of one tile: a root object that the tile moves and scales, and under it the object
// carrying this holder, which owns the renderers (shadow, body, face, blocker overlays, glow), the
// effects and the tile's own animation (pulse, shake, wobble, fade; one at a time).
// The body and what is shown on it are drawn as one picture made ahead (TileLooks) whenever one
// can be: the renderers keep their state and are only left out of the drawing meanwhile.

#include <array>
#include <string>
#include <string_view>

#include "board/TileView.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"

namespace Platform {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace Platform

namespace Mahjong {

class Tile;

class TileAssetHolder final : public Platform::Component, public ITileView {
 public:
  TileAssetHolder() = default;

  // Builds a tile object (root, holder child and renderers) under parent; the tile template.
  static TileAssetHolder& CreateTile(Platform::Transform& parent);
  // The holder of a tile's view, or null for a view-less tile.
  static TileAssetHolder* Of(const Tile& tile);
  // The door of the board's fence, for fence tiles drawn from now on.
  static inline Direction FenceDoor = Direction::Left;
  // Reduced motion (a player's setting): no shakes, fades of at most ShortFade seconds.
  static inline bool ReduceMotion = false;
  static constexpr float ShortFade = 0.1f;

  Platform::Transform& Root() const;
  // Three fades (body, face, shadow) to transparent white, for the caller's own sequence.
  Platform::Sequence GetFadeOutSequence(float time);
  // The fence's gate swings open (fence tiles only).
  void ShowFenceOpen(bool open);
  bool IsSelectedLook() const;
  bool IsBlockedLook() const;
  bool IsHintedLook() const;
  bool FaceShown() const;
  bool BackShown() const;
  bool IsTweening() const { return anim.IsActive(); }
  // Draws the body and the pictures shown over it as one when TileLooks makes them one, else
  // each renderer on its own: after every change to them (done here), and to TileLooks::Enabled.
  void UpdateLook();

  // ITileView.
  void SetActive(bool active) override;
  void SetRootScale(float x, float y, float z) override;
  void SetRootPosition(const Mahjong::Vec3& position) override;
  Mahjong::Vec3 GetRootPosition() const override;
  Mahjong::Vec3 GetPicturePosition() const override;
  void Setup(const Mahjong::Vec3& layerOffset) override;
  void Refresh(int type, ObjectiveType objective, BlockerType blocker, PowerupType powerup) override;
  void SetupForMatching() override;
  void Select(ObjectiveType objective) override;
  void Deselect(ObjectiveType objective) override;
  void ToggleBlockView(bool isBlock) override;
  void ShowAsRef(bool active) override;
  void ToggleView(bool show) override;
  void ConvertTo(PowerupType powerup) override;
  void Flip(bool isUp, bool hasAnim) override;
  void ShowHiddenTile() override;
  void BrokeFrozen() override;
  void Unwrap(BlockerType blocker, Direction side, bool hasAnim) override;
  void DeleteFace(int spriteKey) override;
  void ToggleAnim() override;
  void PosShake(float time) override;
  void RotShake() override;
  void StopShake() override;
  void Fadeout(float time) override;
  void TogglePause(bool active, bool faceDownFlip) override;
  void Destroy() override;
  void SetName(std::string_view name) override;

  Platform::SpriteRenderer* artRenderer = nullptr;   // body
  Platform::SpriteRenderer* viewRenderer = nullptr;  // face
  Platform::SpriteRenderer* shadow = nullptr;
  std::array<Platform::SpriteRenderer*, 4> blockerRenderer{};  // wrap sides: left, right, top, bottom
  Platform::SpriteRenderer* backRenderer = nullptr;            // face-down flip tile
  Platform::SpriteRenderer* iceRenderer = nullptr;             // frozen tile
  Platform::SpriteRenderer* coverRenderer = nullptr;           // hidden face
  Platform::SpriteRenderer* highlightEffect = nullptr;         // selection glow
  Platform::SpriteRenderer* blockedPattern = nullptr;          // hatching while shown blocked
  Platform::SpriteRenderer* hintMark = nullptr;                // corner brackets while hinted
  Platform::SpriteRenderer* lookRenderer = nullptr;            // body to hatch as one picture, when shown

 private:
  void StartAnim(Platform::Tween tween);
  // Plays a one-second effect: a copy of the picture that grows and fades.
  void PlayEffect(const Platform::Sprite& sprite, Platform::Vec3 drift);
  void PlayFlip();
  void SetOrder(int order);
  void Tint(Platform::SpriteRenderer* r, Platform::Color c);

  Platform::Transform* pictures = nullptr;  // counter-scaled so sprites keep their world size
  Platform::Tween anim;
  Platform::Tween flipAnim;
  ObjectiveType shownObjective = ObjectiveType::None;
  BlockerType shownBlocker = BlockerType::None;
  int shownType = 0;
  int hintShake = 0;    // counts the rotation shakes, whose end takes the hint brackets away
  bool fading = false;  // the renderers' colours are tweened: drawn each on its own until a refresh
  float width = 2, height = 2;
};

}  // namespace Mahjong
