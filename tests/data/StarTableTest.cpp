#include <gtest/gtest.h>

#include "data/StarTable.h"
#include "support/TestSupport.h"

namespace {

using namespace Mahjong;

constexpr const char* Table =
    "map,star1,star2,star3,max\n"
    "1,40,80,120,150\n"
    "2,45.5,90,135.25,180\r\n"
    "3,150,abc,450,600\n";

TEST(StarTable, LineNHoldsMapN) {
  const StarValues one = DataUtils::LoadStar(Table, 1);
  EXPECT_EQ(one.star1, 40);
  EXPECT_EQ(one.star2, 80);
  EXPECT_EQ(one.star3, 120);
  EXPECT_EQ(one.max, 150);
  const StarValues two = DataUtils::LoadStar(Table, 2);
  // 45.5 and 135.25 have exact binary forms, so comparing floats for equality is sound here.
  EXPECT_EQ(two.star1, 45.5f);
  EXPECT_EQ(two.star3, 135.25f);
  EXPECT_EQ(two.max, 180) << "a line written with CR LF reads the same";
}

TEST(StarTable, AFieldThatIsNotANumberCountsAsZero) {
  const StarValues three = DataUtils::LoadStar(Table, 3);
  EXPECT_EQ(three.star1, 150);
  EXPECT_EQ(three.star2, 0);
  EXPECT_EQ(three.star3, 450);
  EXPECT_EQ(three.max, 600);
}

TEST(StarTable, AMissingLineOrFieldIsAnErrorNamingTheTable) {
  // Map 4 is just past the last row; the newline that ends the table must not count as a row for
  // it.
  for (int mapId : {4, 40, -1}) EXPECT_THROW(DataUtils::LoadStar(Table, mapId, "Packs/9/star"), std::runtime_error);
  try {
    // Three fields fill the map, star1 and star2, leaving star3 and max absent.
    DataUtils::LoadStar("h\n1,2,3\n", 1, "Packs/9/star");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("Packs/9/star"), std::string::npos);
  }
}

TEST(StarTable, AValueThatIsNotFiniteIsRefused) {
  // The usual C number parsers accept nan and inf in either case, so a successful parse is not
  // enough.
  for (const char* line : {"1,nan,80,120,150", "1,40,80,120,inf", "1,40,-INF,120,150", "1,40,80,NaN,150"}) {
    SCOPED_TRACE(line);
    EXPECT_THROW(DataUtils::LoadStar(std::string("h\n") + line, 1, "Packs/9/star"), std::runtime_error);
  }
}

TEST(StarTable, PackagedTableIsFoundByPackId) {
  TestSupport::TempFolder assets;
  std::filesystem::create_directories(assets.path() / "Packs" / "2");
  TestSupport::WriteAll(assets.path() / "Packs" / "2" / "star.csv", Table);
  TestSupport::ScopedEnv env("LUMORA_ASSETS", assets.path().string());
  EXPECT_EQ(DataUtils::LoadStar(2, 1).max, 150);
  EXPECT_THROW(DataUtils::LoadStar(3, 1), std::runtime_error);
}

}  // namespace
