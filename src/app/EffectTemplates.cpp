/*
 * Describes the pooled effects of the game and how each object is made. GamePools pairs a pool
 * name with a builder function, which creates the object under the given parent. The two burst
 * effects carry a Flash, which restarts its animation whenever the object is enabled, so reusing
 * one needs no further call.
 */
#include "app/EffectTemplates.h"
#include "app/Theme.h"

#include "gameplay/TileSprites.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextRenderer.h"
#include "platform/Tweens.h"

namespace Mahjong::EffectTemplates {

using namespace Platform;

namespace {

// Grows and fades its picture each time its object is shown.
class Flash : public Component {
 public:
  Flash(float toScale, float time) : toScale(toScale), time(time) {}

 protected:
  void OnEnable() override {
    auto* r = gameObject().GetComponent<SpriteRenderer>();
    if (!r) return;
    // A reused object may still have tweens from its last showing; left running, they would fight
    // the new ones over scale and alpha.
    Tweens::Kill(gameObject());
    Tweens::Kill(*r);
    r->SetAlpha(0.95f);
    // Reduced motion: the burst only fades, at its middle size.
    if (Tweens::ReducedMotion()) {
      // Halfway between start and end: for a toScale of 2.2 that is (0.6 + 2.2) / 2 = 1.4.
      transform().SetLocalScale({(0.6f + toScale) / 2, (0.6f + toScale) / 2, 1});
    } else {
      // The last showing left the object grown, so the start size is set again.
      transform().SetLocalScale({0.6f, 0.6f, 1});
      Tweens::Scale(transform(), toScale, time).SetEase(Ease::OutCubic);
    }
    Tweens::Fade(*r, 0, time).SetEase(Ease::InQuad);
  }

 private:
  float toScale, time;
};

GameObject& AddedPointText(Transform& parent) {
  GameObject& o = parent.gameObject().CreateChild("AddedPointText");
  auto& text = o.AddComponent<TextRenderer>("+1", 56, 34, true);
  text.SetColor(Theme::AddedSeconds);
  text.SetSortingOrder(30);
  return o;
}

GameObject& TileGroup(Transform& parent) {
  GameObject& o = parent.gameObject().CreateChild("TileGroup");
  auto& r = o.AddComponent<SpriteRenderer>(TileSprites::Glow, 20);
  r.SetColor(Theme::Sparkle);
  o.AddComponent<Flash>(2.2f, 0.3f);
  return o;
}

GameObject& TileBomb(Transform& parent) {
  GameObject& o = parent.gameObject().CreateChild("tile_bomb");
  // One sorting order above TileGroup's glow, so the burst is drawn over it where they overlap.
  auto& r = o.AddComponent<SpriteRenderer>(TileSprites::Glow, 21);
  r.SetColor(Theme::Burst);
  o.AddComponent<Flash>(1.8f, 0.45f);
  return o;
}

}  // namespace

std::vector<PoolProperties> GamePools() {
  const int behaviour = PoolProperties::CycleUsed;
  std::vector<PoolProperties> pools;
  pools.emplace_back("AddedPointText", PoolProperties::Source::Prefab, "", &AddedPointText, 8, 8, behaviour);
  pools.emplace_back("TileGroup", PoolProperties::Source::Prefab, "", &TileGroup, 6, 6, behaviour);
  pools.emplace_back("tile_bomb", PoolProperties::Source::Prefab, "", &TileBomb, 6, 6, behaviour);
  // The prefab name is passed empty above and filled from the pool name here, so the two cannot
  // differ.
  for (auto& p : pools) p.m_prefabName = p.m_poolName;
  return pools;
}

}  // namespace Mahjong::EffectTemplates
