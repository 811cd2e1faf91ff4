#include <gtest/gtest.h>

#include <array>

#include "creator/PackCurve.h"
#include "support/TileRecords.h"

using namespace Mahjong;
using TestSupport::FenceRec;
using TestSupport::Rec;

namespace {

CurvePoint Point(int pack, int map, const MapData& m) {
  CurvePoint p;
  p.pack = pack;
  p.map = map;
  p.specials = SpecialsOf(m);
  return p;
}

TEST(PackCurve, FirstAppearancesFollowPackThenMapOrder) {
  MapData plain, panda, collectPanda, frozenBig;
  plain.tiles = {Rec(0, 0, 0), Rec(2, 0, 0)};
  panda.tiles = {Rec(0, 0, 0), Rec(2, 0, 0, 0, ObjectiveType::PandaTile), FenceRec(4, 0, 0)};
  collectPanda = panda;
  collectPanda.playMode = PlayMode::Collect;
  frozenBig.tiles = {Rec(0, 0, 0, 0, ObjectiveType::None, BlockerType::Frozen, PowerupType::Lightning),
                     Rec(2, 0, 0, 0, ObjectiveType::ElephantTile, BlockerType::None, PowerupType::None, 4)};
  EXPECT_EQ(SpecialsOf(plain), std::vector<std::string>{});
  EXPECT_EQ(SpecialsOf(panda), std::vector<std::string>{"PandaTile"});
  EXPECT_EQ(SpecialsOf(frozenBig), (std::vector<std::string>{"BigTile", "ElephantTile", "Frozen", "Lightning"}));
  // Given out of order: pack 2 map 1 comes after pack 1 map 10, whatever the list's order.
  std::vector<CurvePoint> points = {Point(2, 1, collectPanda), Point(1, 10, panda), Point(1, 2, plain),
                                    Point(2, 2, frozenBig)};
  MarkFirstAppearances(points);
  EXPECT_EQ(points[1].firsts, std::vector<std::string>{"PandaTile"});
  EXPECT_EQ(points[0].firsts, std::vector<std::string>{"Collect"});
  EXPECT_TRUE(points[2].firsts.empty());
  EXPECT_EQ(points[3].firsts.size(), 4u);
}

TEST(PackCurve, PackFiguresMeasureTheClimb) {
  std::vector<CurvePoint> points;
  // Pack 1 falls steadily; pack 2 has one late map 10 points easier than two before it, and a tie.
  const double rates[2][5] = {{0.9, 0.8, 0.7, 0.6, 0.5}, {0.6, 0.5, 0.5, 0.6, 0.3}};
  for (int p = 0; p < 2; ++p)
    for (int m = 0; m < 5; ++m) {
      CurvePoint c;
      c.pack = p + 1;
      c.map = m + 1;
      c.winRate = rates[p][m];
      points.push_back(c);
    }
  const auto figures = SummarizePacks(points);
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_DOUBLE_EQ(figures[0].rho, -1.0);
  EXPECT_EQ(figures[0].inversions, 0);
  EXPECT_DOUBLE_EQ(figures[0].median, 0.7);
  // Ranks of the rates 4.5 2.5 2.5 4.5 1 against 1..5: rho = -5 / sqrt(10 * 9).
  EXPECT_NEAR(figures[1].rho, -0.5270, 1e-4);
  EXPECT_EQ(figures[1].inversions, 2);
  EXPECT_DOUBLE_EQ(figures[1].median, 0.5);
}

TEST(PackCurve, DrawsEveryMapInItsColumn) {
  std::vector<CurvePoint> points(3);
  for (int i = 0; i < 3; ++i) points[i].pack = 1, points[i].map = i + 1, points[i].tiles = 10;
  points[0].winRate = 1.0;
  points[1].collect = true;
  points[1].winRate = 0.5;
  points[2].lostToDeal = 0.5;
  const Image image = DrawCurve(points);
  auto colourAt = [&](int x, int y) {
    const uint8_t* p = image.At(x, y);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // Columns of 12 px from x = 56; the win panel spans 400 px upwards from y = 572.
  EXPECT_EQ(colourAt(56 + 6, 572 - 400), (std::array<int, 3>{40, 100, 220}));       // Classic at 100%
  EXPECT_EQ(colourAt(56 + 12 + 6, 572 - 200), (std::array<int, 3>{230, 130, 20}));  // Collect at 50%
  EXPECT_EQ(colourAt(56 + 24 + 6, 572 - 100), (std::array<int, 3>{210, 40, 40}));   // half lost to the deal
  EXPECT_EQ(colourAt(56 + 24 + 6, 572 - 250), (std::array<int, 3>{255, 255, 255}));
}

}  // namespace
