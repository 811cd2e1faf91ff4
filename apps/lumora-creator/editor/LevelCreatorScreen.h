#pragma once
// The level designer's screen: the editing board (drawn by the game's scene) beside the ImGui
// panels of every control: open, save, refresh, browse a folder, layers, the palette, the edit
// fields, the AI and manual tests, batch and single generation, exports, thumbnails, conversion
// and screenshots. Long work runs as a background job; while one runs, the actions that would
// share its state (the other jobs, the export folder) are disabled, editing is not.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "EditorScene.h"
#include "FilePicker.h"
#include "ScreenshotTool.h"
#include "creator/BackgroundJob.h"
#include "creator/LevelCreator.h"
#include "creator/MainMapInfo.h"
#include "data/KeyValueStore.h"
#include "gameplay/PlayInfo.h"
#include "gameplay/StarInfo.h"
#include "platform/Input.h"

namespace Mahjong {

// What the window saw over the board this frame, in board pixels (y up).
struct BoardInput {
  struct Press {
    Platform::Vec2 pixel{};
    bool right = false;
    bool alt = false, ctrl = false, shift = false;
  };
  std::vector<Press> presses;            // mouse buttons going down on the board
  std::vector<Platform::Vec2> releases;  // the left button coming up
  std::vector<Platform::Vec2> moves;     // the pointer moving with the left button down
  float wheel = 0;                       // steps away from the user
  std::vector<Platform::Key> keys;       // keys pressed (and repeated) while the board has the keys
  std::optional<Platform::Vec2> hover;   // the pointer, while it is over the board
  bool ctrl = false, alt = false;        // held now
};

class LevelCreatorScreen {
 public:
  struct Options {
    std::filesystem::path store;       // the key-value store; empty: the data folder's
    int threads = 0;                   // workers of a job (<= 0: one per core)
    uint64_t seed = 0;                 // seeds the AI tests and generation
    SDL_Renderer* renderer = nullptr;  // for thumbnails in the browse list; may be null
  };

  explicit LevelCreatorScreen(Options options);
  ~LevelCreatorScreen();
  LevelCreatorScreen(const LevelCreatorScreen&) = delete;
  LevelCreatorScreen& operator=(const LevelCreatorScreen&) = delete;

  // One frame: the panels (call inside an ImGui frame; x0 is where they start), the board's
  // input, then the board's own frame of dt seconds.
  void Frame(const BoardInput& input, float dt, float x0, float width, float height);
  // The board's last frame (EditorScene::CopyPicture).
  bool CopyBoardPicture(void* pixels, int pitch) { return scene_.CopyPicture(pixels, pitch); }

  // Actions (the panels' buttons call these; so does the command line).
  // A map file or a folder to browse; errors are shown, nothing is lost.
  void Open(const std::filesystem::path& path, bool deal = true);
  void Save();
  void Refresh(bool discardEdits);
  void StartAiTest();
  void StartManualTest();
  void EndManualTest(const std::string& result);
  void ShowLayer(int layer);

  // What the panels show (tests read them).
  LevelCreator& Creator() { return creator_; }
  EditorScene& Scene() { return scene_; }
  const std::string& Error() const { return error_; }
  const std::string& Status() const { return status_; }
  const std::string& TestResult() const { return testResult_; }
  bool JobRunning() const { return job_.Busy(); }
  // Waits for a running job (the window closes only after it).
  void WaitForJob();
  const PlayInfo& Clock() const { return playInfo_; }
  // Counts the times the browse list's thumbnails were dropped (their textures then change).
  uint64_t ThumbnailEpoch() const { return thumbnailEpoch_; }

 private:
  using Work = BackgroundJob::Work;
  // The newest map of a generation with views, handed from the job's workers to the window.
  struct LatestMap {
    std::mutex mutex;
    std::optional<MapData> map;
    void Put(const MapData& m) {
      std::lock_guard lock(mutex);
      map = m;
    }
    std::optional<MapData> Take() {
      std::lock_guard lock(mutex);
      return std::exchange(map, std::nullopt);
    }
  };
  void StartJob(const std::string& name, long total, Work work, bool aiTest = false);
  void PollJob();
  void HandleBoard(const BoardInput& input, float dt);
  void AfterLoad();
  // Frames the board's tiles, drawn at the atlas level that suits their size.
  void Reframe();
  // Fills the edit fields with the board's values.
  void ShowValues();
  // Runs action now, or once the designer agrees to lose the board's unsaved edits.
  void UnlessEditsLost(std::function<void()> action);
  // Says why a Ctrl-click added no tile.
  void ExplainNoAdd(bool big);
  // With Ctrl held over the board: the outline of the tile a click would add, green where it
  // fits, red where it does not. boardWidth: the board's width in the window (its left is 0).
  void DrawAddOutline(const BoardInput& input, float boardWidth);
  void Fail(const std::string& message);
  void SetStoreString(const char* key, const std::string& value);
  void SetStoreInt(const char* key, int64_t value);
  int PlayCount();
  std::filesystem::path RequireExportFolder();
  void StartGeneration(std::vector<MainMapInfo> rows, int buildCount);
  void StartSingleGeneration();
  void* Thumbnail(const std::filesystem::path& map);
  void DropThumbnails();

  // Panels (LevelCreatorPanels.cpp).
  void DrawMapPanel();
  void DrawFolderPanel();
  void DrawDetail();
  void DrawLayers();
  void DrawPalette();
  void DrawValues();
  void DrawTests();
  void DrawBrowse();
  void DrawGeneration();
  void DrawExports();
  // The export folder's maps, in win-rate order, as an event pack in folder (chosen outside the
  // export folder: the folder actions read its subfolders).
  void StartEventPack(const std::filesystem::path& folder);
  void DrawJob();

  Options options_;
  KeyValueStore store_;
  EditorScene scene_;  // before the creator: its tiles' views live in the scene
  LevelCreator creator_;
  BackgroundJob job_;
  bool jobIsAiTest_ = false;
  bool aiTestPending_ = false;
  std::string aiTestOf_;  // the file the running AI test was started on
  FilePicker picker_;
  ScreenshotTool screenshots_;

  std::string error_;
  std::string status_;
  int refusedAmount_ = -1;  // the tile count a refused save had: its error goes once the count changes
  std::string testResult_;
  std::string exportFolderPath;
  std::string pickerFolder_;
  std::filesystem::path sheetPath_;
  std::vector<MainMapInfo> rows_;
  // Generation shows the maps it builds on the board (they are built on the workers all the same).
  bool hasView = false;
  std::shared_ptr<LatestMap> preview_;

  // The manual test.
  PlayInfo playInfo_;
  StarInfo starInfo_;
  std::optional<bool> testOver_;  // the controller's game-over, carried out next frame

  // Fields.
  char aiCount_[16] = "1000";
  int layerField_ = -1;
  std::array<std::array<char, 16>, 7> valueFields_{};
  std::array<std::array<char, 64>, 12> genFields_{};
  // The action that waits for the designer to agree to lose the board's unsaved edits.
  bool discardPopup_ = false;
  std::function<void()> afterDiscard_;

  bool thumbnailCaptions_ = false;  // thumbnails carry the map's name and win rate
  std::map<std::filesystem::path, SDL_Texture*> thumbnails_;
  uint64_t thumbnailEpoch_ = 0;
};

}  // namespace Mahjong
