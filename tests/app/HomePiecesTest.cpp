// The home screen's and settings' small pieces, on their own objects.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FlipElementUI.h"
#include "app/LocalizeManager.h"
#include "app/MainManager.h"
#include "app/PackSelectionScreen.h"
#include "app/SettingElementUI.h"
#include "app/ToggleController.h"
#include "app/TotalStarProgressUI.h"
#include "app/UiKit.h"
#include "app/WaitingDailyPopup.h"
#include "base/Random.h"
#include "data/GameConfig.h"
#include "data/RequiredResource.h"
#include "data/UserData.h"
#include "gameplay/TileSprites.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "services/LocalizeUtils.h"
#include "support/TestSupport.h"

namespace TestSupport {
namespace {

using namespace Mahjong;
namespace fs = std::filesystem;

// Gives each test a fresh engine without sound and an empty canvas. The Null backend suits tests
// that read state and positions; those that look at drawn pixels or glyph sizes make a Headless
// engine of their own.
class HomePiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::EngineConfig c;
    c.backend = Platform::Backend::Null;
    c.audio = false;
    engine = std::make_unique<Platform::Engine>(c);
    canvas = &engine->scene().CreateObject("Canvas");
    canvas->AddComponent<Platform::Canvas>(Platform::Vec2{1080, 1920}, 0.5f, 0);
  }
  std::unique_ptr<Platform::Engine> engine;
  // Owned by the engine's scene, so it is good only as long as the engine.
  Platform::GameObject* canvas = nullptr;
};

using Platform::GameObject;

