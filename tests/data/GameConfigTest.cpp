/*
 * Checks how the JSON game settings, the rank table and the bonus table are parsed, refused and
 * looked up, with inline text as well as with the assets of the source tree. Parse and Load take
 * the text plus a label, and the tests look for that label in the errors of the settings and bonus
 * tables. GameConfig::Parse returns a value, which reaches the board's statics through
 * GameConfigValues::Apply. LevelUtils and BonusUtils load into shared tables that the lookups
 * read, so a test has to load its own table before asking anything of it.
 */
#include <gtest/gtest.h>

#include "board/Config.h"
#include "data/BonusUtils.h"
#include "data/GameConfig.h"
#include "data/LevelUtils.h"
#include "data/RequiredResource.h"
#include "data/UserData.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;
using TestSupport::LogCapture;
using TestSupport::ScopedEnv;

// The override has to be in place before LoadRequiredText looks for the asset, and being a local
// it covers both the read and the parse.
GameConfig ShippedConfig() {
  ScopedEnv assets("LUMORA_ASSETS", TestSupport::SourceAssets().string());
  return GameConfig::Parse(Resources::LoadRequiredText(GameConfigValues::AssetPath), GameConfigValues::AssetPath);
}

TEST(GameConfig, ShippedAssetDescribesSixPacksOfTwentyFourMaps) {
  const GameConfig c = ShippedConfig();
  EXPECT_EQ(c.totalPack, 6);
  // Stops the test here on a mismatch, because the loop below indexes up to totalPack: six packs
  // need seven entries, 0 to 6.
  ASSERT_EQ(c.mapInPack.size(), std::size_t(c.totalPack + 1)) << "entry 0 belongs to no pack";
  for (int pack = 1; pack <= c.totalPack; ++pack) EXPECT_EQ(c.mapInPack[std::size_t(pack)], 24);
  EXPECT_EQ(c.totalTileset, 5);
  EXPECT_GT(c.maxDailyCount, 0);
  EXPECT_GT(c.matchedTilesScore, 0);
  for (int cost : {c.undoCost, c.shuffleCost, c.hintCost, c.displayCost}) EXPECT_GT(cost, 0);
  ASSERT_GE(c.bgmNames.size(), 3u);
  EXPECT_EQ(c.bgmNames[0], General::UserData::DefaultBgName) << "a fresh profile's track is in the list";
  // Searching backwards from position 0 can match only at the start, so this is a prefix check:
  // entry 0 must begin with "1_", entry 1 with "2_".
  for (std::size_t i = 0; i < c.bgmNames.size(); ++i)
    EXPECT_EQ(c.bgmNames[i].rfind(std::to_string(i + 1) + "_", 0), 0u) << c.bgmNames[i] << ": number, '_', title";
  EXPECT_GT(c.rateUsLv, 1);
}

TEST(GameConfig, MissingFieldsKeepTheValuesOfAFreshAsset) {
  // Only totalPack is given, so the other values come from the defaults, and the absent list stays
  // empty.
  const GameConfig c = GameConfig::Parse(R"({"totalPack": 2})", "test");
  EXPECT_EQ(c.totalPack, 2);
  EXPECT_EQ(c.powerUpHintNb, 1);
  EXPECT_EQ(c.powerUpMatchNb, 2);
  EXPECT_EQ(c.matchedTilesScore, 1.0f);
  EXPECT_TRUE(c.mapInPack.empty());
}

TEST(GameConfig, ANumberOutsideItsFieldIsRefusedWithALineNamingTheKey) {
  struct Case {
    const char* json;
    const char* logged;
  };
  // 2147483648 is one more than the largest 32-bit int, 2.5 is not whole, and 1e300 is too large
  // even for a float. In the last case one bad element costs the whole list: the valid 24 is
  // dropped too.
  for (const Case& c :
       {Case{R"({"powerUpHintNb": 1e300})", "powerUpHintNb"}, Case{R"({"powerUpHintNb": 2147483648})", "powerUpHintNb"},
        Case{R"({"powerUpHintNb": 2.5})", "powerUpHintNb"}, Case{R"({"totalPack": -1e10})", "totalPack"},
        Case{R"({"matchedTilesScore": 1e300})", "matchedTilesScore"},
        Case{R"({"mapInPack": [24, 1e20]})", "mapInPack"}}) {
    SCOPED_TRACE(c.json);
    TestSupport::LogCapture log;
    const GameConfig parsed = GameConfig::Parse(c.json, "Config/GameConfig");
    // A default-constructed config supplies the expected values, so a changed default needs no
    // edit here. All four fields are compared in each case, which also shows that the refused key
    // did not disturb the others.
    const GameConfig fresh;
    EXPECT_EQ(parsed.powerUpHintNb, fresh.powerUpHintNb);
    EXPECT_EQ(parsed.totalPack, fresh.totalPack);
    EXPECT_EQ(parsed.matchedTilesScore, fresh.matchedTilesScore);
    EXPECT_TRUE(parsed.mapInPack.empty());
    EXPECT_TRUE(log.ErrorContains(std::string("Config/GameConfig: ") + c.logged)) << log.errors.size();
  }
  // Whole numbers written with a decimal point are accepted for int fields: 3.0 becomes 3 and 24.0
  // becomes 24.
  const GameConfig whole = GameConfig::Parse(R"({"powerUpHintNb": 3.0, "mapInPack": [0, 24.0]})", "test");
  EXPECT_EQ(whole.powerUpHintNb, 3);
  EXPECT_EQ(whole.mapInPack, (std::vector<int>{0, 24}));
}

