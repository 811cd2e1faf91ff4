#pragma once
// The synthesiser behind every sound and music track: a few instruments written into float
// buffers, a reverb, and the helpers to keep levels safe. Everything is deterministic: noise
// comes from a seeded generator of our own.

#include <cstdint>
#include <vector>

namespace AssetGen {

constexpr int SampleRate = 44100;

using Samples = std::vector<float>;

struct Noise {
  uint32_t state;
  // Uniform in -1..1.
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
  float Unit() { return Next() * 0.5f + 0.5f; }  // 0..1
};

float MidiFrequency(float note);
int Seconds(float s);  // as a sample count

// Buffers the instruments write into. With wrap set, writes past the end go round to the
// start: a music loop then carries its last notes' tails into its first bar.
struct Bus {
  Samples data;
  bool wrap = false;
  void Add(long index, float v);
};

// A plucked string (Karplus-Strong): brightness 0..1 shapes the attack, decay is the time to
// fall by 60 dB.
void Pluck(Bus& out, long start, float freq, float amp, float decay, float brightness, float length, Noise& noise);
// An FM bell or mallet: ratio is the modulator's frequency ratio, index its depth at the
// strike (it fades faster than the tone).
void Bell(Bus& out, long start, float freq, float amp, float decay, float ratio, float index, float length);
// A soft wooden knock: a few damped partials and a short breath of noise.
void Wood(Bus& out, long start, float freq, float amp, float decay, Noise& noise);
// A held tone with a slow attack and release, the sum of a few soft harmonics; detune in cents.
void Pad(Bus& out, long start, float freq, float amp, float length, float attack, float release, float detune);
// A breathy flute-like tone with delayed vibrato.
void Flute(Bus& out, long start, float freq, float amp, float length, Noise& noise);
// A round bass note.
void Bass(Bus& out, long start, float freq, float amp, float length);
// Noise through a band-pass whose centre glides from f0 to f1, under a rise-and-fall envelope.
void Whoosh(Bus& out, long start, float length, float f0, float f1, float amp, Noise& noise);
// A sine gliding from f0 to f1 with a quick attack and smooth decay.
void Glide(Bus& out, long start, float length, float f0, float f1, float amp);

// Stereo room reverb (comb and all-pass filters); mixes wet into the pair in place. With
// loop set, the input runs twice and the second pass is kept, so the tail of the end
// already sounds at the start and the loop has no seam.
void Reverb(Samples& left, Samples& right, float roomSize, float damping, float wet, bool loop);

float Peak(const Samples& s);
// Scales so that the largest sample is exactly peak (nothing when silent).
void Normalize(Samples& s, float peak);
void NormalizePair(Samples& left, Samples& right, float peak);
// Short fades at both ends so the clip starts and stops at rest.
void FadeEdges(Samples& s, float fadeIn, float fadeOut);

}  // namespace AssetGen
