#include "data/GameConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <type_traits>
#include <vector>

#include "base/Log.h"
#include "board/Config.h"
#include "data/JsonNumbers.h"
#include "data/RequiredResource.h"

namespace Mahjong {

namespace {
template <typename T>
void Read(const nlohmann::json& json, const char* name, T& field, std::string_view source) {
  const auto found = json.find(name);
  if (found == json.end() || found->is_null()) return;
  if constexpr (std::is_arithmetic_v<T>) {
    if (!found->is_number()) {
      found->get_to(field);  // the library's own conversion or type error
    } else if (const auto value = JsonNumbers::As<T>(*found)) {
      field = *value;
    } else {
      ErrorLog(
          fmt::format("{}: {} {} is outside the range of the field, {} is kept", source, name, found->dump(), field));
    }
  } else if constexpr (std::is_same_v<T, std::vector<int>>) {
    if (!found->is_array()) found->get_to(field);
    std::vector<int> values;
    for (const auto& item : *found) {
      if (!item.is_number()) {
        item.get_to(values.emplace_back());
        continue;
      }
      const auto value = JsonNumbers::As<int>(item);
      if (!value) {
        ErrorLog(fmt::format("{}: {} holds {}, outside the range of the field, the list is left as it was", source,
                             name, item.dump()));
        return;
      }
      values.push_back(*value);
    }
    field = std::move(values);
  } else {
    found->get_to(field);
  }
}
}  // namespace

GameConfig GameConfig::Parse(std::string_view text, std::string_view source) {
  GameConfig c;
  try {
    const auto json = nlohmann::json::parse(text);
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    Read(json, "powerUpHintNb", c.powerUpHintNb, source);
    Read(json, "powerUpMatchNb", c.powerUpMatchNb, source);
    Read(json, "matchedTilesScore", c.matchedTilesScore, source);
    Read(json, "totalPack", c.totalPack, source);
    Read(json, "undoCost", c.undoCost, source);
    Read(json, "shuffleCost", c.shuffleCost, source);
    Read(json, "hintCost", c.hintCost, source);
    Read(json, "displayCost", c.displayCost, source);
    Read(json, "maxDailyCount", c.maxDailyCount, source);
    Read(json, "totalTileset", c.totalTileset, source);
    Read(json, "bgmNames", c.bgmNames, source);
    Read(json, "mapInPack", c.mapInPack, source);
    Read(json, "camWaitTime", c.camWaitTime, source);
    Read(json, "settingTrackFinishCount", c.settingTrackFinishCount, source);
    Read(json, "storeMinStar", c.storeMinStar, source);
    Read(json, "androidStoreId", c.androidStoreId, source);
    Read(json, "appleStoreId", c.appleStoreId, source);
    Read(json, "rateUsLv", c.rateUsLv, source);
    Read(json, "androidBannerId", c.androidBannerId, source);
    Read(json, "iosBannerId", c.iosBannerId, source);
    Read(json, "androidInterstitialId", c.androidInterstitialId, source);
    Read(json, "iosInterstitialId", c.iosInterstitialId, source);
    Read(json, "androidVideoId", c.androidVideoId, source);
    Read(json, "iosVideoId", c.iosVideoId, source);
    Read(json, "interstitailRatio", c.interstitailRatio, source);
    Read(json, "remoteConfigUrl", c.remoteConfigUrl, source);
    Read(json, "reviewUrl", c.reviewUrl, source);
    Read(json, "tutorials", c.tutorials, source);
  } catch (const std::exception& e) {
    throw std::runtime_error(fmt::format("{}: {}", source, e.what()));
  }
  return c;
}

void GameConfigValues::EnsureLoaded() {
  if (IsLoaded) return;
  Apply(GameConfig::Parse(Resources::LoadRequiredText(AssetPath), AssetPath));
}

void GameConfigValues::Apply(const GameConfig& c) {
  Config::PowerUpHintNb = c.powerUpHintNb;
  Config::PowerUpMatchNb = c.powerUpMatchNb;
  Config::MatchedTilesScore = c.matchedTilesScore;
  TotalPack = c.totalPack;
  UndoCost = c.undoCost;
  ShuffleCost = c.shuffleCost;
  HintCost = c.hintCost;
  DisplayCost = c.displayCost;
  MaxDailyCount = c.maxDailyCount;
  TotalTileset = c.totalTileset;
  BgmNames = c.bgmNames;
  MapInPack = c.mapInPack;
  CamWaitTime = c.camWaitTime;
  SettingTrackFinishCount = c.settingTrackFinishCount;
  StoreMinStar = c.storeMinStar;
  AndroidStoreId = c.androidStoreId;
  AppleStoreId = c.appleStoreId;
  RateUsLv = c.rateUsLv;
  RemoteConfigUrl = c.remoteConfigUrl;
  ReviewUrl = c.reviewUrl;
  Tutorials = c.tutorials;
  IsLoaded = true;
}

int GameConfigValues::GetTotalMapInPack(int packId) {
  EnsureLoaded();
  return packId >= 0 && packId < int(MapInPack.size()) ? MapInPack[std::size_t(packId)] : 0;
}

}  // namespace Mahjong
