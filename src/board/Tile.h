#pragma once
// One tile: where it lies, what it shows, its special roles, and the free rule.

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "board/Config.h"
#include "board/Types.h"
#include "board/Utils.h"

namespace Mahjong {

class Node;
class ITileView;

class Tile final {
 public:
  // view may be null (a view-less trial tile). The tile does not own the view; Destroy() ends it.
  explicit Tile(ITileView* view = nullptr);
  ~Tile() = default;
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  static std::atomic<int> cId;  // next tile id, shared by all tiles of all threads, never reset

  int id = 0;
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
  bool isMarkedForDestroy = false;
  bool useView = true;
  std::array<Node*, 16> nodes{};  // row by row from the lower-left: row * width + column
  int nodeLength = 0;
  ITileView* view = nullptr;  // transform and holder in one; null for view-less tiles
  bool inPool = false;        // held by a keeping pool (refuses a second release)

  bool IsBlock() const { return isBlock_; }
  bool IsUp() const { return isUp_; }
  bool CanChoose() const { return !isBlock_ && isUp_ && !isMarkedForDestroy; }
  bool IsBigTile() const { return width == 4 && height == 4; }
  bool IsNormal() const {
    return objectiveType == ObjectiveType::None && blockerType == BlockerType::None &&
           powerupType == PowerupType::None;
  }
  Vec3 Pos() const;
  void SetPos(const Vec3& position);

  // Construction and refresh.
  void Refresh(int x, int y, int l, int w, int h, int tileType, ObjectiveType objective, BlockerType blocker,
               PowerupType powerup, bool canUseView, bool isUp, int unblockFlag);
  void Refresh(int tileType, ObjectiveType objective, BlockerType blocker, PowerupType powerup);
  void Refresh();  // empties the node slots in use
  void RefreshTransform();
  void RefreshView();
  void UpdateGrid(int x, int y, int l);
  void AddNode(Node* node, int i) { nodes[i] = node; }
  void RemoveNode(int i) { nodes[i] = nullptr; }
  void GetNodes(std::vector<Node*>& list) const;
  // Neighbour cells of the tile's sides in the fixed order; blockOnly keeps left and right.
  // Appends to out (capacity 16 is enough) and returns the number appended.
  int GetRelatedNodes(Node** out, bool blockOnly) const;

  // The free rule. The tile must be connected to the board.
  bool IsBlockAbove() const;
  bool IsBlockLeft() const;
  bool IsBlockRight() const;
  bool IsBlockTop() const;
  bool IsBlockBottom() const;
  bool CheckBlock();
  bool CheckBlockAndUnwrap();
  bool CanMatchWith(const Tile& other) const;
  int GetSortingValue(int seed) const;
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
  void Destroy();
  void DeleteFace(int spriteKey);

  // "{id}|{x}-{y}-{l}|{w}-{h}|{True/False}|{objective}-{blocker}-{powerup}"
  std::string Log() const;

 private:
  bool HasView() const { return view != nullptr && useView; }
  bool isBlock_ = false;
  bool isUp_ = true;
};

}  // namespace Mahjong
