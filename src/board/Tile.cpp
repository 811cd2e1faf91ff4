/*
 * Keeps a tile's rule state and passes the visible part of each change to its view, but only while
 * a view exists and useView is on. Kind, blocker, power-up and facing are written either way, so a
 * trial tile without a view follows the same blocking and matching rules. A full Refresh leaves
 * the node slots empty; TileController then connects the tile to the board's cells, and only after
 * that may the block checks run. They store their answer in isBlock_, which the tint requests and
 * the log read later.
 */
#include "board/Tile.h"

#include <fmt/format.h>

#include "board/TileView.h"

namespace Mahjong {

std::atomic<int> Tile::cId{0};

// Relaxed order is enough: the ids only have to differ between threads, and no other data is
// handed over through the counter.
Tile::Tile(ITileView* tileView) : id(cId.fetch_add(1, std::memory_order_relaxed)), useView(true), view(tileView) {}

Vec3 Tile::Pos() const {
  if (HasView()) return view->GetRootPosition();
  return Utils::GetTilePos(gridX, gridY, gridL, width, height);
}

void Tile::SetPos(const Vec3& position) {
  if (HasView()) view->SetRootPosition(position);
}

void Tile::Refresh(int x, int y, int l, int w, int h, int tileType, ObjectiveType objective, BlockerType blocker,
                   PowerupType powerup, bool canUseView, bool isUp, int flags) {
  isBlock_ = false;
  useView = canUseView;
  // Clears by the old nodeLength, so it comes before the new size is stored: a 4 x 4 tile reused
  // as 2 x 2 would otherwise empty four slots and keep twelve stale cells.
  Refresh();
  unblockFlag = flags;
  gridX = x;
  gridY = y;
  width = w;
  height = h;
  gridL = l;
  isUp_ = isUp;
  RefreshTransform();
  blockerType = blocker;
  powerupType = powerup;
  type = tileType;
  objectiveType = objective;
  nodeLength = w * h;
  RefreshView();
  isMarkedForDestroy = false;
}

void Tile::Refresh(int tileType, ObjectiveType objective, BlockerType blocker, PowerupType powerup) {
  type = tileType;
  objectiveType = objective;
  blockerType = blocker;
  powerupType = powerup;
  RefreshView();
}

void Tile::RefreshTransform() {
  if (!HasView()) return;
  view->SetActive(true);
  view->SetRootScale(static_cast<float>(width), static_cast<float>(height), 1.0f);
  view->SetRootPosition(Utils::GetTilePos(gridX, gridY, gridL, width, height));
  view->Setup(Utils::GetLayerOffset(gridL));
}

void Tile::RefreshView() {
  // The view draws blockers itself from its template; the power-up face comes only through ConvertTo.
  if (HasView()) view->Refresh(type, objectiveType, blockerType, PowerupType::None);
  // Set even without a view, because IsBlockAbove looks at gridL + layer: a fence on layer 1 is
  // covered by what lies on layer 3.
  layer = objectiveType == ObjectiveType::FenceTile ? Config::FenceLayer : Config::NormalLayer;
}

// Changes the numbers only. The cells and node slots still describe the old place, so disconnect
// the tile before this call, while the old numbers still lead to its cells, and connect it again
// afterwards.
void Tile::UpdateGrid(int x, int y, int l) {
  gridX = x;
  gridY = y;
  gridL = l;
}

void Tile::GetNodes(std::vector<Node*>& list) const {
  for (int i = 0; i < nodeLength; ++i) list.push_back(nodes[i]);
}

// A covered tile opens nothing. Otherwise the free sides open while the wrap stays on: for a
// NormalWrap with the left side taken and the right empty, only the right opens and the tile
// remains blocked. An unwrapped tile in that place would be free, as it needs both sides taken.
bool Tile::CheckBlockAndUnwrap() {
  const bool upgraded = blockerType == BlockerType::UpgradedWrap;
  if (!upgraded && blockerType != BlockerType::NormalWrap) return CheckBlock();
  isBlock_ = IsBlockAbove();
  if (isBlock_) return true;

  const bool left = IsBlockLeft();
  const bool right = IsBlockRight();
  const bool top = upgraded && IsBlockTop();
  const bool bottom = upgraded && IsBlockBottom();
  isBlock_ = left || right || top || bottom;
  if (HasView()) {
    auto open = [this](Direction side, int bit) {
      view->Unwrap(blockerType, side, true);
      unblockFlag |= bit;
    };
    if (!left) open(Direction::Left, BlockLeft);
    if (!right) open(Direction::Right, BlockRight);
    if (upgraded && !top) open(Direction::Top, BlockTop);
    if (upgraded && !bottom) open(Direction::Bottom, BlockBottom);
  }
  if (isBlock_) return true;
  blockerType = BlockerType::None;
  return false;
}

int Tile::GetSortingValue(int seed) const {
  switch (seed) {
    case 0: return gridX;
    case 1: return -gridX;
    case 2: return gridY;
    case 3: return -gridY;
    case 4: return gridX + gridY;
    case 5: return -(gridX + gridY);
    default: return 0;
  }
}

bool Tile::Contains(float px, float py) const {
  // A view that the tile does not drive may stand anywhere: use the grid then.
  Vec3 picture;
  if (HasView()) {
    picture = view->GetPicturePosition();
  } else {
    const Vec3 root = Utils::GetTilePos(gridX, gridY, gridL, width, height);
    const Vec3 offset = Utils::GetLayerOffset(gridL);
    // Scaling the offset by the size matches the root scale that RefreshTransform gives a view.
    picture = {root.x + offset.x * width, root.y + offset.y * height, root.z};
  }
  const float halfW = width * 0.7f;
  const float halfH = height * 0.95f;
  return picture.x - halfW <= px && px <= picture.x + halfW && picture.y - halfH <= py && py <= picture.y + halfH;
}

void Tile::Flip(bool hasAnim) {
  isUp_ = !isUp_;
  if (HasView()) view->Flip(isUp_, hasAnim);
}

void Tile::FlipDown(bool hasAnim) {
  isUp_ = false;
  if (HasView()) view->Flip(isUp_, hasAnim);
}

void Tile::ShowContent() {
  blockerType = BlockerType::None;
  if (HasView()) view->ShowHiddenTile();
}

void Tile::RemoveFrozen() {
  blockerType = BlockerType::None;
  if (HasView()) view->BrokeFrozen();
}

void Tile::SetupForMatching() {
  if (HasView()) view->SetupForMatching();
  blockerType = BlockerType::None;
  Deselect();
}

void Tile::ConvertTo(PowerupType powerup) {
  powerupType = powerup;
  if (HasView()) view->ConvertTo(powerup);
}

void Tile::Select() {
  if (HasView()) view->Select(objectiveType);
}

void Tile::Deselect() {
  if (HasView()) view->Deselect(objectiveType);
}

void Tile::ToggleAnim() {
  if (HasView()) view->ToggleAnim();
}

void Tile::PosShake(float time) {
  if (HasView()) view->PosShake(time);
}

void Tile::RotShake() {
  if (HasView()) view->RotShake();
}

void Tile::StopShake() {
  if (HasView()) view->StopShake();
}

void Tile::Fadeout(float time) {
  if (HasView()) view->Fadeout(time);
}

void Tile::ToggleBlockView() {
  if (HasView()) view->ToggleBlockView(isBlock_);
}

void Tile::HideBlockView() {
  if (HasView()) view->ToggleBlockView(false);
}

void Tile::TogglePause(bool active) {
  if (HasView()) view->TogglePause(active, blockerType == BlockerType::Flip && !isUp_);
}

void Tile::Show() {
  if (HasView()) view->SetActive(true);
}

void Tile::Hide() {
  if (HasView()) view->SetActive(false);
}

void Tile::ShowAsRef(bool active) {
  if (!HasView()) return;
  Show();
  view->ShowAsRef(active);
}

void Tile::Destroy() {
  // Tests the pointer and not HasView, so a view is ended even while useView is off. Setting it to
  // null turns every later request into a no-op.
  if (view == nullptr) return;
  view->Destroy();
  view = nullptr;
}

void Tile::DeleteFace(int spriteKey) {
  if (HasView()) view->DeleteFace(spriteKey);
}

std::string Tile::Log() const {
  return fmt::format("{}|{}-{}-{}|{}-{}|{}|{}-{}-{}", id, gridX, gridY, gridL, width, height,
                     isBlock_ ? "True" : "False", ToString(objectiveType), ToString(blockerType),
                     ToString(powerupType));
}

void Tile::DebugLog() {
  if (view != nullptr) view->SetName(Log());
}

}  // namespace Mahjong
