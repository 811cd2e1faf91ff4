#pragma once
// Guided first steps over the game: a dark overlay with up to two holes around the tiles or
// buttons to use, a line of text beside them and an invisible button over a highlighted button.
// Knows the two game tutorials (the first pair and the star meter; grouped tiles and the four
// helps), the two daily challenge notes and the pack and map selection hints. While a tutorial
// holds the screen it decides which tile taps the game controller may accept, and the game
// manager stops the clock.

#include <array>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/HighlightOverlay.h"
#include "platform/Math.h"

namespace General {
class UserData;
}
namespace Platform {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
}  // namespace Platform

namespace Mahjong {

class Tile;
class TileController;

enum class TutorialType { None = 0, Selection = 1, Game1 = 2, Game2 = 3, Challenge1 = 4, Challenge2 = 5 };
// The values of the profile's challengeTutorialStep.
enum class ChallengeStep { None = 0, Wait = 1, Ready = 2 };

// A tile of a tutorial map, by its cell and layer; offset is added to its world position.
struct TutorialTileInfo {
  int gridX = 0, gridY = 0, gridL = 0;
  Platform::Vec2 offset{};
};

class TutorialManager : public Platform::Component {
 public:
  using Action = std::function<void()>;
  // The screen elements a tutorial points at; any may be null (that step then has no hole).
  struct Elements {
    Platform::RectTransform* starIndicator = nullptr;
    Platform::RectTransform* highlightHelp = nullptr;
    Platform::RectTransform* hintHelp = nullptr;
    Platform::RectTransform* undoHelp = nullptr;
    Platform::RectTransform* shuffleHelp = nullptr;
    Platform::RectTransform* daily = nullptr;
    // The daily result's card: the end note stands clear of it.
    const Platform::RectTransform* resultCard = nullptr;
  };

  // The tiles of the game tutorials on the shipped maps: tutorial 1's pair on pack 1 map 1,
  // tutorial 2's two grouped pairs on pack 1 map 2.
  static constexpr TutorialTileInfo firstTileInfo{6, 7, 1}, secondTileInfo{8, 7, 1};
  static constexpr TutorialTileInfo thirdTileInfo{2, 6, 0}, fourthTileInfo{12, 6, 0};
  static constexpr TutorialTileInfo fifthTileInfo{2, 8, 0}, sixthTileInfo{12, 8, 0};

  // The text of a key in the player's language.
  using TextLookup = std::function<std::string(const char* key)>;
  // Builds the overlay, its text, the invisible button and the plain blocker under a canvas
  // object (drawn above everything the tutorials point at). userData must outlive it; without a
  // lookup the keys themselves are shown.
  static TutorialManager& Build(Platform::GameObject& canvas, General::UserData& userData, TextLookup texts = {});
  explicit TutorialManager(General::UserData& userData) : userData(userData) {}

  // Once, at start: hides the overlay. With tutorials off every tutorial is recorded as seen in
  // the profile (it reaches the file at the next save), so none is ever shown.
  void Init(bool tutorials);
  void SetElements(const Elements& e) { elements = e; }
  const Elements& GetElements() const { return elements; }
  // The live board whose tiles the game tutorials point at.
  void Setup(TileController& board) { tileController = &board; }
  // The current tutorial ends: type None, step 0, hidden.
  void Clear();
  void Show();
  // Keeps type and step.
  void Hide();
  bool IsActive() const { return isActive; }

  // Whether the game controller may take a tap on this tile now; in tutorial 1 a tile taken also
  // moves the tutorial on.
  bool CheckTile(const Tile& tile);
  void ShowGameTutorial1();
  // actions: show the free tiles, hint, undo, shuffle.
  void ShowGameTutorial2(const std::array<Action, 4>& actions);
  void ShowChallegeTutorial1();
  void ShowChallegeTutorial2();
  // The daily challenge's end note: None -> Wait (false), Wait -> Ready (true), Ready: false.
  // Saves the profile on a change.
  bool CheckChallenge();
  // After every pair the player matched: moves tutorial 2 on (its second pair, its help steps,
  // and after the pair that follows the hint, its undo and shuffle steps).
  void ShowTutorial2NextStep();
  // Tutorial 1's board has no move: the tutorial tells so and runs action on the next tap.
  // False (nothing done) outside tutorial 1 or when it already took this step.
  bool ShowTutorial1Step3(const Action& action);
  void ShowTutorial2Step3();
  void ShowTutorial2Step6();
  // Point at child 0 of the list and run action on a tap on it. Only while a tutorial is active.
  void ShowPackInstruction(Platform::GameObject& packList, const Action& action);
  void ShowMapInstruction(Platform::GameObject& mapList, const Action& action);

