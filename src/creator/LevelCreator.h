#pragma once
// The designer's editing board: a map laid out on a 16 x 18 x 6 board, shown layer by layer,
// edited tile by tile with mouse and keys, saved back, browsed folder by folder, and copied to a
// second board for a manual play. Plain C++: the window (if any) turns its mouse and keys into
// Click and Key calls and draws the tiles through their views.
//
// Every loading call reads the whole file before it touches the board, so a file that cannot be
// read throws (DataUtils::FileError, DataUtils::MapFileError or std::runtime_error, what() one
// line naming the file) and leaves the board, the selection and the browse list as they were.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardController.h"
#include "board/MapData.h"
#include "board/PoolController.h"
#include "board/TileController.h"
#include "board/Types.h"

namespace Mahjong {

// How a layer of the editing board is drawn.
enum class LayerLook { Normal, Reference, Hidden };

// The values of the edit fields, in the order the fields show them.
struct MapValues {
  int playMode = 0;
  int moveLimit = 0;
  int timeLimit = 0;
  int coinReward = 0;
  int star1 = 0;
  int star2 = 0;
  int star3 = 0;
};

class LevelCreator {
 public:
  static constexpr int AllLayers = -1;
  static constexpr const char* WrongTileCount = "Wrong Nb of tiles";

  // withViews: the pools make tiles with views when a view factory is installed.
  // viewFactory makes the views of the tiles when withViews (the editor's scene gives it).
  explicit LevelCreator(bool withViews, TileViewFactory viewFactory = {});
  LevelCreator(const LevelCreator&) = delete;
  LevelCreator& operator=(const LevelCreator&) = delete;

  // Loading. An empty path does nothing. Ends a manual test, lays the map out (faces dealt when
  // hasShuffle) and takes its values; the board then counts as saved.
  void LoadDataFromFile(const std::filesystem::path& path, bool hasShuffle);
  // The shipped map "Packs/{packId}/{lvId}"; the level id stays what it was.
  void LoadDataFromFileScreenshot(int packId, int lvId, bool hasShuffle);
  // Lays out a map already read (path becomes the file opened last when not empty).
  void LoadMap(MapData map, bool hasShuffle, const std::filesystem::path& path);
  // Reloads the file opened last with faces dealt and enables the test buttons again. With
  // unsaved edits and no discardEdits it changes nothing and returns false.
  bool Refresh(bool discardEdits);

  // Saving. Refuses (returns WrongTileCount, file untouched) an odd number of tiles, the fence
  // not counted; otherwise writes the map file and returns nullopt. Throws FileError when the
  // write fails.
  std::optional<std::string> SaveDataToFile(const std::filesystem::path& path);
  // The editing board as a map: every tile with its face, the map's values.
  MapData CreateData() const;

  // Browsing. The folder's ".bytes" files in win-rate order (else, in a shipped pack folder, its
  // maps 1, 2, ... by number) become the list and the first is loaded (faces dealt). Throws
  // std::runtime_error for a folder that cannot be read or has no map (list unchanged).
  void OpenFolder(const std::filesystem::path& dir);
  // Loads the next (delta 1) or previous (-1) file of the list, wrapping at both ends. A file
  // that cannot be read throws; the list stays on the file shown.
  void StepBrowse(int delta);
  const std::vector<std::filesystem::path>& BrowseList() const { return dataList; }
  int BrowseIndex() const { return currentDataIdx; }

  // Layers: n limited to -1..5 (-1 every layer). A selected tile whose layer it hides is deselected.
  void ShowTestLayer(int n);
  int DisplayedLayer() const { return currentDisplayedLayerNb; }
  int MaxDisplayedLayer() const { return maxDisplayedLayerNb; }
  LayerLook Look(int layer) const;
  const std::vector<Tile*>& LayerTiles(int layer) const { return layerTiles[static_cast<size_t>(layer)]; }

  // Editing, as the mouse and the keys drive it.
  struct Click {
    float worldX = 0, worldY = 0;
    bool right = false;  // the right button (else the left)
    bool alt = false, ctrl = false, shift = false;
  };
  // One press of a mouse button over the board.
  void HandleClick(const Click& click);
  // D, A, W, S: shift every tile one cell (Right, Left, Top, Bottom) when all stay on the
  // board and building mode is on. Returns whether they moved.
  bool Shift(Direction direction);
  bool CanMove(Direction direction) const;
  // Lays the edited tiles again as they stand (selection, layer looks and edits kept): their
  // views take the tile pictures chosen since they were laid.
  void RelayViews();

