#pragma once
// One tile: where it lies, what it shows, its special roles, and the free rule.

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "base/Assert.h"
#include "board/Config.h"
#include "board/Node.h"
#include "board/TileUtils.h"
#include "board/Types.h"
#include "board/Utils.h"

namespace Mahjong {

class ITileView;

// Aligned to a cache line: every field the free rule and the players read shares the first
// line, the node slots of a 2 x 2 tile the second, so checking a tile touches two lines.
class alignas(64) Tile final {
  // The private state comes first to share that first line.
  bool isBlock_ = false;
  bool isUp_ = true;
  // Scratch of one removal of the live board: the tile is already in its list of affected
  // tiles. Cleared again before the removal goes on, so it is false between removals.
  friend class TileController;
  bool inAffected_ = false;
  // Scratch of the automatic player: the tile's place in the live list when its game began.
  friend class BotController;
  friend class PlainTrial;
  int botSlot_ = 0;

 public:
  // view may be null (a view-less trial tile). The tile does not own the view; Destroy() ends it.
  explicit Tile(ITileView* view = nullptr);
  ~Tile() = default;
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  static std::atomic<int> cId;  // next tile id, shared by all tiles of all threads, never reset

  int width = 0;
  int height = 0;
  int layer = Config::NormalLayer;  // layers spanned: 2 for the fence, else 1
  int gridX = 0;
  int gridY = 0;
  int gridL = 0;
  int type = 0;
  ObjectiveType objectiveType = ObjectiveType::None;
  BlockerType blockerType = BlockerType::None;
  PowerupType powerupType = PowerupType::None;
  int unblockFlag = 0;
  int id = 0;
  bool isMarkedForDestroy = false;
  // Off on trial tiles: a tile that does not drive its view sends it no request of the rules, so a
  // trial game on a worker thread never reaches the scene, even on a pooled tile that has a view.
  bool useView = true;
  bool inPool = false;  // held by a keeping pool (refuses a second release)
  int nodeLength = 0;
  std::array<Node*, 16> nodes{};  // row by row from the lower-left: row * width + column
  ITileView* view = nullptr;      // transform and holder in one; null for view-less tiles

  bool IsBlock() const { return isBlock_; }
  bool IsUp() const { return isUp_; }
  bool CanChoose() const { return !isBlock_ && isUp_ && !isMarkedForDestroy; }
  bool IsBigTile() const { return width == 4 && height == 4; }
  bool IsNormal() const {
    return objectiveType == ObjectiveType::None && blockerType == BlockerType::None && powerupType == PowerupType::None;
  }
  // World position of the tile's root: the view's, or the grid position without a view.
  Vec3 Pos() const;
  void SetPos(const Vec3& position);

  // Construction and refresh.
  void Refresh(int x, int y, int l, int w, int h, int tileType, ObjectiveType objective, BlockerType blocker,
               PowerupType powerup, bool canUseView, bool isUp, int unblockFlag);
  void Refresh(int tileType, ObjectiveType objective, BlockerType blocker, PowerupType powerup);
  // Empties the node slots in use. Slots past nodeLength are never written while connected,
  // so they are empty already; the common 2 x 2 tile clears its four without a call.
  void Refresh() {
    if (nodeLength == 4) {
      nodes[0] = nodes[1] = nodes[2] = nodes[3] = nullptr;
    } else {
      nodes.fill(nullptr);
    }
  }
  void RefreshTransform();
  void RefreshView();
  void UpdateGrid(int x, int y, int l);
  void AddNode(Node* node, int i) {
    LUMORA_ASSERT(i >= 0 && i < static_cast<int>(nodes.size()), "a tile covers at most 16 cells");
    nodes[i] = node;
  }
  void RemoveNode(int i) {
    LUMORA_ASSERT(i >= 0 && i < static_cast<int>(nodes.size()), "a tile covers at most 16 cells");
    nodes[i] = nullptr;
  }
  void GetNodes(std::vector<Node*>& list) const;
  // Neighbour cells of the tile's sides in the fixed order; blockOnly keeps left and right.
  // Writes to out (16 slots are enough) and returns the number written. Needs the node slots.
  int GetRelatedNodes(Node** out, bool blockOnly) const;

