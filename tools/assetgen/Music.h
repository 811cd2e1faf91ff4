#pragma once
// The background music: calm loops written by a small composer of our own (a pentatonic
// melody in two-bar phrases over a chord progression, with pad, bass and accompaniment) and
// played by the synthesiser. Written as "BGM/{name}.wav", stereo.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Synth.h"

namespace AssetGen {

struct Chord {
  int root;  // semitones above the key's tonic
  bool minor;
};

enum class Lead { Pluck, Mallet, Flute, Celesta };

struct TrackSpec {
  std::string name;  // the track name the game's settings list ("1_Classic")
  int tonic;         // MIDI note of the melody's home
  bool minorKey;
  float bpm;
  std::vector<Chord> bars;  // one chord per 4/4 bar; an even count (two-bar phrases)
  Lead lead;
  std::vector<int> rhythms;  // the phrase rhythms the melody may use
  bool arpeggio, shaker;
  uint32_t seed;
};

const std::vector<TrackSpec>& Tracks();
float TrackSeconds(const TrackSpec& spec);
// Left and right, exactly the length of the bars; the end runs on into the start.
std::pair<Samples, Samples> RenderTrack(const TrackSpec& spec);
void WriteTrack(const std::filesystem::path& root, const TrackSpec& spec);

}  // namespace AssetGen