TEST(GameConfig, ABrokenAssetIsAnErrorNamingIt) {
  // Malformed JSON, a top-level array and values of the wrong kind throw, whereas a number out of
  // range is logged and its default kept.
  for (const char* text : {"{", "[1, 2]", R"({"totalPack": "six"})", R"({"bgmNames": [1]})"}) {
    SCOPED_TRACE(text);
    try {
      GameConfig::Parse(text, "Config/GameConfig");
      // Reached when Parse did not throw; the failure is recorded and the remaining texts are
      // still tried.
      ADD_FAILURE() << "parsed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Config/GameConfig"), std::string::npos) << e.what();
    }
  }
}

TEST(GameConfig, ApplyFillsTheStaticsAndTheBoardsCounts) {
  // Two packs but three map counts, since entry 0 stands for the event pack and packs 1 and 2
  // follow it.
  GameConfig c = GameConfig::Parse(R"({"powerUpHintNb": 3, "powerUpMatchNb": 4, "matchedTilesScore": 2.5,
                                       "totalPack": 2, "mapInPack": [7, 20, 24], "hintCost": 9})",
                                   "test");
  GameConfigValues::Apply(c);
  EXPECT_EQ(Config::PowerUpHintNb, 3);
  EXPECT_EQ(Config::PowerUpMatchNb, 4);
  EXPECT_EQ(Config::MatchedTilesScore, 2.5f);
  EXPECT_EQ(GameConfigValues::HintCost, 9);
  EXPECT_EQ(GameConfigValues::GetTotalMapInPack(0), 7) << "the event pack reads entry 0";
  EXPECT_EQ(GameConfigValues::GetTotalMapInPack(2), 24);
  // Pack 7 lies past the three entries, and an index outside the list yields 0 maps instead of a
  // bad read.
  EXPECT_EQ(GameConfigValues::GetTotalMapInPack(2 + 5), 0);
  EXPECT_EQ(GameConfigValues::GetTotalMapInPack(Config::InvalidPackId), 0);
  // The statics outlive this test, so the shipped values are applied again for tests that run
  // later in the same process.
  GameConfigValues::Apply(ShippedConfig());
}

TEST(GameConfig, OnlyTheFirstTwoMapsOfPackOneOutsideTheDailyChallengeAreTutorials) {
  struct Case {
    int pack, map;
    bool daily, one, two;
  };
  for (const Case& c :
       {Case{1, 1, false, true, false}, Case{1, 2, false, false, true}, Case{1, 1, true, false, false},
        Case{1, 2, true, false, false}, Case{1, 3, false, false, false}, Case{2, 1, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.pack << "/" << c.map << (c.daily ? " daily" : ""));
    EXPECT_EQ(GameConfigValues::IsTutorial1(c.pack, c.map, c.daily), c.one);
    EXPECT_EQ(GameConfigValues::IsTutorial2(c.pack, c.map, c.daily), c.two);
    EXPECT_EQ(GameConfigValues::IsTutorial(c.pack, c.map, c.daily), c.one || c.two);
  }
}

TEST(LevelUtils, RanksAreSortedByNumberAndATotalAtAnAmountBelongsToTheNextRank) {
  // The rows are out of order and include a blank line. An amount is the total at which a rank
  // ends: with Bronze at 10, 9 stars are still rank 1 and 10 stars are rank 2. The last rank has
  // no end, so 60 and 500 both stay at 3.
  LevelUtils::Load("level,amount,name\n3,60,Gold\n\n1,10,Bronze\n2,30,Silver\n", "test");
  EXPECT_EQ(LevelUtils::MinLevel().name, "Bronze");
  EXPECT_EQ(LevelUtils::MaxLevel().name, "Gold");
  struct Case {
    int total, rank;
  };
  for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{29, 2}, Case{30, 3}, Case{60, 3}, Case{500, 3}})
    EXPECT_EQ(LevelUtils::GetCurrentLv(c.total).level, c.rank) << c.total << " stars";
  EXPECT_EQ(LevelUtils::GetLv(2).name, "Silver");
  EXPECT_EQ(LevelUtils::GetLv(9).level, 3) << "an unknown rank is the highest";
  EXPECT_EQ(LevelUtils::GetValueForLv(9), 60);
}

TEST(LevelUtils, ABadLineIsReportedWithItsIndexAndTheRestLoads) {
  LogCapture log;
  // The reported index counts the header as 0, so the row starting with x is 2 and the one with
  // abc is 3. The last row ends in a carriage return, which must not become part of the name.
  LevelUtils::Load("level,amount,name\n1,10, Spaced name \nx,20,Bad\n2,abc,Bad\n3,40,Third\r\n", "test");
  EXPECT_EQ(log.errors, (std::vector<std::string>{"There is st wrong with level Config: 2",
                                                  "There is st wrong with level Config: 3"}));
  ASSERT_EQ(LevelUtils::All().size(), 2u);
  EXPECT_EQ(LevelUtils::GetLv(1).name, " Spaced name ") << "names are kept as written";
  EXPECT_EQ(LevelUtils::GetLv(3).name, "Third");
}

