#pragma once
// The game's eight sound effects, synthesised: written as "Sounds/{name}.wav", mono.

#include <filesystem>
#include <string>
#include <vector>

#include "Synth.h"

namespace AssetGen {

struct SoundClip {
  std::string name;  // the sound bank's clip name
  float seconds;     // the clip's length
};

// clickBtn, hint, select, stuck, undo, tileClapping, win, tileDropping.
const std::vector<SoundClip>& SoundClips();
// The samples of one clip (by its name in SoundClips); throws std::invalid_argument otherwise.
Samples MakeSound(const std::string& name);
void WriteSounds(const std::filesystem::path& root);

}  // namespace AssetGen