// The faces change places in the middle of the turn, so Up() still tells the old face during the
// first half. A Toggle that compared the request with Up() alone would take the second call for
// "already up" and let the running turn end on the down face.
TEST_F(HomePiecesTest, AFlipAskedBackDuringItsFirstHalfTurnEndsOnTheFaceAskedLast) {
  GameObject& o = UiKit::Rect(*canvas, "flip", {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto& up = UiKit::TextButton(o, "up", {0.5f, 0.5f}, {0, 0}, {200, 100}, "", 40, Platform::Color::White());
  auto& down = UiKit::TextButton(o, "down", {0.5f, 0.5f}, {0, 0}, {200, 100}, "", 40, Platform::Color::White());
  auto& flip = o.AddComponent<FlipElementUI>(up, down, 0.15f);
  flip.Flip(true);
  flip.Toggle(false);
  engine->StepSeconds(0.05f);  // still turning out, the up face showing
  EXPECT_TRUE(flip.Up());
  flip.Toggle(true);
  // Enough for the first turn and the way back, so what is checked is the resting state.
  engine->StepSeconds(0.5f);
  EXPECT_TRUE(flip.Up());
  EXPECT_TRUE(up.gameObject().ActiveSelf());
  EXPECT_FALSE(down.gameObject().ActiveSelf());
  // The first Toggle locked this button for the turn; the way back must unlock it.
  EXPECT_TRUE(up.IsInteractable());
}

// The slides overlap, so each switch has to keep its own progress: a slide shared between them
// would leave one unfinished or report it twice.
TEST_F(HomePiecesTest, TwoSwitchesPressedTogetherBothFinishOnce) {
  auto& a = ToggleController::Build(*canvas, "a", {0, 0});
  auto& b = ToggleController::Build(*canvas, "b", {0, 200});
  int changes = 0;
  a.OnValueChange.Join([&](bool) { ++changes; });
  b.OnValueChange.Join([&](bool) { ++changes; });
  a.Switching();
  // A few frames only, so that b starts while a is still sliding.
  engine->StepFrames(3);
  b.Switching();
  a.Switching();  // ignored: a is sliding
  engine->StepSeconds(1);
  EXPECT_TRUE(a.IsOn());
  EXPECT_TRUE(b.IsOn());
  // One event for each finished slide; the ignored press adds none.
  EXPECT_EQ(changes, 2);
  // Turning the switch by Setup is for showing a stored value, so the count must stay at 2.
  a.Setup(false);  // no event
  EXPECT_EQ(changes, 2);
}

TEST(HomePieces, TextsOfTracksCountdownsAndKeys) {
  // The number and underscore in front are cut off. A name without them, such as "Classic" below,
  // reads as no track.
  EXPECT_EQ(SettingElementUI::TrackTitle("2_Morning Tea"), "Morning Tea");
  EXPECT_EQ(SettingElementUI::TrackTitle("9_Night Rain"), "Night Rain");  // no table text: the name's own
  EXPECT_EQ(SettingElementUI::TrackTitle("Classic"), "None");
  EXPECT_EQ(WaitingDailyPopup::CountdownText(30), "00:00:30");
  // 3 * 3600 + 61.9 is 10861.9 seconds: the fraction is cut, not rounded, which leaves 3 hours, 1
  // minute and 1 second.
  EXPECT_EQ(WaitingDailyPopup::CountdownText(3 * 3600 + 61.9), "03:01:01");
  // A countdown already past stays at zero instead of showing a minus sign.
  EXPECT_EQ(WaitingDailyPopup::CountdownText(-4), "00:00:00");
  // The key is the third word of the object's name. With fewer words there is no key, and the
  // result is empty.
  EXPECT_EQ(LocalizeManager::KeyOf("Text title settings_title"), "settings_title");
  EXPECT_EQ(LocalizeManager::KeyOf("Text title"), "");
  EXPECT_EQ(LocalizeManager::KeyOf("Text"), "");
  // Both sides are the same float division, so exact equality holds.
  EXPECT_EQ(RankFraction(3, 9), 3.f / 9);
  EXPECT_EQ(RankFraction(5, 0), 1.f);  // a rank of amount 0 reads as full, never a division by 0
}

// The variables are asked in the usual order of locale settings: LC_ALL before LC_MESSAGES before
// LANG. An empty result means that the game has no such language, as with de_DE or the plain C
// locale.
TEST(HomePieces, TheSystemLanguageIsTakenWhenTheGameSpeaksIt) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    std::optional<Localization::Language> want;
  };
  const Case cases[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", Localization::Language::FR},
      {nullptr, "vi_VN", "fr_FR.UTF-8", Localization::Language::VI},
      {"ru_RU.UTF-8", "vi_VN", "fr_FR", Localization::Language::RU},
      {nullptr, nullptr, "de_DE.UTF-8", std::nullopt},
      {nullptr, nullptr, "C", std::nullopt},
      {nullptr, nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    // A null value removes the variable, so neither the case before nor the machine's own settings
    // can decide the result.
    for (auto [name, value] : {std::pair{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}}) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    EXPECT_EQ(MainManager::SystemLanguage(), c.want) << (c.lang ? c.lang : "none");
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}

// The draw is asked with pack 3 and map 2 as the player's place. Of the nine maps configured, six
// may come up: the one of pack 1, three of pack 2 and two of pack 3.
TEST(HomePieces, TheDailyDrawStaysInsideThePacksReached) {
  const GameConfig shipped = GameConfig::Parse(Resources::LoadRequiredText(GameConfigValues::AssetPath), "GameConfig");
  GameConfig config = shipped;
  config.totalPack = 3;
  // Packs count from 1, so entry 0 only fills the place.
  config.mapInPack = {0, 1, 4, 4};  // pack 1 has one map: its only map may be drawn
  GameConfigValues::Apply(config);
  // A fixed seed makes every run draw the same maps, so the test cannot fail by chance.
  Random random(7);
  std::map<std::pair<int, int>, int> seen;
  // With 2000 draws over six maps, one that may be drawn is as good as certain to appear, so a
  // missing one means that it is shut out.
  for (int i = 0; i < 2000; ++i) ++seen[MainManager::GetRandomMap(3, 2, random)];
  // The applied values are shared by the whole process. They go back before the check, so a
  // failure there does not leave the small table to later tests.
  GameConfigValues::Apply(shipped);
  const std::map<std::pair<int, int>, int> keys = seen;
  std::vector<std::pair<int, int>> drawn;
  // A std::map walks its keys in order, so the list comes out sorted by pack and then by map,
  // whatever the order of the draws.
  for (const auto& [k, n] : keys) drawn.push_back(k);
  // Pack 2 without its last map, pack 3 up to the current map.
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}}));
}

