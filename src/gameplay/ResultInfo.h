#pragma once
// The outcome of one play, handed to the app flow at a win or a pause.

namespace Mahjong {

class PlayInfo;
struct StarInfo;

struct ResultInfo {
  // previousFinishCount: the finished count the progress database holds for the map (0 without a record).
  ResultInfo(int packId, int mapId, bool isDaily, int star, float speed, bool finished, int previousFinishCount)
      : packId(packId),
        mapId(mapId),
        star(star),
        speed(speed),
        finishCount((finished ? 1 : 0) + previousFinishCount),
        isDaily(isDaily) {}

  // (maxPoint - seconds left) + MatchedTilesScore x totalTile x 0.5 x totalTile.
  static float Speed(const PlayInfo& playInfo, const StarInfo& starInfo, float matchedTilesScore);

  const int packId;
  const int mapId;
  const int star;
  const float speed;
  const int finishCount;
  const bool isDaily;
};

}  // namespace Mahjong
