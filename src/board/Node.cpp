/*
 * Builds a cell whose neighbours and tiles start null.
 */
#include "board/Node.h"

#include <stdexcept>
#include <string>

namespace Mahjong {

Node::Node(int /*index*/, int x, int y, int totalLayer) : gridX(x), gridY(y), totalLayer_(totalLayer) {
  // With a count of 9, GetOccupied(8) would wrap round to slot 0.
  if (totalLayer < 0 || totalLayer > MaxLayers)
    throw std::invalid_argument("A node holds at most " + std::to_string(MaxLayers) + " layers, not " +
                                std::to_string(totalLayer));
}

}  // namespace Mahjong
