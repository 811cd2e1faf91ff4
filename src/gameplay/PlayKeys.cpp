/*
 * Maps the keys pressed this frame to at most one request; when several go down together, the
 * earliest test wins.
 */
#include "gameplay/PlayKeys.h"

#include "platform/Input.h"

namespace Mahjong {

PlayKey ReadPlayKey(const Platform::Input& input) {
  using Platform::Key;
  const bool ctrl = input.GetKey(Key::LeftCtrl) || input.GetKey(Key::RightCtrl);
  if (input.GetKeyDown(Key::P)) return PlayKey::Pause;
  // Undo is tested before the Ctrl cut-off below, which would otherwise swallow Ctrl+Z.
  if (input.GetKeyDown(Key::U) || (ctrl && input.GetKeyDown(Key::Z))) return PlayKey::Undo;
  // With Ctrl held the letters are someone else's shortcuts.
  if (ctrl) return PlayKey::None;
  if (input.GetKeyDown(Key::H)) return PlayKey::Hint;
  if (input.GetKeyDown(Key::S)) return PlayKey::Shuffle;
  if (input.GetKeyDown(Key::F)) return PlayKey::FreeTiles;
  return PlayKey::None;
}

}  // namespace Mahjong
