#pragma once
// A watcher of the live board's moves (the solver tool's recorder, a demo mode). It only
// listens: nothing it does may change the board from inside a call.

namespace Mahjong {

class Tile;

class IBoardObserver {
 public:
  virtual ~IBoardObserver() = default;
  // A pair left the board through Remove, or, with b null, a single tile left by itself
  // (a power-up or a self-destructive animal). Called at the end of Remove, tiles in the
  // order given, before they go back to the pool: read them now, do not keep them.
  virtual void OnPairRemoved(const Tile& a, const Tile* b) = 0;
  // Two frozen tiles were matched: their ice broke and both stay on the board.
  virtual void OnFrozenThawed(const Tile& a, const Tile& b) = 0;
};

}  // namespace Mahjong
