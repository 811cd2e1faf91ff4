#pragma once
// The keys of a level in play besides the board's arrows: the four helps and pause.

namespace Platform {
class Input;
}

namespace Mahjong {

enum class PlayKey { None, FreeTiles, Hint, Undo, Shuffle, Pause };

// The help or pause asked for this frame: F free tiles, H hint, U or Ctrl+Z undo, S shuffle,
// P pause (the back key is the screen's own). None when no such key went down.
PlayKey ReadPlayKey(const Platform::Input& input);

}  // namespace Mahjong
