// The compact game's roles kept with a layout: what of a record a game reads besides its kind
// (its shape), kept from one game and taken again by the next on records of the same shapes,
// with only the kinds taken anew.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/PlainTrial.h"
#include "board/TileData.h"
#include "board/TileUtils.h"

namespace Mahjong {

// Packs what Take reads of a record besides its kind, so TakeRecords can compare a whole board's
// roles with one memcmp. The objective fills bits 0 to 3 and the blocker bits 4 to 6, so a value
// plus one must fit its field. A power-up counts only as there or not. For example, objective
// value 2, blocker value 0, no power-up and face up give 3 + 16 + 256 = 275.
uint32_t PlainTrial::RoleKey(const TileData& record) {
  return static_cast<uint32_t>(static_cast<int>(record.objectiveType) + 1) |
         static_cast<uint32_t>(static_cast<int>(record.blockerType) + 1) << 4 |
         static_cast<uint32_t>(record.powerupType != PowerupType::None) << 7 | static_cast<uint32_t>(record.isUp) << 8;
}

namespace {

// The record's fields that a shape holds lie in three runs.
static_assert(offsetof(TileData, height) == offsetof(TileData, width) + 4 &&
              offsetof(TileData, gridX) == offsetof(TileData, width) + 8 &&
              offsetof(TileData, gridY) == offsetof(TileData, width) + 12);
// ShapeOf and HasShape read both fields with one eight-byte Load, so they must stay adjacent.
static_assert(offsetof(TileData, blockerType) == offsetof(TileData, objectiveType) + 4);

// Two fields of a run from the record's bytes.
uint64_t Load(const TileData& record, size_t offset) {
  uint64_t word;
  // Copying the bytes avoids any alignment or aliasing demand on the record.
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof word);
  return word;
}

}  // namespace

// HasShape must compare the same fields as are read here. The power-up is held by its exact type,
// so a record with another power-up fails HasShape but can still agree in RoleKey.
PlainTrial::Shape PlainTrial::ShapeOf(const TileData& record) {
  return {Load(record, offsetof(TileData, width)),         Load(record, offsetof(TileData, gridX)),
          Load(record, offsetof(TileData, objectiveType)), static_cast<uint32_t>(record.gridL),
          static_cast<uint32_t>(record.powerupType),       static_cast<uint32_t>(record.isUp)};
}

// The XOR of equal fields is zero, so the OR of them all is zero only when every field agrees. A
// width of 2 against a kept 4 leaves 6 and fails.
bool PlainTrial::HasShape(const TileData& record, const Shape& shape) {
  // A kind below zero is never played (it was not when the shape was kept).
  return ((Load(record, offsetof(TileData, width)) ^ shape.size) |
          (Load(record, offsetof(TileData, gridX)) ^ shape.place) |
          (Load(record, offsetof(TileData, objectiveType)) ^ shape.roles) |
          ((static_cast<uint32_t>(record.gridL) ^ shape.layer) |
           (static_cast<uint32_t>(record.powerupType) ^ shape.powerup) |
           (static_cast<uint32_t>(record.isUp) ^ shape.up) | static_cast<uint32_t>(record.type) >> 31)) == 0;
}

// Must run after Take, Start and the first turning over, but before a move is played: the searches
// shorten the live slot lists, and the next game needs them whole.
void PlainTrial::KeepRoles(Roles& roles, const TileData* const* records, int n) const {
  const size_t bytes = static_cast<size_t>(n);
  int objectives = 0;
  // Stays INT_MIN when there are no records.
  int maxLayer = INT_MIN;
  for (int i = 0; i < n; ++i) {
    const size_t slot = static_cast<size_t>(i);
    const TileData& r = *records[i];
    roles.shapes[slot] = ShapeOf(r);
    // The same cases in which Take gives NeverMatches whatever the kind: a power-up, an animal or
    // the fence. It must be exactly 0 or 1, because TakeKinds negates it into a mask.
    roles.neverMatches[slot] = static_cast<uint8_t>((unmatchable_[slot] | animal_[slot]) != 0 || i == layout_->fence);
    objectives += r.objectiveType != ObjectiveType::None && r.objectiveType != ObjectiveType::FenceTile;
    maxLayer = std::max(maxLayer, r.gridL);
  }
  roles.objectives = objectives;
  roles.maxLayer = maxLayer;
  std::memcpy(roles.key.data(), roleKeys_.data(), sizeof(uint32_t) * bytes);
  std::memcpy(roles.normal.data(), normal_.data(), bytes);
  std::memcpy(roles.chameleon.data(), chameleon_.data(), bytes);
  std::memcpy(roles.frozen.data(), frozen_.data(), bytes);
  std::memcpy(roles.unmatchable.data(), unmatchable_.data(), bytes);
  std::memcpy(roles.flip.data(), flip_.data(), bytes);
  std::memcpy(roles.byKind.data(), byKind_.data(), bytes);
  std::memcpy(roles.wrap.data(), wrap_.data(), bytes);
  std::memcpy(roles.fourSided.data(), fourSided_.data(), bytes);
  // These two hold the state after the free flip tiles were turned over. TakeRoles leaves them
  // out; its callers copy them back themselves.
  std::memcpy(roles.up.data(), up_.data(), bytes);
  std::memcpy(roles.free.data(), free_.data(), bytes);
  std::memcpy(roles.plainable.data(), plainable_.data(), bytes);
  std::memcpy(roles.animal.data(), animal_.data(), bytes);
  std::memcpy(roles.leaver.data(), leaver_.data(), bytes);
  std::memcpy(roles.specified.data(), specified_.data(), bytes);
  std::copy_n(specifiedSlots_.begin(), specifiedCount_, roles.specifiedSlots.begin());
  std::copy_n(chameleonSlots_.begin(), chameleonCount_, roles.chameleonSlots.begin());
  std::copy_n(blockerSlots_.begin(), blockerCount_, roles.blockerSlots.begin());
  std::copy_n(flipSlots_.begin(), flipCount_, roles.flipSlots.begin());
  roles.chameleonCount = chameleonCount_;
  roles.blockerCount = blockerCount_;
  roles.flipCount = flipCount_;
  roles.specifiedCount = specifiedCount_;
  roles.frozenLeft = frozenLeft_;
  roles.wrapsLeft = wrapsLeft_;
  roles.blockers = blockers_;
  roles.hasObjective = hasObjective_;
  roles.hasFlip = hasFlip_;
  roles.hasLeavers = hasLeavers_;
  // LayoutOf clears this when it gives the layout to other places, so old roles are not taken for
  // them.
  roles.kept = true;
}