// The settings' samples of the tile set, as drawn: each set looks its own (its tile body under the
// faces, its background), and the samples change as the player steps through the sets.
TEST(HomePieces, TheTileSetSamplesShowTheChosenSet) {
  // Set before the engine is made and the first tile set is loaded, so that both see the folder.
  const ScopedEnv generated("LUMORA_GENERATED_ASSETS", (fs::path(LUMORA_BINARY_DIR) / "assets-gen").string());
  const auto owned = TestSupport::MakeEngine(Platform::Backend::Headless);
  Platform::Engine& engine = *owned;
  GameObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<Platform::Canvas>(Platform::Vec2{1080, 1920}, 0.5f, 0);
  GameObject& room = UiKit::Rect(canvas, "Room", {0.5f, 0.5f}, {0, 0}, {900, 1300});
  General::UserData user;
  GameConfigValues::Apply(GameConfig::Parse(Resources::LoadRequiredText(GameConfigValues::AssetPath), "GameConfig"));
  const int sets = GameConfigValues::TotalTileset;
  // With fewer than two sets there would be nothing to compare.
  ASSERT_GE(sets, 2);
  // The first set is loaded before the page is built, so the samples have sprites to show.
  ASSERT_TRUE(TileSprites::RefreshData(0));
  SettingElementUI& ui = SettingElementUI::Build(room, user, {});
  ui.Init([&](int step) {
    // Adding the number of sets keeps a step back from going below 0: with 3 sets, -1 from set 0
    // gives (0 - 1 + 3) % 3 = 2.
    user.currentSkin = (user.currentSkin + step + sets) % sets;
    TileSprites::RefreshData(user.currentSkin);
    // The page shows this index counted from 1, which is the text checked after each click.
    return user.currentSkin;
  });
  ui.Show();
  auto samples = [&] {
    // Frames must pass before the capture, or it would still hold the set of before.
    engine.StepFrames(2);
    const Platform::Rect r = engine.scene().Find("Samples")->GetComponent<Platform::RectTransform>()->ScreenRect();
    Platform::SurfacePtr shot = engine.graphics().Capture();
    std::vector<std::uint32_t> pixels;
    // Screen rectangles count up from the bottom, while the rows of a capture run from the top, so
    // the range is turned over. In a capture 600 high, a rectangle at 100 with height 50 covers
    // rows 450 to 499.
    for (int y = shot->h - int(r.y + r.h); y < shot->h - int(r.y); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x)
        pixels.push_back(static_cast<const std::uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x]);
    return pixels;
  };
  std::vector<std::vector<std::uint32_t>> seen{samples()};
  auto* next = engine.scene().Find("tileset-next")->GetComponent<Platform::Button>();
  for (int set = 1; set < sets; ++set) {
    next->Click();
    EXPECT_EQ(ui.TileSetShown(), std::to_string(set + 1) + "/" + std::to_string(sets));
    seen.push_back(samples());
    // Compares with every earlier set and not just the last one, so two sets that look alike are
    // found wherever they stand.
    for (int before = 0; before < set; ++before) EXPECT_NE(seen[before], seen[set]) << before << " and " << set;
  }
}

