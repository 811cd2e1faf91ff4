/*
 * Keeps a map under edit on one board (tiles_) and lays throwaway copies on a second (playTiles_)
 * for manual tests and previews. Loading fills tiles_ and takes over the map's values; CreateData
 * reads the board back into a map, from which saving, relaying, shifting and testing start. An
 * edit that adds, moves or removes tiles must rebuild layerTiles, put the layer looks back and end
 * in Touch, which marks the map unsaved and renews its summary. While a test or preview runs,
 * Held() stops such edits.
 */
#include "creator/LevelCreator.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "base/Log.h"
#include "board/Config.h"
#include "board/GameUtils.h"
#include "board/Tile.h"
#include "board/TileUtils.h"
#include "board/TileView.h"
#include "board/Utils.h"
#include "creator/MapSummary.h"
#include "data/MapFile.h"

namespace Mahjong {
namespace {

// The whole text must be one int: "12" gives 12 and "-5" gives -5, while "", "12a", " 7", "+7" and
// numbers too large for an int give 0.
int ParseOrZero(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Lays records on a tile set with their faces up or down as recorded (Init turns every free
// flip tile over once, which a copy of a board must not do).
void Lay(TileController& tiles, const MapData& map, bool views) {
  tiles.Clear(true);
  tiles.Init(map, static_cast<int>(map.tiles.size()), views, true);
  auto& live = tiles.GetTiles();
  // Tiles and records are matched by index, so Init has to lay the tiles in map order. Flip
  // toggles, so only a tile whose side differs from its record is turned.
  for (int i = 0; i < live.Count(); ++i)
    if (live[i]->IsUp() != map.tiles[static_cast<size_t>(i)].isUp) live[i]->Flip(false);
}

}  // namespace

// Each controller is built on a board and a pool of its own, which must exist before it. Clearing
// the play tiles therefore leaves the edited ones alone.
LevelCreator::LevelCreator(bool withViews, TileViewFactory viewFactory)
    : withViews_(withViews),
      board_(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer),
      pool_(withViews, false, viewFactory),
      tiles_(board_, pool_),
      playBoard_(Config::MaxWidth, Config::MaxHeight, Config::MaxLayer),
      playPool_(withViews, false, viewFactory),
      playTiles_(playBoard_, playPool_) {
  tiles_.useViewTile = withViews;
  tiles_.isSupportUndo = true;
}

void LevelCreator::LoadDataFromFile(const std::filesystem::path& path, bool hasShuffle) {
  if (path.empty()) return;
  // The file is read as an argument, before LoadMap's body runs, so a read that throws stops here
  // with the board untouched.
  LoadMap(DataUtils::LoadMap(path), hasShuffle, path);
}

void LevelCreator::LoadDataFromFileScreenshot(int packId, int id, bool hasShuffle) {
  // LoadMap takes over the map's own id, so the old one is put back afterwards. The empty path
  // keeps singleFilePath on the file that Refresh reloads.
  const int keep = lvId;
  LoadMap(DataUtils::LoadMap(packId, id), hasShuffle, {});
  lvId = keep;
}

void LevelCreator::LoadMap(MapData map, bool hasShuffle, const std::filesystem::path& path) {
  // A test or preview has to end first: while either holds the board, ApplyLayerLooks returns at
  // once and the new tiles would miss their layer looks.
  EndManualTest();
  EndPreview();
  // The selected tile leaves the board in the Clear below, so the pointer to it is dropped first.
  currentTile = nullptr;
  tiles_.Clear(true);
  tiles_.UpdateMode(map.playMode);
  pool_.destructive = false;
  GameUtils::GenMapSync(map, tiles_, board_, &pool_, hasShuffle);
  tiles_.useViewTile = withViews_;
  lvId = map.mapId;
  playMode = map.playMode;
  fenceDoorDir = map.fenceDir;
  moveLimit = map.moveLimit;
  timeLimit = map.timeLimit;
  coinReward = map.reward;
  star1 = map.star1;
  star2 = map.star2;
  star3 = map.star3;
  if (!path.empty()) singleFilePath = path;
  for (const auto& t : map.tiles) DebugLog(t.Log());
  // Called directly and not through Touch, because a freshly loaded map counts as saved.
  TakeOver(map);
  dirty = false;
  RebuildLayers();
  ApplyLayerLooks();
}

// The test buttons come back even when unsaved edits stop the reload. With no file opened yet
// nothing is loaded and the result is still true.
bool LevelCreator::Refresh(bool discardEdits) {
  testsEnabled = true;
  if (dirty && !discardEdits) return false;
  if (!singleFilePath.empty()) LoadDataFromFile(singleFilePath, true);
  return true;
}

std::optional<std::string> LevelCreator::SaveDataToFile(const std::filesystem::path& path) {
  // The fence is one tile that never pairs: only the other tiles must come in pairs.
  int paired = 0;
  for (const Tile* t : tiles_.GetTiles())
    if (t->objectiveType != ObjectiveType::FenceTile) ++paired;
  if (paired % 2 != 0) return std::string(WrongTileCount);
  const MapData map = CreateData();
  DataUtils::SaveTiles(path, DataUtils::ToExtraInfo(map), std::span<const TileData>(map.tiles));
  // Reached only when SaveTiles did not throw, so a failed write leaves the map marked as edited.
  dirty = false;
  return std::nullopt;
}

// The records follow the order of the live tiles. LayAgain counts on this to find the selected
// tile again by its index.
MapData LevelCreator::CreateData() const {
  MapData map;
  map.mapId = lvId;
  map.moveLimit = moveLimit;
  map.timeLimit = timeLimit;
  map.reward = coinReward;
  map.star1 = star1;
  map.star2 = star2;
  map.star3 = star3;
  map.playMode = playMode;
  map.fenceDir = fenceDoorDir;
  const auto& live = tiles_.GetTiles();
  map.tiles.reserve(static_cast<size_t>(live.Count()));
  for (const Tile* t : live) map.tiles.emplace_back(*t);
  return map;
}

void LevelCreator::OpenFolder(const std::filesystem::path& dir) {
  auto files = BrowseOrder(dir);
  if (files.empty()) files = PackMapOrder(dir);  // a shipped pack: maps 1, 2, ... by number
  if (files.empty())
    throw std::runtime_error(fmt::format("{}: no .bytes map and no pack map (1, 2, ...) in this folder", dir.string()));
  // The first map loads before the list is replaced, so a throw keeps the old list and index.
  LoadDataFromFile(files[0], true);
  dataList = std::move(files);
  currentDataIdx = 0;
}

void LevelCreator::StepBrowse(int delta) {
  if (dataList.empty()) return;
  const int n = static_cast<int>(dataList.size());
  // The second modulo brings a negative remainder back into range: with 5 files, index 0 and delta
  // -1, -1 % 5 is -1, plus 5 is 4, the last file.
  const int next = ((currentDataIdx + delta) % n + n) % n;
  LoadDataFromFile(dataList[static_cast<size_t>(next)], true);
  currentDataIdx = next;
}

void LevelCreator::ShowTestLayer(int n) {
  currentDisplayedLayerNb = std::clamp(n, AllLayers, Config::MaxLayer - 1);
  // A hidden tile stays unselected: the palette and Delete would change what cannot be seen.
  if (currentTile != nullptr && Look(currentTile->gridL) == LayerLook::Hidden) Select(nullptr);
  ApplyLayerLooks();
}

// With layer 3 displayed, layer 3 is Normal, layer 2 is Reference and layers 0, 1, 4 and 5 are
// Hidden. With layer 0 displayed there is no reference layer.
LayerLook LevelCreator::Look(int layer) const {
  const int n = currentDisplayedLayerNb;
  if (n == AllLayers || layer == n) return LayerLook::Normal;
  if (layer + 1 == n) return LayerLook::Reference;
  return LayerLook::Hidden;
}

// With a tile selected, alt turns the press into a face change wherever the pointer is. Otherwise
// only the left button acts: it drops the selection, then adds, removes or selects. A ctrl press
// whose cell is taken falls through to the tile found there.
void LevelCreator::HandleClick(const Click& click) {
  if (Held()) return;
  if (currentTile != nullptr && click.alt) {
    ChangeFace(click.right ? -1 : 1);
    return;
  }
  if (click.right) return;
  Select(nullptr);
  Tile* found = TileAt(click.worldX, click.worldY);
  if (isBuildingMode && currentDisplayedLayerNb != AllLayers && click.ctrl) {
    const GridPos cell = CellAt(click.worldX, click.worldY);
    // Alt asks for a big tile here, which needs an empty selection beforehand, since alt with a
    // selected tile has already returned above.
    if (Tile* added = AddTileAt(cell.x, cell.y, click.alt)) {
      Select(added);
      return;
    }
  }
  if (found == nullptr) return;
  // Tiles of the reference layer can be selected but not removed this way. With all layers shown
  // the displayed number is -1, which no tile's layer equals, so shift only selects.
  if (isBuildingMode && click.shift && found->gridL == currentDisplayedLayerNb) {
    currentTile = found;
    RemoveCurrentTile();
  } else {
    Select(found);
  }
}

bool LevelCreator::CanMove(Direction direction) const {
  for (const Tile* t : tiles_.GetTiles()) {
    switch (direction) {
      case Direction::Left:
        if (t->gridX < 1) return false;
        break;
      case Direction::Bottom:
        if (t->gridY < 1) return false;
        break;
      case Direction::Right:
        // On a board 16 cells wide, a 2-wide tile at x 13 gives 15 and may move to 14; at 14 it
        // gives 16 and the whole shift is refused.
        if (t->gridX + t->width > Config::MaxWidth - 1) return false;
        break;
      case Direction::Top:
        if (t->gridY + t->height > Config::MaxHeight - 1) return false;
        break;
    }
  }
  return true;
}

bool LevelCreator::Shift(Direction direction) {
  if (!isBuildingMode || Held() || tiles_.GetTiles().Count() == 0 || !CanMove(direction)) return false;
  const int dx = direction == Direction::Right ? 1 : direction == Direction::Left ? -1 : 0;
  const int dy = direction == Direction::Top ? 1 : direction == Direction::Bottom ? -1 : 0;
  MapData map = CreateData();
  for (auto& t : map.tiles) {
    t.gridX += dx;
    t.gridY += dy;
  }
  LayAgain(map);
  // Touch comes after the relaying because it describes the map from the tiles on the board.
  Touch();
  return true;
}

// Leaves out Touch: the map itself is unchanged, so a saved map stays saved.
void LevelCreator::RelayViews() {
  if (Held() || tiles_.GetTiles().Count() == 0) return;
  LayAgain(CreateData());
}

// The map must hold the same tiles in the same order as the board, as CreateData gives them: the
// selection is carried over by index, since the old tile pointers mean nothing once Lay has
// cleared the board.
void LevelCreator::LayAgain(const MapData& map) {
  int selected = -1;
  for (int i = 0; i < tiles_.GetTiles().Count(); ++i)
    if (tiles_.GetTiles()[i] == currentTile) selected = i;
  Select(nullptr);
  Lay(tiles_, map, withViews_);
  if (selected >= 0) Select(tiles_.GetTiles()[selected]);
  RebuildLayers();
  ApplyLayerLooks();
}

Tile* LevelCreator::AddTileAt(int gridX, int gridY, bool big) {
  const int layer = currentDisplayedLayerNb;
  if (layer == AllLayers || Held()) return nullptr;
  const int size = big ? Config::BigSize : Config::NormalSize;
  // Every cell the tile covers must be free: the game refuses a map whose tiles overlap.
  if (!board_.IsAvailableAt(gridX, gridY, layer, size, size)) return nullptr;
  Tile* tile = tiles_.AddTile(gridX, gridY, layer, size, size, 0, ObjectiveType::None, BlockerType::None,
                              PowerupType::None, true, 0);
  tile->Show();
  tiles_.CheckAllTiles();
  RebuildLayers();
  ApplyLayerLooks();
  Touch();
  return tile;
}

GridPos LevelCreator::CellAt(float worldX, float worldY) const {
  // The cell whose quarter of a 2 x 2 tile's picture holds the point: a picture is shifted by
  // its layer's offset times its size and reaches half a tile left of and below its centre.
  const int layer = std::max(currentDisplayedLayerNb, 0);
  const Vec3 offset = Utils::GetLayerOffset(layer);
  const float x = worldX - offset.x * Config::NormalSize - Utils::GetTilePosX(0, Config::NormalSize);
  const float y = worldY - offset.y * Config::NormalSize - Utils::GetTilePosY(0, Config::NormalSize);
  // A point half a node left of the centre of the tile at cell 0 gives floor(0.5) = 0, half a node
  // right gives floor(1.5) = 1. Floor, unlike a plain cast, keeps points left of the board
  // negative, so they are not taken for cell 0.
  return {static_cast<int>(std::floor(x / Config::NodeWidth + 1)),
          static_cast<int>(std::floor(y / Config::NodeHeight + 1))};
}

Tile* LevelCreator::TileAt(float worldX, float worldY) const {
  const int top = currentDisplayedLayerNb == AllLayers ? Config::MaxLayer - 1 : currentDisplayedLayerNb;
  // The topmost tile there: when it is hidden, nothing the designer sees is under the pointer.
  Tile* found = tiles_.FindTileAt(worldX, worldY, top);
  return found != nullptr && Look(found->gridL) == LayerLook::Hidden ? nullptr : found;
}

// The former tile is still called here, so a selected tile must be deselected before it is removed
// or the board is cleared.
void LevelCreator::Select(Tile* tile) {
  if (currentTile != nullptr) currentTile->Deselect();
  currentTile = tile;
  if (currentTile != nullptr) currentTile->Select();
}

void LevelCreator::ChangeFace(int delta) {
  if (currentTile == nullptr) return;
  const int kinds = TileUtils::MaxNormalTile();
  Tile& t = *currentTile;
  // The double modulo keeps the kind in 0 to kinds - 1 both ways: with 10 kinds, kind 0 and delta
  // -1 give 9.
  t.Refresh(((t.type + delta) % kinds + kinds) % kinds, t.objectiveType, t.blockerType, t.powerupType);
  t.Select();  // a refreshed view loses its selected look
  Touch();
}

void LevelCreator::RemoveCurrentTile() {
  if (currentTile == nullptr || Held()) return;
  Tile* tile = currentTile;
  Select(nullptr);
  // The controller's fence pointer would outlive the tile, so it is cleared, and with no fence
  // left the fence counts as open.
  if (tiles_.fence == tile) {
    tiles_.fence = nullptr;
    tiles_.isFenceOpen = true;
  }
  tiles_.RemoveTile(tile);
  tiles_.CheckAllTiles();  // which shows the blocked look on every blocked tile: the layers' looks go back on
  RebuildLayers();
  ApplyLayerLooks();
  Touch();
}

bool LevelCreator::UpdateObjectiveCurrentTile(ObjectiveType type) {
  // The fence keeps its type for good: SaveDataToFile leaves tiles out of the pair count by that
  // type.
  if (currentTile == nullptr || type == ObjectiveType::FenceTile ||
      currentTile->objectiveType == ObjectiveType::FenceTile)
    return false;
  Tile& t = *currentTile;
  t.Refresh(t.type, type, t.blockerType, t.powerupType);
  t.Select();
  Touch();
  return true;
}

void LevelCreator::UpdateBlockerCurrentTile(BlockerType type) {
  if (currentTile == nullptr || currentTile->objectiveType == ObjectiveType::FenceTile) return;
  Tile& t = *currentTile;
  t.Refresh(t.type, t.objectiveType, type, t.powerupType);
  // A Flip tile lies face down; any other blocker needs the face up again. Flip toggles, hence the
  // IsUp check before it.
  if (type == BlockerType::Flip)
    t.FlipDown(false);
  else if (!t.IsUp())
    t.Flip(false);
  t.Select();
  Touch();
}

void LevelCreator::UpdatePowerupCurrentTile(PowerupType type) {
  if (currentTile == nullptr || currentTile->objectiveType == ObjectiveType::FenceTile) return;
  currentTile->ConvertTo(type);
  currentTile->Select();
  Touch();
}

void LevelCreator::FlipDown() {
  for (Tile* t : tiles_.GetTiles())
    if (t->blockerType == BlockerType::Flip) t->FlipDown(false);
}

void LevelCreator::DeleteTilesFace(int spriteKey) {
  for (Tile* t : tiles_.GetTiles()) t->DeleteFace(spriteKey);
}

MapValues LevelCreator::Values() const {
  return {static_cast<int>(playMode), moveLimit, timeLimit, coinReward, star1, star2, star3};
}

void LevelCreator::SetValues(const std::array<std::string, 7>& fields) {
  const int mode = ParseOrZero(fields[0]);
  // A mode the game does not know would make the saved file unreadable.
  playMode = mode == static_cast<int>(PlayMode::Collect) ? PlayMode::Collect : PlayMode::Classic;
  tiles_.UpdateMode(playMode);
  moveLimit = ParseOrZero(fields[1]);
  timeLimit = ParseOrZero(fields[2]);
  coinReward = ParseOrZero(fields[3]);
  star1 = ParseOrZero(fields[4]);
  star2 = ParseOrZero(fields[5]);
  star3 = ParseOrZero(fields[6]);
  // Set directly instead of through Touch: the tiles did not change, so their summary still holds.
  dirty = true;
}

std::vector<std::string> LevelCreator::DetailLines() const {
  // The three sizes are held one lower than shown: a highest layer of 2 reads as 3 layers.
  return {fmt::format("Objective: {0}", objectiveRaw),
          fmt::format("Blockers: {0}", blockerRaw),
          fmt::format("Powerups: {0}", powerupRaw),
          fmt::format("WxHxL: {0}x{1}x{2}", width + 1, height + 1, totalLayer + 1),
          fmt::format("LevelId: {0}", lvId),
          fmt::format("ModeId: {0}", static_cast<int>(playMode)),
          fmt::format("Move Limit: {0}", moveLimit),
          fmt::format("Time Limit: {0}", timeLimit),
          fmt::format("Amount: {0}", Amount()),
          fmt::format("Coin reward: {0}", coinReward)};
}

bool LevelCreator::Limits(float& left, float& right, float& top, float& bottom) const {
  const auto& live = Held() ? playTiles_.GetTiles() : tiles_.GetTiles();
  if (live.Count() == 0) return false;
  // Starting from the float extremes in reverse lets the first tile set all four sides.
  left = bottom = 3.4028235e38f;
  right = top = -3.4028235e38f;
  int layers = 0;
  // CheckLimit takes the highest layer in use, so that is found in a pass of its own first.
  for (const Tile* t : live) layers = std::max(layers, t->gridL);
  for (const Tile* t : live)
    Utils::CheckLimit(left, right, top, bottom, t->gridX, t->gridY, t->width, t->height, layers);
  return true;
}

TileController* LevelCreator::BeginManualTest() {
  if (!testsEnabled || Held() || tiles_.GetTiles().Count() == 0) return nullptr;
  Select(nullptr);
  Lay(playTiles_, CreateData(), withViews_);
  playTiles_.UpdateMode(playMode);
  for (Tile* t : tiles_.GetTiles()) t->Hide();
  for (Tile* t : playTiles_.GetTiles()) t->Show();
  isManualTest = true;
  // Stays off after EndManualTest; Refresh turns it on again.
  testsEnabled = false;
  return &playTiles_;
}

void LevelCreator::EndManualTest() {
  if (!isManualTest) return;
  playTiles_.Clear(true);
  // Cleared before ApplyLayerLooks, which does nothing while the board is held.
  isManualTest = false;
  ApplyLayerLooks();
}

// May be called again for each new map, as Lay clears the one before. It gives way to a manual
// test, and BeginManualTest refuses during a preview, so the two never share the play board.
void LevelCreator::ShowPreview(const MapData& map) {
  if (isManualTest) return;
  Select(nullptr);
  Lay(playTiles_, map, withViews_);
  for (Tile* t : tiles_.GetTiles()) t->Hide();
  for (Tile* t : playTiles_.GetTiles()) t->Show();
  isPreview = true;
}

void LevelCreator::EndPreview() {
  if (!isPreview) return;
  playTiles_.Clear(true);
  isPreview = false;
  ApplyLayerLooks();
}

void LevelCreator::TakeOver(const MapData& map) {
  const MapListTexts d = DescribeMap(map);
  objectiveRaw = d.objectiveRaw;
  blockerRaw = d.blockerRaw;
  powerupRaw = d.powerupRaw;
  width = d.width;
  height = d.height;
  totalLayer = d.maxLayer;
  maxDisplayedLayerNb = d.maxLayer;
}

// The lists hold plain pointers into the live tiles, so they must be rebuilt after tiles are laid,
// added or removed. Each tile's layer must be 0 to 5, as the index is not checked.
void LevelCreator::RebuildLayers() {
  for (auto& list : layerTiles) list.clear();
  for (Tile* t : tiles_.GetTiles()) layerTiles[static_cast<size_t>(t->gridL)].push_back(t);
}

void LevelCreator::ApplyLayerLooks() {
  // The edited tiles are hidden during a test or preview; giving them looks now would bring them
  // back among the play tiles.
  if (Held()) return;
  for (Tile* t : tiles_.GetTiles()) {
    switch (Look(t->gridL)) {
      // The reference layer is greyed as blocked tiles are: the game's reference tint is white.
      case LayerLook::Normal:
        t->ShowAsRef(false);
        t->HideBlockView();
        break;
      case LayerLook::Reference:
        t->ShowAsRef(true);
        if (t->view != nullptr && t->useView) t->view->ToggleBlockView(true);
        break;
      case LayerLook::Hidden: t->Hide(); break;
    }
  }
}

// Call it once the tiles have changed, since the summary is taken from the board as it stands.
void LevelCreator::Touch() {
  dirty = true;
  TakeOver(CreateData());
}

}  // namespace Mahjong
