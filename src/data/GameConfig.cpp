/*
 * Turns JSON settings text into a GameConfig and publishes it as static values. EnsureLoaded
 * fetches the packaged text, Parse fills a local object from it and Apply copies that into the
 * statics and marks them loaded. Parsing finishes before anything is copied, so a damaged asset
 * leaves the earlier values in place. The statics have no lock, so loading has to be over before
 * other threads read them.
 */
#include "data/GameConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

#include "board/Config.h"
#include "data/RequiredResource.h"

namespace Mahjong {

namespace {
// A missing key or a JSON null leaves the field at its default. A value of the wrong type, such as
// a string for an int, makes get_to throw.
template <typename T>
void Read(const nlohmann::json& json, const char* name, T& field) {
  // find is used because operator[] on a const object requires the key to exist.
  const auto found = json.find(name);
  if (found != json.end() && !found->is_null()) found->get_to(field);
}
}  // namespace

GameConfig GameConfig::Parse(std::string_view text, std::string_view source) {
  GameConfig c;
  try {
    const auto json = nlohmann::json::parse(text);
    // Text such as [] is valid JSON, but find would match nothing in it and every setting would
    // silently keep its default.
    if (!json.is_object()) throw std::runtime_error("not a JSON object");
    Read(json, "powerUpHintNb", c.powerUpHintNb);
    Read(json, "powerUpMatchNb", c.powerUpMatchNb);
    Read(json, "matchedTilesScore", c.matchedTilesScore);
    Read(json, "totalPack", c.totalPack);
    Read(json, "undoCost", c.undoCost);
    Read(json, "shuffleCost", c.shuffleCost);
    Read(json, "hintCost", c.hintCost);
    Read(json, "displayCost", c.displayCost);
    Read(json, "maxDailyCount", c.maxDailyCount);
    Read(json, "totalTileset", c.totalTileset);
    Read(json, "bgmNames", c.bgmNames);
    Read(json, "mapInPack", c.mapInPack);
    Read(json, "camWaitTime", c.camWaitTime);
    Read(json, "settingTrackFinishCount", c.settingTrackFinishCount);
    Read(json, "storeMinStar", c.storeMinStar);
    Read(json, "androidStoreId", c.androidStoreId);
    Read(json, "appleStoreId", c.appleStoreId);
    Read(json, "rateUsLv", c.rateUsLv);
    Read(json, "androidBannerId", c.androidBannerId);
    Read(json, "iosBannerId", c.iosBannerId);
    Read(json, "androidInterstitialId", c.androidInterstitialId);
    Read(json, "iosInterstitialId", c.iosInterstitialId);
    Read(json, "androidVideoId", c.androidVideoId);
    Read(json, "iosVideoId", c.iosVideoId);
    Read(json, "interstitailRatio", c.interstitailRatio);
    Read(json, "remoteConfigUrl", c.remoteConfigUrl);
    Read(json, "reviewUrl", c.reviewUrl);
    Read(json, "tutorials", c.tutorials);
  } catch (const std::exception& e) {
    // Syntax and type errors both end up here and leave as one exception type with the source in
    // front; the half-filled c is dropped.
    throw std::runtime_error(fmt::format("{}: {}", source, e.what()));
  }
  return c;
}

// Values set earlier through Apply count as loaded, so the asset does not replace them.
void GameConfigValues::EnsureLoaded() {
  if (IsLoaded) return;
  Apply(GameConfig::Parse(Resources::LoadRequiredText(AssetPath), AssetPath));
}

// A new setting needs a default in GameConfig, a Read line in Parse and a copy here; without the
// copy its static stays at its initial value.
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
  // Set last, so the values count as loaded only once all the copies are done.
  IsLoaded = true;
}

int GameConfigValues::GetTotalMapInPack(int packId) {
  EnsureLoaded();
  // With MapInPack {0, 20, 30}, pack 2 gives 30, while packs 3 and -1 give 0. The sign is tested
  // before the cast, which would turn -1 into a huge index.
  return packId >= 0 && packId < int(MapInPack.size()) ? MapInPack[std::size_t(packId)] : 0;
}

}  // namespace Mahjong