  // Adds a 2 x 2 (or 4 x 4 when big) tile with its lower-left cell at (gridX, gridY) on the
  // displayed layer; null when no layer is displayed or any cell it covers is off the board or
  // taken on that layer.
  Tile* AddTileAt(int gridX, int gridY, bool big);
  // The cell under a world point on the displayed layer (layer offset taken off).
  GridPos CellAt(float worldX, float worldY) const;
  // The highest tile under a world point, up to the displayed layer (all layers when all shown);
  // none when that tile's layer is hidden.
  Tile* TileAt(float worldX, float worldY) const;

  Tile* CurrentTile() const { return currentTile; }
  void Select(Tile* tile);
  // Face kind + delta, wrapping both ways over TileUtils::MaxNormalTile() kinds.
  void ChangeFace(int delta);
  void RemoveCurrentTile();
  // The palette; FenceTile is refused (the fence spans two layers and is laid by the map only).
  bool UpdateObjectiveCurrentTile(ObjectiveType type);
  void UpdateBlockerCurrentTile(BlockerType type);
  void UpdatePowerupCurrentTile(PowerupType type);
  // Every Flip tile face down (no animation).
  void FlipDown();
  // Every tile shows the given face picture (screenshots without faces).
  void DeleteTilesFace(int spriteKey);

  // Values and texts.
  MapValues Values() const;
  // The edit fields' texts; a text that is not a whole number gives 0.
  void SetValues(const std::array<std::string, 7>& fields);
  // "Objective: ..." to "Coin reward: ...", one text per line.
  std::vector<std::string> DetailLines() const;
  int LevelId() const { return lvId; }
  int Amount() const { return tiles_.GetTiles().Count(); }
  int Width() const { return width; }
  int Height() const { return height; }
  const std::string& ObjectiveRaw() const { return objectiveRaw; }
  const std::string& BlockerRaw() const { return blockerRaw; }
  const std::string& PowerupRaw() const { return powerupRaw; }
  const std::filesystem::path& SingleFilePath() const { return singleFilePath; }
  // Edits since the last load or save.
  bool Dirty() const { return dirty; }
  // The world rectangle that holds every tile shown (the play board's during a manual test or a
  // preview), for framing; false without tiles.
  bool Limits(float& left, float& right, float& top, float& bottom) const;

  // Manual test: plays a copy of the editing board, so the test never changes it. Begin lays the
  // copy on the play board (null when the board is empty or a test runs, and once a test has run
  // until Refresh) and hides the editing tiles; End clears the copy and shows them again.
  TileController* BeginManualTest();
  void EndManualTest();
  bool IsManualTest() const { return isManualTest; }
  // Generation with views: a map being generated is shown on the play board in place of the
  // editing tiles (hidden and kept as they are) until EndPreview; editing waits meanwhile.
  void ShowPreview(const MapData& map);
  void EndPreview();
  bool IsPreview() const { return isPreview; }
  bool TestButtonsEnabled() const { return testsEnabled; }
  TileController& PlayTiles() { return playTiles_; }

  bool isBuildingMode = true;
  TileController& Tiles() { return tiles_; }
  const TileController& Tiles() const { return tiles_; }
  BoardController& Board() { return board_; }

 private:
  void TakeOver(const MapData& map);
  // Lays map's tiles in place of the edited ones, keeping the selected tile's place.
  void LayAgain(const MapData& map);
  void RebuildLayers();
  void ApplyLayerLooks();
  void Touch();
  // A manual test or a preview holds the board: no edits.
  bool Held() const { return isManualTest || isPreview; }

  bool withViews_;
  BoardController board_;
  PoolController pool_;
  TileController tiles_;
  BoardController playBoard_;
  PoolController playPool_;
  TileController playTiles_;

  std::array<std::vector<Tile*>, 6> layerTiles;
  Tile* currentTile = nullptr;
  int currentDisplayedLayerNb = AllLayers;
  int maxDisplayedLayerNb = 0;
  std::filesystem::path singleFilePath;
  std::vector<std::filesystem::path> dataList;
  int currentDataIdx = 0;
  std::string objectiveRaw, blockerRaw, powerupRaw;
  bool isManualTest = false;
  bool isPreview = false;
  bool testsEnabled = true;
  bool dirty = false;

  int lvId = 0;
  PlayMode playMode = PlayMode::Classic;
  Direction fenceDoorDir = Direction::Left;
  int moveLimit = 0, timeLimit = 0, coinReward = 0;
  int star1 = 0, star2 = 0, star3 = 0;
  int width = 0, height = 0, totalLayer = 0;
};

}  // namespace Mahjong