TEST(LevelUtils, ATableWithoutRanksOrWithARepeatedRankIsRefused) {
  // A good table goes in first, so that the final check can tell whether a refused one replaced
  // it.
  LevelUtils::Load("level,amount,name\n1,10,Kept\n", "test");
  LogCapture log;
  EXPECT_THROW(LevelUtils::Load("level,amount,name\n", "test"), std::runtime_error);
  EXPECT_THROW(LevelUtils::Load("level,amount,name\n1,10,A\n1,20,B\n", "test"), std::runtime_error);
  EXPECT_EQ(LevelUtils::GetLv(1).name, "Kept") << "a refused table leaves the loaded one";
}

TEST(LevelUtils, ShippedRankTableClimbsToTheLastRankWithTheGamesStars) {
  ScopedEnv assets("LUMORA_ASSETS", TestSupport::SourceAssets().string());
  LevelUtils::Load(Resources::LoadRequiredText(LevelUtils::AssetPath), LevelUtils::AssetPath);
  const auto& ranks = LevelUtils::All();
  ASSERT_GE(ranks.size(), 12u);
  // Ranks must be numbered from 1 without gaps, and their amounts must rise strictly, or some rank
  // could never be held.
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    EXPECT_EQ(ranks[i].level, int(i) + 1);
    EXPECT_FALSE(ranks[i].name.empty());
    if (i > 0) {
      EXPECT_GT(ranks[i].amount, ranks[i - 1].amount) << ranks[i].name;
    }
  }
  const GameConfig c = ShippedConfig();
  int allStars = 0;
  for (int maps : c.mapInPack) allStars += maps * Config::TotalStarPerMap;
  // The sum above includes entry 0, the event pack, whose stars do not count towards the climb.
  allStars -= c.mapInPack[0] * Config::TotalStarPerMap;
  EXPECT_EQ(LevelUtils::GetCurrentLv(allStars).level, LevelUtils::MaxLevel().level);
  EXPECT_LT(LevelUtils::GetCurrentLv(allStars - 20).level, LevelUtils::MaxLevel().level)
      << "the last rank asks for nearly every star";
  EXPECT_LE(c.rateUsLv, LevelUtils::MaxLevel().level);
}

TEST(BonusUtils, RowsByLevelAndAnUnknownLevelIsAnError) {
  // Levels come unsorted and with a gap. Fields missing from a row read as 0, and asking for level
  // 3 throws although it lies between the lowest and the highest.
  BonusUtils::Load(R"({"levels": [{"level": 4, "fillPercent": 10, "percentSpeed": 20, "bonusValue": 30},
                                  {"level": 2, "bonusValue": 5}]})",
                   "test");
  EXPECT_EQ(BonusUtils::MinLevel(), 2);
  EXPECT_EQ(BonusUtils::MaxLevel(), 4);
  EXPECT_EQ(BonusUtils::Get(4).percentSpeed, 20);
  EXPECT_EQ(BonusUtils::Get(2).fillPercent, 0);
  EXPECT_THROW(BonusUtils::Get(3), std::out_of_range);
  EXPECT_THROW(BonusUtils::Load(R"({"levels": [{"level": 1}, {"level": 1}]})", "test"), std::runtime_error);
  EXPECT_THROW(BonusUtils::Load(R"({"rows": []})", "test"), std::runtime_error);
  // Neither 1e300 nor -3e9 fits an int. Here that refuses the table, unlike in GameConfig, where
  // the default is kept.
  for (const char* json : {R"({"levels": [{"level": 1e300}]})", R"({"levels": [{"level": 1, "bonusValue": -3e9}]})"}) {
    try {
      BonusUtils::Load(json, "Config/BonusConfig");
      ADD_FAILURE() << json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("Config/BonusConfig: "), std::string::npos) << e.what();
    }
  }

  // An empty list is valid. The reversed limits make a loop from MinLevel to MaxLevel run zero
  // times.
  BonusUtils::Load(R"({"levels": []})", "test");
  EXPECT_EQ(BonusUtils::MinLevel(), INT_MAX);
  EXPECT_EQ(BonusUtils::MaxLevel(), INT_MIN);
}

TEST(BonusUtils, ShippedTableLoads) {
  ScopedEnv assets("LUMORA_ASSETS", TestSupport::SourceAssets().string());
  BonusUtils::Load(Resources::LoadRequiredText(BonusUtils::AssetPath), BonusUtils::AssetPath);
  // Get throws for an unknown level, so this loop also fails if the shipped levels have a gap.
  for (int lv = BonusUtils::MinLevel(); lv <= BonusUtils::MaxLevel(); ++lv)
    EXPECT_GT(BonusUtils::Get(lv).bonusValue, 0);
}

}  // namespace
