// The texts a player reads on the gameplay screen and its overlays, in the current language, and
// the overlay that replaces the board when a level cannot start.
#include <SDL_ttf.h>

#include <fstream>
#include <sstream>

#include "app/LevelFixture.h"

#include "app/HelpPanelUI.h"
#include "app/LevelErrorPopup.h"
#include "app/WinningPopup.h"
#include "platform/Button.h"
#include "platform/Fonts.h"
#include "platform/RectTransform.h"
#include "platform/Text.h"
#include "services/LocalizeUtils.h"

namespace TestSupport {
namespace {

using Localization::Language;
using Localization::LocalizeUtils;

// The language is process-wide: every test leaves it as it found it.
class LanguageGuard {
 public:
  // The initializer reads the language in force before the body switches it, so `before` holds the
  // one to go back to.
  explicit LanguageGuard(Language language) : before(LocalizeUtils::CurrentLanguage()) {
    LocalizeUtils::Switch(language);
  }
  // Runs on a failed ASSERT too, since that returns from the test body and unwinds its locals; a
  // later test in the process then starts from the old language.
  ~LanguageGuard() { LocalizeUtils::Switch(before); }

 private:
  Language before;
};

// One line of n tiles, two columns apart, whose last value goes up after each second tile: Row(4)
// gives x 0, 2, 4, 6 with 0, 0, 1, 1. Keep n even, or the last tile has no partner and the board
// cannot be cleared.
TestMap Row(int n) {
  TestMap m;
  for (int i = 0; i < n; ++i) m.tiles.push_back(Rec(2 * i, 0, 0, i / 2));
  return m;
}

// The step between the two injections gives the engine one frame with the key down. The release is
// only queued here and is left for the caller's next step.
void PressKey(Platform::Engine& engine, Platform::Key key) {
  engine.input().InjectKey(key, true);
  engine.Step();
  engine.input().InjectKey(key, false);
}

class LocalizedTextsTest : public LevelFixture {};

// Plays the same one-pair level once per language and reads the texts on the way: help bar, pause
// overlay, result popup. Replay at the end of a pass brings the board back for the next language.
TEST_F(LocalizedTextsTest, HelpBarPauseAndWonOverlaySpeakTheCurrentLanguage) {
  struct Case {
    Language language;
    const char* hint;
    // Compared byte for byte, so the cases spell out the minus sign U+2212; an ASCII hyphen would
    // not match.
    const char* hintPrice;  // the hint costs 10 s in the packaged settings
    const char* paused;
    const char* won;
    // Only the start of the detail line, with its closing space; the time that follows varies from
    // run to run and is not compared.
    const char* timeLeft;
    const char* next;
  };
  const Case cases[] = {
      {Language::FR, "Indice", "\u221210 s", "Pause", "Niveau terminé\u00a0!", "Temps restant ", "Suivant  [N]"},
      {Language::RU, "Подсказка", "\u221210 с", "Пауза", "Уровень пройден!", "Осталось времени ", "Далее  [N]"},
      {Language::VI, "Gợi ý", "\u221210 giây", "Tạm dừng", "Hoàn thành màn chơi!", "Thời gian còn lại ",
       "Tiếp theo  [N]"},
  };
  Start("localized", {{3, {{1, Row(2)}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    // Switched before StartLevel, so the level starts in this language. The guard lives for one
    // pass of the loop and puts the old language back before the next case makes its own.
    LanguageGuard language(c.language);
    ASSERT_TRUE(StartLevel(3, 1));
    auto* help = engine->scene().Find("Footer")->GetComponent<HelpPanelUI>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->NameShown(1), c.hint);
    EXPECT_EQ(help->PriceShown(1), c.hintPrice);
    // The four names in one size, each inside its box (on two lines where it must wrap).
    engine->Step();
    // Name 0 sets the size the other names must share. The half unit of slack in the box checks
    // allows for rounding in the measured text.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(help->NameSizeShown(i), help->NameSizeShown(0)) << help->NameShown(i);
      EXPECT_LE(help->NameDrawnSize(i).x, help->NameBox().x + 0.5f) << help->NameShown(i);
      EXPECT_LE(help->NameDrawnSize(i).y, help->NameBox().y + 0.5f) << help->NameShown(i);
    }

    flow->Screen().Pause();
    ASSERT_TRUE(flow->Paused());
    EXPECT_EQ(engine->scene().Find("PauseOverlay")->GetComponentInChildren<Platform::Text>()->GetText(), c.paused);
    // A tap in the middle of the screen closes the pause overlay; the assertion after it matters
    // because the level must be running again for the autoplayer to win it.
    engine->input().InjectTap({engine->ScreenWidth() * 0.5f, engine->ScreenHeight() * 0.5f});
    engine->StepFrames(3);
    ASSERT_FALSE(flow->Paused());

    AutoPlay();
    ASSERT_TRUE(RunUntil([this] { return flow->Ui().CurrentPopup() == &flow->Won(); }, 60));
    EXPECT_EQ(flow->Won().TitleShown(), c.won);
    // rfind with position 0 can match only at the very start, so this is a starts-with test: 0
    // when the detail opens with the label, npos otherwise.
    EXPECT_EQ(flow->Won().DetailShown().rfind(c.timeLeft, 0), 0u) << flow->Won().DetailShown();
    EXPECT_EQ(flow->Won().NextShown(), c.next);
    // Its three buttons' labels in one size, each inside its button, the row inside the card.
    engine->Step();
    const Platform::Rect card = flow->Won().Card().ScreenRect();
    std::vector<const Platform::Text*> labels;
    for (const Platform::Transform* child : flow->Won().Card().transform().Children()) {
      // The card's other children, those without a Button, are passed over.
      if (!child->gameObject().GetComponent<Platform::Button>()) continue;
      const Platform::Text* label = child->gameObject().GetComponentInChildren<Platform::Text>();
      // Stored before the size comparison, so labels[0] exists on the first round, where the label
      // is compared with itself.
      labels.push_back(label);
      SCOPED_TRACE(label->GetText());
      EXPECT_FLOAT_EQ(label->FontSize(), labels[0]->FontSize());
      EXPECT_LE(label->DrawnSize().x, label->Rect()->Size().x);
      const Platform::Rect r = label->Rect()->ScreenRect();
      EXPECT_GE(r.x, card.x);
      EXPECT_LE(r.x + r.w, card.x + card.w);
    }
    // Also proves that the loop above checked something: with no buttons found, its expectations
    // would never have run.
    EXPECT_EQ(labels.size(), 3u);
    // Replay, so the next language starts on a fresh board.
    PressKey(*engine, Platform::Key::R);
    ASSERT_TRUE(RunUntil([this] { return !flow->Ui().HasPopupShowed() && Manager().IsReady(); }, 5));
    // The next pass calls AutoPlay again. An autoplayer left over from this one could match the
    // only pair while the help bar and the pause are still being checked.
    engine->scene().Find("Autoplayer")->Destroy();
    engine->Step();
  }
}

// Every text of the table, in every language, is drawn by the UI font: no glyph is missing.
TEST(LocalizedTexts, TheUiFontHasEveryGlyphOfTheTable) {
  Platform::Fonts fonts;
  TTF_Font* font = fonts.Get(Platform::Fonts::DefaultPath(true), 40);
  ASSERT_NE(font, nullptr) << Platform::Fonts::DefaultPath(true);
  std::ifstream file(fs::path(LUMORA_SOURCE_DIR) / "assets" / "Localization" / "data.csv");
  // Without this stop a missing file would give no rows and the glyph loop would pass over
  // nothing.
  ASSERT_TRUE(file) << "the text table is missing";
  std::string row;
  int rows = 0;
  while (std::getline(file, row)) {
    if (row.empty()) continue;
    ++rows;
    const Localization::LocalizeData data(row, Localization::LanguageCount);
    for (int language = 0; language < Localization::LanguageCount; ++language) {
      const std::string& text = data.GetText(static_cast<Language>(language));
      for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length of a UTF-8 sequence follows from its lead byte: below 0x80 one byte, below
        // 0xe0 two, below 0xf0 three, else four.
        const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // The mask drops the length bits of the lead byte: 0x1f for two bytes, 0x0f for three,
        // 0x07 for four. For é, bytes C3 A9, the lead leaves 3, and the next line makes (3 << 6) |
        // 0x29 = 0xE9.
        Uint32 cp = length == 1 ? lead : lead & (0x3f >> (length - 1));
        // The second condition stops at the end of the text, so a sequence cut short is not read
        // past its last byte.
        for (int k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3f);
        i += length;
        // A line break is layout and needs no glyph in the font.
        if (cp == '\n') continue;
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
            << data.id << " language " << language << ": U+" << std::hex << cp << " missing";
      }
    }
  }
  // A floor on the rows read, so a table that is nearly empty cannot pass.
  EXPECT_GT(rows, 50);
}

// Damages the map file and the star table of pack 7 after they were written.
void Damage(const fs::path& assets) {
  // The temporary stream closes at the end of the statement, so the new content is in the file
  // before the level is started.
  std::ofstream(assets / "Packs" / "7" / "2", std::ios::binary | std::ios::trunc) << "not a map at all";
  // The rows stop at map 2: map 3 keeps a good map file but has no star values, which gives the
  // second kind of failure.
  std::ofstream(assets / "Packs" / "7" / "star", std::ios::trunc) << "map,star1,star2,star3,max\n"
                                                                  << "1,60,150,240,300\n"
                                                                  << "2,60,150,240,300\n";
}

// Map 1 stays intact and is played first, which makes it the level to go back to after each of the
// two failures.
TEST_F(LocalizedTextsTest, ALevelThatCannotStartSaysWhyAndLeadsBackToTheLastOneThatPlayed) {
  struct Case {
    int map;
    const char* reason;
  };
  Start("broken", {{7, {{1, Row(4)}, {2, Row(4)}, {3, Row(4)}}}});
  Damage(assets);
  ASSERT_TRUE(StartLevel(7, 1));
  for (const Case& c : {Case{2, "Packs/7/2"}, Case{3, "no star values"}}) {
    SCOPED_TRACE(c.map);
    EXPECT_FALSE(flow->PlayLevel(7, c.map));
    ASSERT_TRUE(RunUntil([this] { return flow->Ui().CurrentPopup() == &flow->StartFailure(); }, 2));
    const LevelErrorPopup& popup = flow->StartFailure();
    EXPECT_EQ(popup.TitleShown(), "This level cannot be opened");
    EXPECT_EQ(popup.LevelShown(), "Pack 7 · Level " + std::to_string(c.map));
    EXPECT_NE(popup.ReasonShown().find(c.reason), std::string::npos) << popup.ReasonShown();
    EXPECT_FALSE(Manager().IsPlaying());
    ASSERT_TRUE(popup.CanGoBack());
    PressKey(*engine, Platform::Key::B);
    ASSERT_TRUE(RunUntil([this] { return flow->MapId() == 1 && Manager().IsReady() && Manager().IsPlaying(); }, 5));
    EXPECT_FALSE(flow->Ui().HasPopupShowed());
    // Four tiles are the whole of Row(4): going back deals map 1 afresh.
    EXPECT_EQ(Info().TileLeft(), 4);
  }
  EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(LocalizedTextsTest, WithNoLevelThatPlaysTheOverlayOffersOnlyToQuit) {
  Start("nowayback", {{7, {{1, Row(4)}, {2, Row(4)}}}});
  Damage(assets);
  // Nothing started yet: back leads to pack 1 map 1, which this assets folder lacks.
  EXPECT_FALSE(flow->PlayLevel(7, 2));
  ASSERT_TRUE(RunUntil([this] { return flow->Ui().CurrentPopup() == &flow->StartFailure(); }, 2));
  ASSERT_TRUE(flow->StartFailure().CanGoBack());
  PressKey(*engine, Platform::Key::B);
  // The failure popup is already the current one when B is pressed, so waiting for the popup alone
  // could succeed at once on the old failure. The level text changes only with the second one.
  ASSERT_TRUE(RunUntil([this] { return flow->StartFailure().LevelShown() == "Pack 1 · Level 1"; }, 5));
  ASSERT_TRUE(RunUntil([this] { return flow->Ui().CurrentPopup() == &flow->StartFailure(); }, 2));
  EXPECT_FALSE(flow->StartFailure().CanGoBack());
  // With nowhere to go back to, the back key quits.
  PressKey(*engine, Platform::Key::Escape);
  engine->StepSeconds(1);
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace TestSupport
