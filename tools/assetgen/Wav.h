#pragma once
// 16-bit PCM WAV files at 44.1 kHz, written and read back (the tests read them).

#include <filesystem>
#include <vector>

#include "Synth.h"

namespace AssetGen {

// Interleaves the channels (all of one length, samples within -1..1); creates the folder.
// Throws std::runtime_error on a failed write.
void WriteWav(const std::filesystem::path& file, const std::vector<const Samples*>& channels);

struct WavData {
  int sampleRate = 0;
  std::vector<Samples> channels;  // -1..1
};
// Throws std::runtime_error naming the file when it is not a 16-bit PCM WAV.
WavData ReadWav(const std::filesystem::path& file);

}  // namespace AssetGen
