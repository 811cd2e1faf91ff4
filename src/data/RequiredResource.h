#pragma once
// Packaged tables the game cannot run without: a missing one is a fault of the install.

#include <string>
#include <string_view>

namespace Mahjong::Resources {

// The resource's text; throws std::runtime_error "<path>: packaged resource not found".
std::string LoadRequiredText(std::string_view resourcePath);

}  // namespace Mahjong::Resources
