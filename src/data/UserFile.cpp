/*
 * Translates between UserData and the FlatBuffers profile file. Save builds the whole table in
 * memory before writing it to the profile path. LoadFrom settles whether the file is missing or
 * damaged before it touches the object, then copies the fields one by one, bringing most counters
 * into range.
 */
#include "data/UserFile.h"

#include <fmt/format.h>

#include <climits>
#include <string>
#include <system_error>

#include "base/Log.h"
#include "data/DataPaths.h"
#include "data/PlayerFile.h"
#include "data/UserData.h"
#include "data/ValueRange.h"
#include "data/user_generated.h"

namespace General::DataUtils {

using Mahjong::DataUtils::InRange;

namespace {
constexpr std::size_t BuilderCapacity = 1024;
}

void Save(const UserData& u) {
  flatbuffers::FlatBufferBuilder builder(BuilderCapacity);
  // Strings must be created before the table that refers to them is begun, since FlatBuffers does
  // not allow nested building.
  const auto currentEvent = builder.CreateString(u.currentEvent);
  const auto bgmName = builder.CreateString(u.bgmName);
  // The arguments go by position and differ from the order in UserData: music comes before sound,
  // for instance. Neighbours often share a type, so two swapped ones would compile and store each
  // value under the other's field.
  const auto root = SharedData::Data::CreateDUser(
      builder, u.currentStar, u.currentPack, u.currentMap, u.lastDailyTime, u.currentDailyLeft, u.hasMusic, u.hasSound,
      u.currentSkin, u.seeSelectTutorial, u.seeStartChallengeTutorial, u.seeEndChallengeTutorial,
      u.challengeTutorialStep, u.rateCount, u.isShowingRate, u.isRated, currentEvent, u.playCount, u.lastTimeOpen,
      u.localRating, u.isTutorial1, u.isTutorial2, u.rateBtnPress, bgmName, u.openGameCount, u.countedStars, u.uiScale,
      u.reduceMotion);
  builder.Finish(root);
  const auto path = Config::LocalDataPath();
  std::filesystem::create_directories(path.parent_path());
  Mahjong::DataUtils::SavePlayerFile(path, {builder.GetBufferPointer(), builder.GetSize()},
                                     Mahjong::DataUtils::IsFlatBuffer<SharedData::Data::DUser>);
}

LoadStatus LoadFrom(const std::filesystem::path& path, UserData& u) {
  std::error_code ec;
  // Tested first because the empty result of ReadPlayerFile below is reported as Damaged.
  if (!std::filesystem::exists(path, ec)) return LoadStatus::Missing;
  const auto bytes = Mahjong::DataUtils::ReadPlayerFile(path, Mahjong::DataUtils::IsFlatBuffer<SharedData::Data::DUser>,
                                                        "the profile starts fresh");
  if (!bytes) return LoadStatus::Damaged;
  const auto* d = flatbuffers::GetRoot<SharedData::Data::DUser>(bytes->data());
  const std::string source = path.string();
  u.hasSound = d->sound();
  u.hasMusic = d->music();
  u.currentSkin = InRange(d->currentSkin(), 0, INT_MAX, source, "currentSkin");
  u.currentStar = InRange(d->totalStar(), 0, INT_MAX, source, "totalStar");
  // Anything below 2 becomes the first pack without a log line: 0 and -4 both read as 1, while 2
  // stays 2.
  u.currentPack = d->currentPack() < 2 ? UserData::StartPackIdx : d->currentPack();
  u.currentMap = InRange(d->currentMap(), 0, INT_MAX, source, "currentMap");
  u.lastDailyTime = d->lastDailyTime();
  u.currentDailyLeft = InRange(d->currentDailyLeft(), 0, INT_MAX, source, "currentDailyLeft");
  u.seeSelectTutorial = d->selectTutorial();
  u.seeStartChallengeTutorial = d->startChallengeTutorial();
  u.seeEndChallengeTutorial = d->endChallengeTutorial();
  u.challengeTutorialStep = InRange(d->challengeTutorial(), 0, INT_MAX, source, "challengeTutorial");
  u.rateCount = InRange(d->rateCount(), 0, INT_MAX, source, "rateCount");
  u.isShowingRate = d->isShowingRate();
  u.isRated = d->isRated();
  // A string that the file does not hold comes back as null and is read as empty. For bgmName,
  // UserData::LoadFrom then puts the default in place of the empty name.
  u.currentEvent = d->currentEvent() ? d->currentEvent()->str() : std::string();
  u.playCount = InRange(d->playCount(), 0, INT_MAX, source, "playCount");
  u.lastTimeOpen = d->lastTimeOpen();
  u.localRating = d->localRating();
  u.isTutorial1 = d->isTutorial1();
  u.isTutorial2 = d->isTutorial2();
  u.rateBtnPress = InRange(d->rateBtnPress(), 0, INT_MAX, source, "rateBtnPress");
  u.bgmName = d->bgmName() ? d->bgmName()->str() : std::string();
  u.openGameCount = InRange(d->openGameCount(), 0, INT_MAX, source, "openGameCount");
  // -1 must pass, as ReconcileStars takes it to mean that the total already holds the packs'
  // stars. With 30 stars in the packs, -1 adds none, but a value raised to 0 would add all 30
  // again.
  u.countedStars = InRange(d->countedStars(), -1, INT_MAX, source, "countedStars");
  u.uiScale = d->uiScale();
  if (u.uiScale < UserData::UiScaleMin || u.uiScale > UserData::UiScaleMax) {
    // Not clamped: a damaged value says nothing of the size the player wanted.
    Mahjong::ErrorLog(
        fmt::format("{}: uiScale {} is out of range, read as {}", source, u.uiScale, UserData::UiScaleMin));
    u.uiScale = UserData::UiScaleMin;
  }
  u.reduceMotion = d->reduceMotion();
  return LoadStatus::Loaded;
}

// Missing and Damaged both give false, and unlike UserData::Load this resets nothing.
bool Load(UserData& userData) { return LoadFrom(Config::LocalDataPath(), userData) == LoadStatus::Loaded; }

// Removing a file that does not exist is no error. A UserData in memory keeps its values, and its
// next Save makes the file again.
void Clear() { std::filesystem::remove(Config::LocalDataPath()); }

bool HasData() {
  std::error_code ec;
  return std::filesystem::exists(Config::LocalDataPath(), ec);
}

}  // namespace General::DataUtils