  // The free rule. The tile must be connected to the board (node slots set; asserted).
  bool IsBlockAbove() const;
  bool IsBlockLeft() const;
  bool IsBlockRight() const;
  bool IsBlockTop() const;
  bool IsBlockBottom() const;
  bool CheckBlock();
  // For wrapped tiles: opens the wrap's free sides (view and unblockFlag only with a view) and
  // drops the wrap once every side is open. Any other tile gets a plain CheckBlock.
  bool CheckBlockAndUnwrap();
  bool CanMatchWith(const Tile& other) const;
  int GetSortingValue(int seed) const;
  // The point lies on the tile's picture (edges included).
  bool Contains(float px, float py) const;

  // State changes of the removal rules.
  void Flip(bool hasAnim);
  void FlipDown(bool hasAnim);
  void ShowContent();
  void RemoveFrozen();
  void RemoveBlocker() { blockerType = BlockerType::None; }
  void SetupForMatching();
  void ConvertTo(PowerupType powerup);

  // View requests: each does nothing without a view.
  void Select();
  void Deselect();
  void ToggleAnim();
  void PosShake(float time);
  void RotShake();
  void StopShake();
  void Fadeout(float time);
  void ToggleBlockView();
  void HideBlockView();
  void TogglePause(bool active);
  void Show();
  void Hide();
  void ShowAsRef(bool active);
  // Ends the view for good (view becomes null).
  void Destroy();
  void DeleteFace(int spriteKey);

  // "{id}|{x}-{y}-{l}|{w}-{h}|{True/False}|{objective}-{blocker}-{powerup}"
  std::string Log() const;
  // Names the view's scene object with Log().
  void DebugLog();

