#pragma once
// Values read from player files pass the format check whatever they hold, so each is brought
// into the range its field can mean before anything adds to it; sums are kept from overflowing.

#include <cstdint>
#include <string_view>

namespace Mahjong::DataUtils {

// value when it lies in [low, high], else the nearer bound, logged as
// "<source>: <field> <value> is out of range, read as <bound>".
int InRange(int value, int low, int high, std::string_view source, std::string_view field);

// a + b, held at the bounds of int instead of wrapping.
int SaturatingAdd(int a, int b);
// A 64-bit sum brought back into int (a total of many records).
int SaturatingInt(std::int64_t value);

}  // namespace Mahjong::DataUtils
