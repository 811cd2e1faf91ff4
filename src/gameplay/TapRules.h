#pragma once
// What a tap on a board tile means, and the board questions the game controller asks after a
// match. Plain rules over the live board; the controller plays the sounds and animations.

#include <vector>

namespace Mahjong {

class Tile;
class TileController;

struct TapRules {
  enum class Action {
    Blocked,   // refuse: shake the tile and what holds it
    Deselect,  // the selected tile was tapped again
    Match,     // the selected tile and the tapped one leave (or thaw, when frozen)
    Select,    // the tapped tile becomes the selection (the old one is let go)
  };
  struct Decision {
    bool lightning = false;  // the tapped tile is a Lightning power-up: it goes off first
    Action action = Action::Select;
  };

  // current is the selected tile or null.
  static Decision Decide(const Tile& tapped, const Tile* current);
  // True when no two choosable tiles can be matched. scratch is emptied and reused.
  static bool HasNoMove(const TileController& board, std::vector<Tile*>& scratch);
  // The tiles beside the tile that block its sides, then those lying on it; no repeats.
  static void CollectBlockers(const Tile& tile, std::vector<Tile*>& out);
};

}  // namespace Mahjong