  TutorialType Type() const { return type; }
  int Step() const { return step; }
  bool IsFinished() const { return isFinished; }
  // The overlay with its holes is shown (not the plain blocker).
  bool OverlayShown() const;
  const Platform::HighlightOverlay& Overlay() const { return *blockImage; }
  const std::string& TextShown() const;
  // The text line and the dark backing laid behind it.
  const Platform::Text& TextLine() const { return *tutorialTxt; }
  const Platform::RectTransform& TextBacking() const { return *textBack; }
  // The invisible button, when it takes taps (null otherwise).
  Platform::Button* ActiveButton() const;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  static constexpr float TextSize = 54;
  struct Bound {
    float left, top, right, bottom;  // viewport fractions, y up
  };
  // A tutorial or note takes the screen: overlay shown without holes, text or button.
  void Begin(TutorialType t);
  void Toggle(bool show);
  void ShowButton(bool on);
  void SetText(const char* key, float viewportY);
  // The text's top at that height of the window, its backing behind it.
  void PlaceText(float viewportY);
  // Where the text would cover a hole (or the daily result's card): beside it on a wide screen,
  // else below or above it.
  void ArrangeText();
  // A help step's key (F, H, U, S) counts as a tap on the help it highlights.
  bool HelpKeyPressed() const;
  void PlaceButton(const Bound& bound);
  // The text's backing: as large as the text drawn, a single short line measured.
  void FitTextBack(Platform::Vec2 drawn);
  void DoNextAction();
  // Finds the live tile; false (logged) when the board has none there.
  bool Locate(const TutorialTileInfo& info, int& id, Platform::Vec2& viewport) const;
  // The ids of the tiles that may be tapped; false (the tutorial skipped, logged) when one is missing.
  bool LocateIds(const TutorialTileInfo& a, const TutorialTileInfo* b);
  // The holes around the shown tiles (one or both), following them while the camera moves.
  void ShowTiles(const TutorialTileInfo& a, const TutorialTileInfo* b, const char* key);
  void PlaceTileHoles();
  Bound ElementBound(const Platform::RectTransform& element) const;
  void HelpHighlight(const Platform::RectTransform* element, const char* key);
  void HelpTap();
  void Skip(const char* why);
  void SaveProfile();
  void DelayedFinish();
  void ShowInstruction(Platform::GameObject& list, const Action& action, const char* key);
  // Runs then after `seconds` unless another step of the flow began meanwhile.
  void Later(float seconds, Action then);
  Platform::Routine After(float seconds, int frames, int generation, Action then);
  Platform::Routine WaitTapThen(int generation, Action action);

  General::UserData& userData;
  Elements elements;
  Platform::GameObject* panel = nullptr;           // shown while a tutorial holds the screen
  Platform::GameObject* root = nullptr;            // the overlay with text and highlight
  Platform::GameObject* defaultBlocker = nullptr;  // takes every touch while root is hidden
  Platform::HighlightOverlay* blockImage = nullptr;
  Platform::Button* interactiveBtn = nullptr;
  Platform::Text* tutorialTxt = nullptr;
  Platform::RectTransform* textBack = nullptr;
  Platform::Canvas* canvas = nullptr;
  TextLookup texts;
  std::array<Action, 4> helpActions;
  Action nextAction;
  TileController* tileController = nullptr;
  // The tiles shown and the ones that may be tapped.
  const TutorialTileInfo* shownTiles[2] = {nullptr, nullptr};
  const char* tileKey = "";
  const Platform::RectTransform* highlighted = nullptr;  // the help a help step points at
  int tile1Id = -1, tile2Id = -1;
  float textY = 0.5f;        // the height asked for the text, viewport fraction
  std::string measuredText;  // the text whose one-line width lineWidth is (canvas units)
  float measuredScale = 0, lineWidth = 0;
  int step = 0;
  int flowGeneration = 0;  // a new step of the flow makes the waits of the last one void
  bool isFinished = false;
  bool isActive = false;
  // The keyboard pressed the button of a level tutorial: the focus goes back to the board.
  bool dropButtonFocus = false;
  TutorialType type = TutorialType::None;
};

}  // namespace Mahjong