// Restores everything but the kinds, so TakeKinds must follow: ResetRoles has emptied the class
// chains that it fills.
void PlainTrial::TakeRoles(const Roles& roles, int n) {
  ResetRoles();
  const size_t bytes = static_cast<size_t>(n);
  std::memcpy(normal_.data(), roles.normal.data(), bytes);
  std::memcpy(chameleon_.data(), roles.chameleon.data(), bytes);
  std::memcpy(frozen_.data(), roles.frozen.data(), bytes);
  // At the start of a game the two arrays are equal, so one kept copy serves both; the same goes
  // for the wraps.
  std::memcpy(wasFrozen_.data(), roles.frozen.data(), bytes);
  std::memcpy(unmatchable_.data(), roles.unmatchable.data(), bytes);
  std::memcpy(flip_.data(), roles.flip.data(), bytes);
  std::memcpy(byKind_.data(), roles.byKind.data(), bytes);
  std::memcpy(wrap_.data(), roles.wrap.data(), bytes);
  std::memcpy(wasWrap_.data(), roles.wrap.data(), bytes);
  std::memcpy(fourSided_.data(), roles.fourSided.data(), bytes);
  std::memcpy(plainable_.data(), roles.plainable.data(), bytes);
  std::memcpy(animal_.data(), roles.animal.data(), bytes);
  std::memcpy(leaver_.data(), roles.leaver.data(), bytes);
  std::memcpy(specified_.data(), roles.specified.data(), bytes);
  std::copy_n(roles.specifiedSlots.begin(), roles.specifiedCount, specifiedSlots_.begin());
  std::copy_n(roles.chameleonSlots.begin(), roles.chameleonCount, chameleonSlots_.begin());
  std::copy_n(roles.blockerSlots.begin(), roles.blockerCount, blockerSlots_.begin());
  std::copy_n(roles.flipSlots.begin(), roles.flipCount, flipSlots_.begin());
  chameleonCount_ = roles.chameleonCount;
  blockerCount_ = roles.blockerCount;
  flipCount_ = roles.flipCount;
  specifiedCount_ = roles.specifiedCount;
  frozenLeft_ = roles.frozenLeft;
  wrapsLeft_ = roles.wrapsLeft;
  blockers_ = roles.blockers;
  hasObjective_ = roles.hasObjective;
  hasFlip_ = roles.hasFlip;
  hasLeavers_ = roles.hasLeavers;
}

void PlainTrial::TakeKinds(const Roles& roles, const TileData* const* records, int n) {
  // MatchClass without branches: the kinds taken are not negative and the classes lie below
  // NeverMatches (PlayFrom makes sure). A slot matched by nothing is chained under
  // NeverMatches too, which no search reads, and that chain is emptied after.
  const int singles = TileUtils::MaxSingleIndex;
  // The bounds add up: with 30 singles and groups of 4 and 4, types 30 to 33 become class 30,
  // types 34 to 37 class 31, and 38 or more matches nothing.
  const int group1 = singles + TileUtils::MaxGroup1Index;
  const int group2 = group1 + TileUtils::MaxGroup2Index;
  for (int i = 0; i < n; ++i) {
    const size_t slot = static_cast<size_t>(i);
    const int type = records[i]->type;
    const int match = type < singles ? type : type < group1 ? singles : type < group2 ? singles + 1 : NeverMatches;
    // Negating 1 sets all bits, so the key becomes 255, which NeverMatches has to be; negating 0
    // leaves the class as it is.
    const uint8_t key = static_cast<uint8_t>(match | -static_cast<int>(roles.neverMatches[slot]));
    keys_[slot] = key;
    // Plainable 1 gives a mask of 0 and keeps the key, while 0 gives -1 and turns it into 255.
    plainKeys_[slot] = static_cast<uint8_t>(key | (roles.plainable[slot] - 1));
    // Each slot goes in front of the earlier ones, so slots 3, 7 and 9 of a class are read as 9,
    // 7, 3. PickObjective and PickBlocker rely on this falling order.
    nextOfKey_[slot] = highestOfKey_[key];
    highestOfKey_[key] = static_cast<int16_t>(i);
  }
  highestOfKey_[NeverMatches] = -1;
}

}  // namespace Mahjong
