#pragma once
// The app's private data folder, where the player's progress, profile and settings live.
// LUMORA_DATA_DIR when set (tests and tools point it at a folder of their own); otherwise the
// per-user folder <XDG_DATA_HOME or ~/.local/share>/Lumora/Lumora, the folder the engine's
// own preference path would give for organisation "Lumora" and app "Lumora".

#include <filesystem>

namespace Mahjong {

// Computes the folder without creating it. Throws std::runtime_error when neither
// LUMORA_DATA_DIR, XDG_DATA_HOME nor HOME gives one.
std::filesystem::path AppDataFolder();
// The same folder, created when missing.
std::filesystem::path EnsureAppDataFolder();

}  // namespace Mahjong
