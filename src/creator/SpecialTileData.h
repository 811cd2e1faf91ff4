#pragma once
// The entries of the three list cells of a specification row (objectives, blockers,
// power-ups), each with its quota and the count still to place in the running attempt.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/Types.h"

namespace Mahjong {

// A cell of the specification sheet that breaks its format.
struct SpecFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ObjectiveData {
  ObjectiveType type = ObjectiveType::None;
  int width = 0;  // grid cells: a 1x1 entry is 2 x 2 cells, a 2x2 entry 4 x 4
  int height = 0;
  int maxAmount = 0;
  int currentAmount = 0;
  bool isOk = false;

  ObjectiveData() = default;
  // "type_amount_WxH"; throws SpecFormatError for a missing part, a size without 'x', an
  // unknown type, the fence (placed by the generator, never through the list) or a size other
  // than 1x1 and 2x2 (big tiles only for the animals laid on the bottom).
  explicit ObjectiveData(std::string_view entry);
  void Refresh() {
    currentAmount = maxAmount;
    isOk = false;
  }
};

struct BlockerData {
  BlockerType type = BlockerType::None;
  int maxAmount = 0;
  int currentAmount = 0;

  BlockerData() = default;
  // "type_amount" with an ignored third part; throws SpecFormatError.
  explicit BlockerData(std::string_view entry);
  void Refresh() { currentAmount = maxAmount; }
};

struct PowerupData {
  PowerupType type = PowerupType::None;
  int maxAmount = 0;
  int currentAmount = 0;

  PowerupData() = default;
  // "type_amount" with an ignored third part; throws SpecFormatError.
  explicit PowerupData(std::string_view entry);
  void Refresh() { currentAmount = maxAmount; }
};

// The entries of a list cell such as "[3_4_1x1;0_2_2x2]" (one leading and one trailing
// character enclose it); an empty cell gives no entries.
std::vector<std::string_view> SplitListCell(std::string_view cell);
std::vector<ObjectiveData> ParseObjectives(std::string_view cell);
std::vector<BlockerData> ParseBlockers(std::string_view cell);
std::vector<PowerupData> ParsePowerups(std::string_view cell);

// A whole decimal integer with optional sign and surrounding blanks; an empty cell is 0.
// False for anything else (the caller names the cell).
bool ParseIntCell(std::string_view text, int& out);
// A decimal number such as "65" or "62.5"; an empty cell is 0.
bool ParseFloatCell(std::string_view text, float& out);

}  // namespace Mahjong