// Settings labels longer than their box, in every language: they take two lines at their own size
// where the row has the height (flat rows), shrink only where it has not (stacked rows at a larger
// interface size), and stay inside their box, clear of the row's controls.
TEST(HomePieces, LongSettingsLabelsWrapBeforeTheyShrink) {
  using Localization::Language;
  using Localization::LocalizeUtils;
  const auto owned = TestSupport::MakeEngine(Platform::Backend::Headless);
  Platform::Engine& engine = *owned;
  GameObject& canvasObject = engine.scene().CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<Platform::Canvas>(Platform::Vec2{1080, 1920}, 0.5f, 0);
  GameObject& room = UiKit::Rect(canvasObject, "Room", {0.5f, 0.5f}, {0, 0}, {880, 1280});
  General::UserData user;
  SettingElementUI& ui = SettingElementUI::Build(room, user, {});
  // No tile set is stepped here, so no function is given.
  ui.Init(nullptr);
  ui.Show();
  // The language is shared by the whole process, so the one found here is put back at the end.
  const Language before = LocalizeUtils::CurrentLanguage();
  const char* rows[] = {"MusicRow", "LanguageRow", "SoundRow", "TileSetRow", "TrackRow", "UiScaleRow", "MotionRow"};
  for (const float scale : {1.f, 2.f}) {
    canvas.SetUiScale(scale, {1080, 1920});  // no room to grow the page: the rows stack at 200 %
    // Counted anew for each scale: both the flat and the stacked layout must have at least one
    // label on two lines.
    int wrapped = 0;
    for (const Language language : {Language::ENG, Language::VI, Language::FR, Language::RU}) {
      LocalizeUtils::Switch(language);
      // Follows each switch of language, so the rows take their texts from the new table before
      // they are measured.
      ui.Localize();
      engine.StepFrames(2);
      for (const char* row : rows) {
        const Platform::Text* label = nullptr;
        // Each row has a child of this name, so a search by name over the scene could give another
        // row's label. Only this row's own children are looked at.
        for (Platform::Transform* child : engine.scene().Find(row)->transform().Children())
          if (child->gameObject().Name() == "Label")
            label = child->gameObject().GetComponentInChildren<Platform::Text>();
        ASSERT_NE(label, nullptr) << row;
        SCOPED_TRACE(label->GetText());
        const Platform::Vec2 box = label->Rect()->Size(), drawn = label->DrawnSize();
        // Hinted glyphs at the window's pixel size run a little wider than measured at the label's.
        EXPECT_LE(drawn.x, box.x * 1.02f);
        EXPECT_LE(drawn.y, box.y + 0.5f);
        // A label a little too long is a little smaller; a longer one wraps.
        if (scale == 1) {
          // The full size is 50, so a flat row may shrink its label to 46 at the least.
          EXPECT_GE(label->FontSize(), 0.92f * 50) << "the flat row has the room for two lines";
        }
        // A line is taken as 1.2 times the font size, and more than one and a half lines counts as
        // wrapped. At size 50 the limit is 90: one line of about 60 stays below it, two of about
        // 120 pass it.
        if (drawn.y > 1.5f * label->FontSize() * 1.2f) ++wrapped;
      }
    }
    EXPECT_GT(wrapped, 0) << "some labels of the table are too long for one line";
  }
  LocalizeUtils::Switch(before);
}

// A switch's word, on or off, in every language: drawn inside its box, the box clear of the handle.
TEST(HomePieces, TheSwitchWordsStandClearOfTheHandle) {
  using Localization::Language;
  using Localization::LocalizeUtils;
  const auto owned = TestSupport::MakeEngine(Platform::Backend::Headless);
  Platform::Engine& engine = *owned;
  GameObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<Platform::Canvas>(Platform::Vec2{1080, 1920}, 0.5f, 0);
  auto& toggle = ToggleController::Build(canvas, "switch", {0, 0});
  const Language before = LocalizeUtils::CurrentLanguage();
  for (const Language language : {Language::ENG, Language::VI, Language::FR, Language::RU}) {
    LocalizeUtils::Switch(language);
    toggle.Localize();
    for (const bool on : {false, true}) {
      // Setup places the handle for the state without a press, and the handle's place decides
      // which side is free for the word.
      toggle.Setup(on);
      engine.StepFrames(2);
      // The two states have a text object each, so the one belonging to the current state is
      // looked up.
      const Platform::Text* word = engine.scene().Find(on ? "On" : "Off")->GetComponent<Platform::Text>();
      SCOPED_TRACE(word->GetText());
      EXPECT_LE(word->DrawnSize().x, word->Rect()->Size().x);
      const Platform::Rect box = word->Rect()->ScreenRect();
      const Platform::Rect knob = engine.scene().Find("Handle")->GetComponent<Platform::RectTransform>()->ScreenRect();
      // The word may stand on either side, as the handle changes sides with the state; edges that
      // just touch are allowed.
      EXPECT_TRUE(box.x >= knob.x + knob.w || box.x + box.w <= knob.x) << "the word's box meets the handle";
    }
  }
  LocalizeUtils::Switch(before);
}

