/*
 * Loads small CSV tables, and then the shipped one, into the static text table and checks lookups
 * by key and language. A row holds a number, a key, two columns these tests do not read, and the
 * texts in English, Vietnamese, French and Russian. Table and current language are shared by the
 * whole process, so tests load their own table and the fixture restores English afterwards.
 * Problems are expected as logged errors, not as exceptions.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/RequiredResource.h"
#include "services/LocalizeUtils.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Localization;
using TestSupport::LogCapture;

class LocalizeTest : public testing::Test {
 protected:
  void TearDown() override { LocalizeUtils::Switch(Language::ENG); }
};

TEST_F(LocalizeTest, EscapesBecomeLineBreaksAndCommas) {
  // The doubled backslashes are C++ escapes: the table itself holds a backslash followed by n or
  // c. A comma has to be written as \c because a plain one would end the column.
  LocalizeUtils::Load(
      "0,id,a,b,English,Vietnamese,French,Russian\n"
      "1,two_lines,,,first\\nsecond,một\\nhai,un\\ndeux,раз\\nдва\n"
      "2,comma,,,yes\\cno,có\\ckhông,oui\\cnon,да\\cнет\n"
      "3,both,,,a\\n\\cb,,,\n",
      "test");
  EXPECT_EQ(LocalizeUtils::GetText("two_lines"), "first\nsecond");
  EXPECT_EQ(LocalizeUtils::GetText("comma"), "yes,no");
  // Two escapes in a row are each replaced: "a\n\cb" becomes a, line break, comma, b. The empty
  // cells after it raise no complaint at loading.
  EXPECT_EQ(LocalizeUtils::GetText("both"), "a\n,b");
  LocalizeUtils::Switch(Language::RU);
  EXPECT_EQ(LocalizeUtils::GetText("comma"), "да,нет");
  EXPECT_EQ(LocalizeUtils::GetText("id"), "Russian") << "the header line is an ordinary row";
  EXPECT_EQ(LocalizeUtils::Find("comma")->nbId, 2);
  EXPECT_EQ(LocalizeUtils::Find("id")->nbId, 0);
}

TEST_F(LocalizeTest, AnUnknownKeyGivesAnEmptyTextAndAnErrorLine) {
  LocalizeUtils::Load("1,known,,,Known,Biết,Connu,Известно\n", "test");
  // Created after the load, so it holds only what the lookup logs.
  LogCapture log;
  EXPECT_EQ(LocalizeUtils::GetText("unknown_key"), "");
  EXPECT_EQ(log.errors, (std::vector<std::string>{"GetText failed: No text found for key -> unknown_key"}));
}

TEST_F(LocalizeTest, ShortRowsAndRepeatedKeysAreReportedAndSkipped) {
  LogCapture log;
  // Row 2 has 5 of the 8 columns and is dropped whole, even its English text. Row 3 repeats a key,
  // and the first text stays. The \r\n after row 1 causes no error.
  LocalizeUtils::Load("1,kept,,,First,,,\r\n2,short,,,only english\n3,kept,,,Second,,,\n", "data.csv");
  EXPECT_EQ(LocalizeUtils::GetText("kept"), "First");
  EXPECT_EQ(LocalizeUtils::Find("short"), nullptr);
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("data.csv: row 2"), std::string::npos) << log.errors[0];
  EXPECT_NE(log.errors[1].find("data.csv: row 3"), std::string::npos) << log.errors[1];
}

// The "{0}", "{1}" ... a text carries.
std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> found;
  for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close != std::string::npos) found.insert(text.substr(open, close - open + 1));
  }
  return found;
}

TEST_F(LocalizeTest, ShippedTableHasEveryKeyTheGameAsksForInEveryLanguage) {
  // Points the resource loader at the assets in the source tree, for this test only.
  TestSupport::ScopedEnv assets("LUMORA_ASSETS", TestSupport::SourceAssets().string());
  LogCapture log;
  LocalizeUtils::Load(Mahjong::Resources::LoadRequiredText("Localization/data"), "Localization/data");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();

  const char* asked[] = {
      "notification_1", "notification_2", "tutorial_select_pack", "tutorial_select_map", "tutorial_select_tile1",
      "tutorial_select_tile2", "tutorial_select_tile3", "tutorial_group_tile_1", "tutorial_group_tile_2",
      "tutorial_help_1_1", "tutorial_help_1_2", "tutorial_help_2", "tutorial_help_3", "tutorial_help_4",
      "tutorial_shuffle", "tutorial_challenge_1", "tutorial_challenge_2",
      // screens and popups
      "home_daily", "home_settings", "home_ranks", "home_pack_name", "home_pack_levels", "game_help_display",
      "game_help_hint", "game_help_undo", "game_help_shuffle", "pause_resume", "pause_replay", "pause_home",
      "settings_music", "settings_sound", "settings_tileset", "settings_track", "settings_rate", "win_title",
      "win_next", "win_replay", "win_home", "allstars_title", "packdone_title", "quit_title", "quit_confirm",
      "dailywait_title", "dailywait_watch", "rankup_title", "ranks_title", "rate_title", "rate_now", "rate_later",
      "bgm_1", "bgm_2", "bgm_3", "bgm_4", "loading_text"};
  for (const char* key : asked) {
    const LocalizeData* row = LocalizeUtils::Find(key);
    // Stops the test at a missing key, since row is dereferenced below.
    ASSERT_NE(row, nullptr) << key;
    const auto english = Placeholders(row->GetText(Language::ENG));
    for (int language = 0; language < LanguageCount; ++language) {
      const std::string& text = row->GetText(Language(language));
      EXPECT_FALSE(text.empty()) << key << " in language " << language;
      // An argument missing from a translation, or one that English lacks, makes the sets differ.
      EXPECT_EQ(Placeholders(text), english) << key << " in language " << language << " keeps the arguments";
    }
  }
  // The rank names are looked up by built keys, "rank_1" to "rank_12", and only their presence is
  // checked.
  for (int rank = 1; rank <= 12; ++rank) EXPECT_NE(LocalizeUtils::Find("rank_" + std::to_string(rank)), nullptr);
}

}  // namespace
