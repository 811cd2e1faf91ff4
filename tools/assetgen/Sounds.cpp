#include "Sounds.h"

#include <algorithm>
#include <stdexcept>

#include "Wav.h"

namespace AssetGen {

namespace {

// A soft tick for every button.
void ClickBtn(Bus& b, Noise& n) {
  Wood(b, 0, 1900.0f, 0.6f, 0.018f, n);
  Glide(b, 0, 0.03f, 2600.0f, 2200.0f, 0.18f);
}

// A light wooden tap when a tile is picked up.
void Select(Bus& b, Noise& n) {
  Wood(b, 0, 1250.0f, 0.9f, 0.05f, n);
  Bell(b, Seconds(0.004f), 2500.0f, 0.08f, 0.09f, 1.0f, 0.2f, 0.12f);
}

// Two tiles meeting: two soft clacks, the second a touch higher, and a faint sparkle.
void TileClapping(Bus& b, Noise& n) {
  Wood(b, 0, 820.0f, 1.0f, 0.07f, n);
  Wood(b, Seconds(0.034f), 905.0f, 0.8f, 0.06f, n);
  Bell(b, Seconds(0.05f), MidiFrequency(93.0f), 0.1f, 0.25f, 3.5f, 0.6f, 0.28f);
  Bell(b, Seconds(0.07f), MidiFrequency(100.0f), 0.07f, 0.22f, 3.5f, 0.5f, 0.26f);
}

// A dull double thud: this tile cannot be taken.
void Stuck(Bus& b, Noise& n) {
  for (float at : {0.0f, 0.11f}) {
    Glide(b, Seconds(at), 0.12f, 190.0f, 135.0f, 0.9f);
    Wood(b, Seconds(at), 260.0f, 0.35f, 0.04f, n);
  }
}

// Two rising chime notes: look here.
void Hint(Bus& b, Noise&) {
  Bell(b, 0, MidiFrequency(88.0f), 0.45f, 0.6f, 1.0f, 1.2f, 0.62f);
  Bell(b, Seconds(0.09f), MidiFrequency(93.0f), 0.45f, 0.55f, 1.0f, 1.2f, 0.58f);
  Bell(b, Seconds(0.09f), MidiFrequency(105.0f), 0.08f, 0.4f, 3.5f, 0.3f, 0.5f);
}

// A backward swish falling in pitch: the last move taken back.
void Undo(Bus& b, Noise& n) {
  Whoosh(b, 0, 0.3f, 3200.0f, 700.0f, 0.9f, n);
  Glide(b, Seconds(0.04f), 0.28f, 880.0f, 440.0f, 0.35f);
}

// A bright pentatonic run and a held chord of bells.
void Win(Bus& b, Noise& n) {
  const float run[] = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f};
  for (int i = 0; i < 5; ++i) {
    Bell(b, Seconds(0.085f * i), MidiFrequency(run[i]), 0.32f, 1.2f, 1.0f, 1.4f, 1.6f);
    Pluck(b, Seconds(0.085f * i), MidiFrequency(run[i] - 12.0f), 0.22f, 1.2f, 0.6f, 1.3f, n);
  }
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) {
    Bell(b, Seconds(0.5f), MidiFrequency(note), 0.2f, 1.6f, 2.0f, 0.8f, 1.7f);
  }
  Pluck(b, Seconds(0.5f), MidiFrequency(48.0f), 0.35f, 1.5f, 0.4f, 1.7f, n);
}

// Tiles settling onto the board: a soft rush of air and a scatter of small knocks.
void TileDropping(Bus& b, Noise& n) {
  Whoosh(b, 0, 0.45f, 500.0f, 2600.0f, 0.5f, n);
  Noise taps{77u};
  for (int i = 0; i < 6; ++i) {
    const float at = 0.12f + 0.07f * i + 0.03f * taps.Unit();
    Wood(b, Seconds(at), 700.0f + 500.0f * taps.Unit(), 0.7f - 0.08f * i, 0.045f, n);
  }
}

struct Recipe {
  SoundClip clip;
  void (*draw)(Bus&, Noise&);
  float peak;
};

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes{
      {{"clickBtn", 0.08f}, ClickBtn, 0.55f},
      {{"hint", 0.75f}, Hint, 0.6f},
      {{"select", 0.16f}, Select, 0.7f},
      {{"stuck", 0.3f}, Stuck, 0.7f},
      {{"undo", 0.36f}, Undo, 0.6f},
      {{"tileClapping", 0.4f}, TileClapping, 0.85f},
      {{"win", 2.3f}, Win, 0.85f},
      {{"tileDropping", 0.62f}, TileDropping, 0.7f},
  };
  return recipes;
}

}  // namespace

const std::vector<SoundClip>& SoundClips() {
  static const std::vector<SoundClip> clips = [] {
    std::vector<SoundClip> list;
    for (const Recipe& r : Recipes()) list.push_back(r.clip);
    return list;
  }();
  return clips;
}

Samples MakeSound(const std::string& name) {
  for (const Recipe& r : Recipes()) {
    if (r.clip.name != name) continue;
    Bus bus{Samples(static_cast<size_t>(Seconds(r.clip.seconds)), 0.0f)};
    Noise noise{0x9E3779B9u};
    r.draw(bus, noise);
    if (name == "win" || name == "hint") {
      // A little room around the chimes.
      Samples right = bus.data;
      Reverb(bus.data, right, 0.6f, 0.5f, 0.18f, false);
      for (size_t i = 0; i < bus.data.size(); ++i) bus.data[i] = 0.5f * (bus.data[i] + right[i]);
    }
    FadeEdges(bus.data, 0.001f, std::min(0.02f, r.clip.seconds * 0.2f));
    Normalize(bus.data, r.peak);
    return bus.data;
  }
  throw std::invalid_argument("no such sound: " + name);
}

void WriteSounds(const std::filesystem::path& root) {
  for (const SoundClip& clip : SoundClips()) {
    const Samples s = MakeSound(clip.name);
    WriteWav(root / "Sounds" / (clip.name + ".wav"), {&s});
  }
}

}  // namespace AssetGen