// A pack of 40 maps opened with map 30 to play next: the map list scrolls down to it.
TEST_F(HomePiecesTest, TheMapListGlidesToTheMapToPlayNextOrJumpsUnderReducedMotion) {
  const GameConfig shipped = GameConfig::Parse(Resources::LoadRequiredText(GameConfigValues::AssetPath), "GameConfig");
  GameConfig config = shipped;
  config.totalPack = 1;
  config.mapInPack = {0, 40};
  GameConfigValues::Apply(config);
  General::UserData user;
  user.currentPack = 1;
  user.currentMap = 30;
  auto& home = PackSelectionScreen::Build(*canvas, user);
  engine->Step();
  // The same screen is shown twice, first with the glide and then with the jump, so both must end
  // scrolled down.
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "motion");
    engine->tweens().reducedMotion = reduced;
    home.Show(std::make_shared<PackSelectionScreenParam>(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr));
    // The first map's tile serves only as a way to the list that holds it.
    Platform::GameObject* first = engine->scene().Find("map-1");
    ASSERT_NE(first, nullptr);
    Platform::ScrollList& list = *first->GetComponentInParent<Platform::ScrollList>();
    engine->StepFrames(2);
    // Two frames after Show tell the two ways apart: a glide has left the top but is short of its
    // end, while a jump is already there.
    const float early = list.Position();
    engine->StepFrames(60);
    const float end = list.Position();
    // Without this, a list that did not scroll at all would pass as a jump, with 0 equal to 0.
    EXPECT_GT(end, 0);
    if (reduced)
      EXPECT_FLOAT_EQ(early, end) << "a jump";
    else
      EXPECT_TRUE(early > 0 && early < end) << "on the way at " << early << " of " << end;
  }
  // The shipped values go back, as the table of one pack would otherwise stay for later tests.
  GameConfigValues::Apply(shipped);
}

// Home again from a level of pack 1 (the daily challenge opens the packs page): the title follows
// the page shown, not the page of before.
TEST_F(HomePiecesTest, ThePageTitleNamesThePageShown) {
  General::UserData user;
  user.currentPack = 1;
  user.currentMap = 3;
  auto& home = PackSelectionScreen::Build(*canvas, user);
  engine->Step();
  // Opens the screen on a pack and gives back the title as it reads one frame later. A pack of -1
  // stands for the page of all packs.
  auto show = [&](int pack) {
    home.Show(std::make_shared<PackSelectionScreenParam>(pack, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                         nullptr, nullptr, nullptr, nullptr));
    engine->Step();
    return engine->scene().Find("PageTitle")->GetComponentInChildren<Platform::Text>()->GetText();
  };
  const std::string packName = show(1);
  // If the two titles were the same, the checks below could not tell a title that follows the page
  // from one left over.
  EXPECT_NE(packName, Localization::LocalizeUtils::GetText("home_title_packs"));
  EXPECT_EQ(show(-1), Localization::LocalizeUtils::GetText("home_title_packs"));
  // Back on the pack after the packs page: this is where a title kept from the page before would
  // show.
  EXPECT_EQ(show(1), packName);
}

}  // namespace
}  // namespace TestSupport
