#pragma once
// What a level start came to: started, or the reason it could not. The one answer that goes
// from the game manager through the gameplay screen to the flow that asked for the level.

#include <string>
#include <utility>

namespace Mahjong {

class LevelStart {
 public:
  static LevelStart Started() { return LevelStart(std::string()); }
  static LevelStart Failed(std::string reason) {
    return LevelStart(reason.empty() ? std::string("unknown reason") : std::move(reason));
  }

  bool Ok() const { return reason.empty(); }
  explicit operator bool() const { return Ok(); }
  // Empty when the level started.
  const std::string& Reason() const { return reason; }

 private:
  explicit LevelStart(std::string why) : reason(std::move(why)) {}
  std::string reason;
};

}  // namespace Mahjong
