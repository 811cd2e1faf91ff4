#pragma once
// Small hand-made boards for the rules tests: a 16 x 18 x 6 grid, a keeping pool and a live
// board, records written in one line each, and a view that notes what it was asked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/PoolController.h"
#include "board/Tile.h"
#include "board/TileController.h"
#include "board/TileView.h"
#include "support/TileRecords.h"

namespace TestSupport {

using namespace Mahjong;

// Notes every request as a word ("Flip:up", "Unwrap:Left", "Active:0", ...).
class FakeView final : public ITileView {
 public:
  std::vector<std::string> calls;
  bool active = false;
  bool destroyed = false;
  std::string name;
  Vec3 root{};

  bool Called(const std::string& word) const {
    for (const auto& c : calls)
      if (c == word) return true;
    return false;
  }
  int Count(const std::string& word) const {
    int n = 0;
    for (const auto& c : calls) n += c == word;
    return n;
  }

  void SetActive(bool a) override {
    active = a;
    calls.push_back(a ? "Active:1" : "Active:0");
  }
  void SetRootScale(float, float, float) override { calls.push_back("Scale"); }
  void SetRootPosition(const Vec3& p) override {
    root = p;
    calls.push_back("Position");
  }
  Vec3 GetRootPosition() const override { return root; }
  Vec3 GetPicturePosition() const override { return root; }
  void Setup(const Vec3&) override { calls.push_back("Setup"); }
  void Refresh(int, ObjectiveType, BlockerType, PowerupType) override { calls.push_back("Refresh"); }
  void SetupForMatching() override { calls.push_back("SetupForMatching"); }
  void Select(ObjectiveType) override { calls.push_back("Select"); }
  void Deselect(ObjectiveType) override { calls.push_back("Deselect"); }
  void ToggleBlockView(bool isBlock) override { calls.push_back(isBlock ? "Tint:blocked" : "Tint:normal"); }
  void ShowAsRef(bool) override { calls.push_back("ShowAsRef"); }
  void ToggleView(bool) override { calls.push_back("ToggleView"); }
  void ConvertTo(PowerupType) override { calls.push_back("ConvertTo"); }
  void Flip(bool isUp, bool) override { calls.push_back(isUp ? "Flip:up" : "Flip:down"); }
  void ShowHiddenTile() override { calls.push_back("ShowHiddenTile"); }
  void BrokeFrozen() override { calls.push_back("BrokeFrozen"); }
  void Unwrap(BlockerType, Direction side, bool) override { calls.push_back("Unwrap:" + std::string(ToString(side))); }
  void DeleteFace(int) override { calls.push_back("DeleteFace"); }
  void ToggleAnim() override { calls.push_back("ToggleAnim"); }
  void PosShake(float) override { calls.push_back("PosShake"); }
  void RotShake() override { calls.push_back("RotShake"); }
  void StopShake() override { calls.push_back("StopShake"); }
  void Fadeout(float) override { calls.push_back("Fadeout"); }
  void TogglePause(bool a, bool faceDownFlip) override {
    calls.push_back(a && !faceDownFlip ? "Pause:face" : "Pause:noface");
  }
  void Destroy() override {
    destroyed = true;
    calls.push_back("Destroy");
  }
  void SetName(std::string_view n) override { name = n; }
};

// Gives the pool a view factory making FakeViews for the scope's life; declare it after the pool.
class FakeViews {
 public:
  explicit FakeViews(PoolController& pool) : pool(pool) {
    pool.viewFactory = [this] {
      views.push_back(std::make_unique<FakeView>());
      return views.back().get();
    };
  }
  ~FakeViews() { pool.viewFactory = nullptr; }
  FakeViews(const FakeViews&) = delete;
  FakeViews& operator=(const FakeViews&) = delete;

  static FakeView& Of(const Tile* tile) { return *static_cast<FakeView*>(tile->view); }
  PoolController& pool;
  std::vector<std::unique_ptr<FakeView>> views;
};

class BoardTest : public ::testing::Test {
 protected:
  BoardController board{16, 18, 6};
  PoolController pool{false, false};
  TileController controller{board, pool};
  MapData map;

  // Lays the records as a trial board (view-less, Classic).
  void Build(const std::vector<TileData>& records) {
    map.tiles = records;
    controller.Init(map.tiles.data(), static_cast<int>(map.tiles.size()));
  }
  // Lays the records as the game does (views when withView, undo when undo).
  void BuildMap(const std::vector<TileData>& records, PlayMode mode = PlayMode::Classic,
                Direction fenceDir = Direction::Left, bool withView = false, bool undo = false) {
    map.tiles = records;
    map.playMode = mode;
    map.fenceDir = fenceDir;
    pool.withView = withView;
    controller.Init(map, static_cast<int>(map.tiles.size()), withView, undo);
  }
  Tile* At(int x, int y, int l = 0) const { return controller.FindTileAt(x, y, l); }
};

// Makes a generated map deal: an even count of dealt tiles (plain tiles and chameleons; the first
// plain tile becomes `odd` when it is not) and of frozen tiles (the first loses its ice).
inline void EvenOut(MapData& map, ObjectiveType odd) {
  int dealt = 0;
  int frozen = 0;
  for (const TileData& r : map.tiles) {
    dealt += r.objectiveType == ObjectiveType::None || r.objectiveType == ObjectiveType::CharmeleonTile;
    frozen += r.blockerType == BlockerType::Frozen;
  }
  for (TileData& r : map.tiles) {
    if (dealt % 2 == 1 && r.objectiveType == ObjectiveType::None) {
      r.objectiveType = odd;
      --dealt;
    }
    if (frozen % 2 == 1 && r.blockerType == BlockerType::Frozen) {
      r.blockerType = BlockerType::None;
      --frozen;
    }
  }
}

}  // namespace TestSupport
