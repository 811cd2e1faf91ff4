/*
 * Turns a packaged text that cannot be found or read into an exception, for callers that have no
 * fallback.
 */
#include "data/RequiredResource.h"

#include <stdexcept>

#include "data/Resources.h"

namespace Mahjong::Resources {

std::string LoadRequiredText(std::string_view resourcePath) {
  auto text = LoadResourceText(resourcePath);
  if (!text) throw std::runtime_error(std::string(resourcePath) + ": packaged resource not found");
  return std::move(*text);
}

}  // namespace Mahjong::Resources
