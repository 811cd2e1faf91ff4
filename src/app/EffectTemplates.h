#pragma once
// The templates of the game's effect pools: the floating added-time text, the clap of a matched
// pair and the burst of a bomb.

#include <vector>

#include "gameplay/CrvPrefabPool.h"

namespace Mahjong::EffectTemplates {

// The three pools the game controller takes from ("AddedPointText", "TileGroup", "tile_bomb").
// The controller only hides what it takes, so each pool reuses its oldest copy when full.
std::vector<PoolProperties> GamePools();

}  // namespace Mahjong::EffectTemplates
