// The dealer: layer bands, pairing, band trials with their failure counter, column count.

#include <map>
#include <vector>

#include "board/BoardTestSupport.h"
#include "board/BotController.h"
#include "board/ShuffleUtils.h"
#include "board/TileUtils.h"

namespace TestSupport {
namespace {

class ShuffleUtilsTest : public BoardTest {
 protected:
  void SetUp() override { Utils::Rand().Seed(11); }

  // Records side by side on the given layers, none covering another.
  static std::vector<TileData> OnLayers(const std::vector<int>& layers) {
    std::vector<TileData> records;
    for (size_t i = 0; i < layers.size(); ++i) {
      const int n = static_cast<int>(i);
      records.push_back(Rec(2 * (n % 7), 2 * (n / 7), layers[i], 99));
    }
    return records;
  }
  static std::vector<int> Types(const std::vector<TileData>& records) {
    std::vector<int> types;
    for (const TileData& r : records) types.push_back(r.type);
    return types;
  }
  static std::map<int, int> KindCounts(const std::vector<TileData>& records) {
    std::map<int, int> counts;
    for (const TileData& r : records) ++counts[r.type];
    return counts;
  }

  BotController bot;
};

// A getType that hands out 0, 1, 2, ... shows which records were paired together.
GetTypeFn Counter() {
  return [next = 0]() mutable { return next++; };
}

TEST_F(ShuffleUtilsTest, BandsStartOnlyAfterAnEvenNumberOfRecords) {
  // The first layer-1 record comes after three records, so it joins band 0.
  std::vector<TileData> records = OnLayers({0, 0, 0, 1, 1, 1, 1, 1});
  ShuffleUtils::ShuffleTileType(records.data(), 8, Counter());
  const std::vector<int> types = Types(records);
  EXPECT_EQ(types[0], 0);  // a band's first record opens its first pair
  EXPECT_EQ(types[4], 2);
  EXPECT_EQ(KindCounts({records.begin(), records.begin() + 4}), (std::map<int, int>{{0, 2}, {1, 2}}));
  EXPECT_EQ(KindCounts({records.begin() + 4, records.end()}), (std::map<int, int>{{2, 2}, {3, 2}}));
}

TEST_F(ShuffleUtilsTest, BandNumberRisesOneStepAtATime) {
  // Layer 2 right after layer 0: the layer-2 records make two bands of two.
  std::vector<TileData> records = OnLayers({0, 0, 0, 0, 2, 2, 2, 2});
  ShuffleUtils::ShuffleTileType(records.data(), 8, Counter());
  const std::vector<int> types = Types(records);
  EXPECT_EQ(KindCounts({records.begin(), records.begin() + 4}), (std::map<int, int>{{0, 2}, {1, 2}}));
  EXPECT_EQ((std::vector<int>(types.begin() + 4, types.end())), (std::vector<int>{2, 2, 3, 3}));
}

TEST_F(ShuffleUtilsTest, OnlyPlainTilesAndChameleonsAreDealtAndOnlyTheFirstTotal) {
  std::vector<TileData> records = OnLayers({0, 0, 0, 0, 0});
  records[1].objectiveType = ObjectiveType::PandaTile;
  records[2].objectiveType = ObjectiveType::CharmeleonTile;
  records[3].objectiveType = ObjectiveType::RabbitTile;
  ShuffleUtils::ShuffleTileType(records.data(), 4);
  EXPECT_EQ(records[1].type, 99);
  EXPECT_EQ(records[3].type, 99);
  EXPECT_EQ(records[4].type, 99);  // beyond total
  EXPECT_LT(records[0].type, TileUtils::MaxNormalTile());
  EXPECT_EQ(records[0].type, records[2].type);
}

TEST_F(ShuffleUtilsTest, PlainDealGivesBothTilesOfAPairOneKindAndRepeatsWithItsSeed) {
  std::vector<int> layers;
  for (int i = 0; i < 40; ++i) layers.push_back(i / 14);
  std::vector<TileData> records = OnLayers(layers);
  Utils::Rand().Seed(5);
  ShuffleUtils::ShuffleTileType(records.data(), 40);
  for (const auto& [kind, count] : KindCounts(records)) {
    EXPECT_GE(kind, 0);
    EXPECT_LT(kind, TileUtils::MaxNormalTile());
    EXPECT_EQ(count % 2, 0) << kind;
  }
  std::vector<TileData> again = OnLayers(layers);
  Utils::Rand().Seed(5);
  ShuffleUtils::ShuffleTileType(again.data(), 40);
  EXPECT_EQ(Types(again), Types(records));
}

// Dealing the same records again takes their split into bands again: a record whose layer
// or role changed in between must move band, as on a fresh copy of the records.
TEST_F(ShuffleUtilsTest, RecordsDealtAgainAfterAChangeSplitAsAFreshCopy) {
  struct Change {
    const char* name;
    void (*apply)(TileData&);
  };
  const Change changes[] = {
      {"layer raised", [](TileData& r) { r.gridL = 1; }},
      {"no longer dealt", [](TileData& r) { r.objectiveType = ObjectiveType::PandaTile; }},
      {"dealt again", [](TileData& r) { r.objectiveType = ObjectiveType::None; }},
  };
  std::vector<TileData> records = OnLayers({0, 0, 0, 0, 1, 1, 1, 1});
  for (const Change& change : changes) {
    ShuffleUtils::ShuffleTileType(records.data(), 8, Counter());
    change.apply(records[2]);
    std::vector<TileData> fresh = records;
    Utils::Rand().Seed(3);
    ShuffleUtils::ShuffleTileType(records.data(), 8, Counter());
    Utils::Rand().Seed(3);
    ShuffleUtils::ShuffleTileType(fresh.data(), 8, Counter());
    EXPECT_EQ(Types(records), Types(fresh)) << change.name;
  }
}

// Each pair is the band's first waiting record and the one at the drawn place among the
// others, in list order: dealt the plain way, erasing both from a list.
TEST_F(ShuffleUtilsTest, EachPairTakesTheRecordAtTheDrawnPlaceInTheWaitingList) {
  for (const int count : {7, 64, 65, 130, 287, 288}) {
    std::vector<TileData> records = OnLayers(std::vector<int>(static_cast<size_t>(count), 0));
    Utils::Rand().Seed(static_cast<uint64_t>(count));
    ShuffleUtils::ShuffleTileType(records.data(), count, Counter());
    std::vector<int> expected(static_cast<size_t>(count));
    std::vector<int> waiting;
    for (int i = 0; i < count; ++i) waiting.push_back(i);
    Utils::Rand().Seed(static_cast<uint64_t>(count));
    for (int kind = 0; !waiting.empty(); ++kind) {
      expected[static_cast<size_t>(waiting.front())] = kind;
      waiting.erase(waiting.begin());
      if (waiting.empty()) break;
      const int j = Utils::Rand().Next(static_cast<int>(waiting.size()));
      expected[static_cast<size_t>(waiting[static_cast<size_t>(j)])] = kind;
      waiting.erase(waiting.begin() + j);
    }
    EXPECT_EQ(Types(records), expected) << count << " records";
  }
}

// Deals with the caller's word take the kept split without looking at the records: they
// deal as plain deals do, also when another split was kept on the thread in between.
TEST_F(ShuffleUtilsTest, DealsWithASplitWordDealAsPlainDeals) {
  std::vector<TileData> records = OnLayers({0, 0, 0, 0, 1, 1, 1, 1, 1, 2});
  std::vector<std::vector<int>> expected;
  for (uint64_t seed = 0; seed < 4; ++seed) {
    std::vector<TileData> fresh = records;
    Utils::Rand().Seed(seed);
    ShuffleUtils::ShuffleTileType(fresh.data(), 10);
    expected.push_back(Types(fresh));
  }
  std::vector<TileData> other = OnLayers({0, 1, 1, 1});
  uint64_t split = 0;
  for (uint64_t seed = 0; seed < 4; ++seed) {
    if (seed == 2) ShuffleUtils::ShuffleTileType(other.data(), 4);
    Utils::Rand().Seed(seed);
    ShuffleUtils::ShuffleTileType(records.data(), 10, split);
    EXPECT_EQ(Types(records), expected[seed]) << "seed " << seed;
  }
}

TEST_F(ShuffleUtilsTest, AnEmptyBandBetweenTwoOthersIsPassedOver) {
  // Layer 1 holds only pandas, so band 1 gets no record.
  std::vector<TileData> records = OnLayers({0, 0, 1, 1, 2, 2});
  records[2].objectiveType = records[3].objectiveType = ObjectiveType::PandaTile;
  ShuffleUtils::ShuffleTileType(records.data(), 6, Counter());
  EXPECT_EQ(Types(records), (std::vector<int>{0, 0, 99, 99, 1, 1}));
  ShuffleUtils::ShuffleTileType(bot, controller, records.data(), 6, Counter(), nullptr);
  EXPECT_EQ(Types(records), (std::vector<int>{0, 0, 99, 99, 1, 1}));
}

TEST_F(ShuffleUtilsTest, AnOddRecordLeftOverGetsAKindOfItsOwn) {
  std::vector<TileData> records = OnLayers({0, 0, 0});
  ShuffleUtils::ShuffleTileType(records.data(), 3, Counter());
  EXPECT_EQ(KindCounts(records), (std::map<int, int>{{0, 2}, {1, 1}}));
}

// Band 0: A on layer 0, C and D beside it, B on top of A; band 1: two free layer-1 tiles.
// Band 0 is stuck exactly when A and B get one kind (B then covers its only partner).
std::vector<TileData> SometimesStuckBand() {
  return {Rec(0, 0, 0, 99), Rec(4, 0, 0, 99), Rec(8, 0, 0, 99), Rec(0, 0, 1, 99), Rec(4, 6, 1, 99), Rec(8, 6, 1, 99)};
}

TEST_F(ShuffleUtilsTest, RejectedBandIsDealtAgainFromItsBackupUntilItsTrialPasses) {
  int rejectedDeals = 0;
  for (uint64_t seed = 0; seed < 12; ++seed) {
    std::vector<TileData> records = SometimesStuckBand();
    Utils::Rand().Seed(seed);
    std::vector<int> rejectedBands;
    ShuffleUtils::ShuffleTileType(bot, controller, records.data(), 6, Counter(), [&](BandLists& lists, int band) {
      rejectedBands.push_back(band);
      EXPECT_EQ(lists[band].Count(), 4);  // the whole band is back, ready to deal again
      EXPECT_EQ(lists[1].Count(), 2);
    });
    EXPECT_EQ(controller.GetTiles().Count(), 0);
    for (int band : rejectedBands) EXPECT_EQ(band, 0);
    rejectedDeals += !rejectedBands.empty();
    // What was accepted passes its trial.
    Build({records.begin(), records.begin() + 4});
    EXPECT_TRUE(bot.PlaySmart(controller)) << "seed " << seed;
    controller.Clear(true);
  }
  EXPECT_GT(rejectedDeals, 0);
}

TEST_F(ShuffleUtilsTest, AfterOneHundredAndOneRejectionsEveryLaterBandIsAcceptedUntried) {
  // Bands: {A, B on A}, {C, D on C}, {E, F}; the first two can never be cleared alone.
  std::vector<TileData> records = {Rec(0, 0, 0, 99), Rec(0, 0, 1, 99), Rec(4, 0, 1, 99),
                                   Rec(4, 0, 2, 99), Rec(8, 0, 2, 99), Rec(12, 0, 2, 99)};
  std::vector<int> rejectedBands;
  ShuffleUtils::ShuffleTileType(bot, controller, records.data(), 6, Counter(),
                                [&](BandLists&, int band) { rejectedBands.push_back(band); });
  EXPECT_EQ(rejectedBands, std::vector<int>(101, 0));
  EXPECT_EQ(controller.GetTiles().Count(), 0);
}

TEST_F(ShuffleUtilsTest, TheLastBandIsNeverTried) {
  std::vector<TileData> records = {Rec(0, 0, 0, 99), Rec(0, 0, 1, 99)};
  int rejections = 0;
  ShuffleUtils::ShuffleTileType(bot, controller, records.data(), 2, Counter(), [&](BandLists&, int) { ++rejections; });
  EXPECT_EQ(rejections, 0);
  EXPECT_EQ(Types(records), (std::vector<int>{0, 0}));
}

TEST_F(ShuffleUtilsTest, PlainCheckedDealPairsEveryBandWithinItself) {
  std::vector<TileData> records = SometimesStuckBand();
  ShuffleUtils::ShuffleTileType(bot, controller, records.data(), 6);
  EXPECT_EQ(records[4].type, records[5].type);
  for (const auto& [kind, count] : KindCounts({records.begin(), records.begin() + 4})) EXPECT_EQ(count % 2, 0) << kind;
}

TEST_F(ShuffleUtilsTest, TotalColumnCountsDistinctCellsFromTheSecondRecordOn) {
  const std::vector<TileData> three = {Rec(2, 2, 0), Rec(2, 2, 1), Rec(4, 2, 0)};
  EXPECT_EQ(ShuffleUtils::GetTotalColumn(three.data(), 3), 2);
  const std::vector<TileData> two = {Rec(4, 2, 0), Rec(2, 2, 0)};
  EXPECT_EQ(ShuffleUtils::GetTotalColumn(two.data(), 2), 1);
  EXPECT_EQ(ShuffleUtils::GetTotalColumn(two.data(), 0), 0);
}

}  // namespace
}  // namespace TestSupport