 private:
  bool HasView() const { return view != nullptr && useView; }
  // Every cell is read (no early exit): the answers are random, branches on them mispredict.
  bool AnySideNeighbour(const int* slots, int count, Direction side) const {
    bool any = false;
    for (int i = 0; i < count; ++i) {
      LUMORA_ASSERT(nodes[slots[i]] != nullptr, "the free rule needs a tile connected to the board");
      const Node* next = nodes[slots[i]]->GetNeighbor(side);
      any |= (next != nullptr ? next : &EmptyNode)->GetOccupied(gridL) != nullptr;
    }
    return any;
  }
};

// The side rules are the hot path of the automatic player: kept inline.

inline bool Tile::IsBlockAbove() const {
  const int above = gridL + layer;
  for (int i = 0; i < nodeLength; ++i)
    LUMORA_ASSERT(nodes[i] != nullptr, "the free rule needs a tile connected to the board");
  if (nodeLength == 4) {
    // Every node is read (as ints, so the compiler keeps it branch-free and says nothing).
    const auto on = [&](int i) { return static_cast<int>(nodes[i]->GetOccupied(above) != nullptr); };
    return (on(0) | on(1) | on(2) | on(3)) != 0;
  }
  for (int i = 0; i < nodeLength; ++i)
    if (nodes[i]->GetOccupied(above) != nullptr) return true;
  return false;
}

inline bool Tile::IsBlockLeft() const {
  static constexpr int big[] = {0, 4, 8, 12};
  static constexpr int normal[] = {0, 2};
  return IsBigTile() ? AnySideNeighbour(big, 4, Direction::Left) : AnySideNeighbour(normal, 2, Direction::Left);
}

inline bool Tile::IsBlockRight() const {
  static constexpr int big[] = {3, 7, 11, 15};
  static constexpr int normal[] = {1, 3};
  return IsBigTile() ? AnySideNeighbour(big, 4, Direction::Right) : AnySideNeighbour(normal, 2, Direction::Right);
}

inline bool Tile::IsBlockTop() const {
  static constexpr int big[] = {12, 13, 14, 15};
  static constexpr int normal[] = {2, 3};
  return IsBigTile() ? AnySideNeighbour(big, 4, Direction::Top) : AnySideNeighbour(normal, 2, Direction::Top);
}

inline bool Tile::IsBlockBottom() const {
  static constexpr int big[] = {0, 1, 2, 3};
  static constexpr int normal[] = {0, 1};
  return IsBigTile() ? AnySideNeighbour(big, 4, Direction::Bottom) : AnySideNeighbour(normal, 2, Direction::Bottom);
}

inline int Tile::GetRelatedNodes(Node** out, bool blockOnly) const {
  struct Side {
    int slot;
    Direction direction;
    bool blocks;  // a left or right side: kept with blockOnly
  };
  static constexpr Side normal[] = {
      {0, Direction::Left, true},  {0, Direction::Bottom, false}, {1, Direction::Bottom, false},
      {1, Direction::Right, true}, {2, Direction::Left, true},    {2, Direction::Top, false},
      {3, Direction::Top, false},  {3, Direction::Right, true},
  };
  static constexpr Side big[] = {
      {0, Direction::Left, true},    {0, Direction::Bottom, false}, {1, Direction::Bottom, false},
      {2, Direction::Bottom, false}, {3, Direction::Bottom, false}, {3, Direction::Right, true},
      {7, Direction::Right, true},   {11, Direction::Right, true},  {12, Direction::Left, true},
      {12, Direction::Top, false},   {4, Direction::Left, true},    {8, Direction::Left, true},
      {15, Direction::Top, false},   {15, Direction::Right, true},  {13, Direction::Top, false},
      {14, Direction::Top, false},
  };
  const Side* sides = IsBigTile() ? big : normal;
  const int count = IsBigTile() ? 16 : 8;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (blockOnly && !sides[i].blocks) continue;
    LUMORA_ASSERT(nodes[sides[i].slot] != nullptr, "the neighbour cells need a tile connected to the board");
    Node* next = nodes[sides[i].slot]->GetNeighbor(sides[i].direction);
    if (next != nullptr) out[n++] = next;
  }
  return n;
}

inline bool Tile::CheckBlock() {
  if (blockerType == BlockerType::NormalWrap) {
    isBlock_ = IsBlockAbove() || IsBlockLeft() || IsBlockRight();
  } else if (blockerType == BlockerType::UpgradedWrap) {
    isBlock_ = IsBlockAbove() || IsBlockLeft() || IsBlockRight() || IsBlockTop() || IsBlockBottom();
  } else {
    // Every side is read: cheaper than the mispredicted branches of an early answer.
    isBlock_ =
        (static_cast<int>(IsBlockAbove()) | (static_cast<int>(IsBlockLeft()) & static_cast<int>(IsBlockRight()))) != 0;
  }
  return isBlock_;
}

inline bool Tile::CanMatchWith(const Tile& other) const {
  if (!isUp_ || powerupType != PowerupType::None || other.powerupType != PowerupType::None) return false;
  const bool frozen = blockerType == BlockerType::Frozen;
  const bool otherFrozen = other.blockerType == BlockerType::Frozen;
  if (frozen || otherFrozen) return frozen && otherFrozen;
  const bool byKind = objectiveType == ObjectiveType::None || objectiveType == ObjectiveType::CharmeleonTile;
  const bool otherByKind =
      other.objectiveType == ObjectiveType::None || other.objectiveType == ObjectiveType::CharmeleonTile;
  if (byKind && otherByKind) return TileUtils::CheckNormalMatch(type, other.type);
  return objectiveType == other.objectiveType && TileUtils::IsSpecifiedType(objectiveType);
}

}  // namespace Mahjong
