/*
 * Synthesises notes and effects by formula and adds them into a Bus, then finishes the mixed
 * samples. Each instrument computes its own envelope and oscillator sample by sample and hands the
 * result to Bus::Add, which alone decides what happens outside the buffer, so notes may overlap,
 * start early or run past the end. Reverb, the normalisers and FadeEdges change whole buffers in
 * place and belong after the notes. Instruments that take a Noise draw from the caller's
 * generator, so the order of calls affects the sound.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace AssetGen {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 2.0f * Pi;

// Time constant of a decay that falls 60 dB in t seconds.
float DecayRate(float t60) { return 6.9078f / std::max(t60, 1e-3f); }

// Topology-preserving state-variable filter (stable under fast cutoff changes).
struct Svf {
  // The filter's memory, carried from sample to sample; each note needs its own fresh Svf.
  float ic1 = 0.0f, ic2 = 0.0f;
  float Band(float x, float cutoff, float q) {
    // The cutoff is held below half the sample rate, where the tangent would run off to infinity.
    const float g = std::tan(Pi * std::min(cutoff, SampleRate * 0.45f) / SampleRate);
    const float k = 1.0f / q;
    const float a1 = 1.0f / (1.0f + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    return v1;
  }
};

// One cycle of the pad's soft harmonic mix, read with linear interpolation.
struct PadTable {
  static constexpr int Size = 4096;
  // One entry more than the cycle has, so that At can read wave[i + 1] from the last step. At
  // needs a phase from 0 up to but not including 1.
  std::array<float, Size + 1> wave{};
  PadTable() {
    for (int i = 0; i <= Size; ++i) {
      float v = 0.0f;
      // Higher harmonics fade by h to the power 1.6: the second has about 0.33 of the first's
      // strength, the sixth about 0.06.
      for (int h = 1; h <= 6; ++h) v += std::sin(TwoPi * h * i / Size) / std::pow(static_cast<float>(h), 1.6f);
      wave[i] = v * 0.62f;
    }
  }
  float At(float phase) const {
    const float p = phase * Size;
    const int i = static_cast<int>(p);
    const float t = p - i;
    return wave[i] + (wave[i + 1] - wave[i]) * t;
  }
};

const PadTable& Table() {
  static const PadTable table;
  return table;
}

// A short linear fade over the last `tail` seconds of a note of `length` seconds.
float TailFade(float t, float length, float tail) { return std::clamp((length - t) / tail, 0.0f, 1.0f); }

}  // namespace

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880. Fractions of a note work too.
float MidiFrequency(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

int Seconds(float s) { return static_cast<int>(std::lround(s * SampleRate)); }

void Bus::Add(long index, float v) {
  const long n = static_cast<long>(data.size());
  if (wrap) {
    index %= n;
    // The remainder keeps the sign of a negative index, so it is lifted back into range: in a
    // buffer of 1000, -1 lands on 999 and 1005 on 5. Wrapping needs a buffer that is not empty.
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  data[static_cast<size_t>(index)] += v;
}

// A plucked string: a burst of noise one period long is fed back through a delay of one period,
// and the averaging in the loop wears off the high harmonics first.
void Pluck(Bus& out, long start, float freq, float amp, float decay, float brightness, float length, Noise& noise) {
  const int total = Seconds(length);
  const float period = static_cast<float>(SampleRate) / freq;
  // The two-point average in the loop delays by half a sample more.
  const float loop = period - 0.5f;
  // The loss for one trip round the loop, chosen so that the trips made in `decay` seconds add up
  // to 60 dB. At 100 Hz and 1 second that is 100 trips at about 0.933 each.
  const float gain = std::pow(0.001f, period / (decay * SampleRate));
  const int burst = static_cast<int>(std::ceil(period));
  std::vector<float> y(static_cast<size_t>(total), 0.0f);
  float lp = 0.0f, mean = 0.0f;
  for (int n = 0; n < std::min(burst, total); ++n) {
    // Brightness sets how much noise passes: at 1 it is unchanged, at 0 only 0.15 of each step
    // gets through and the pluck is dull.
    lp += (0.15f + 0.85f * brightness) * (noise.Next() - lp);
    y[n] = lp;
    mean += lp;
  }
  mean /= static_cast<float>(burst);
  for (int n = 0; n < std::min(burst, total); ++n) y[n] -= mean;  // no offset left ringing
  auto at = [&](float pos) {
    const int i = static_cast<int>(std::floor(pos));
    const float t = pos - i;
    // The first reads can fall just before the start of the note, where the string counts as
    // silent.
    const float a = i >= 0 ? y[i] : 0.0f, b = i + 1 >= 0 ? y[i + 1] : 0.0f;
    return a + (b - a) * t;
  };
  for (int n = burst; n < total; ++n) {
    const float p = n - loop;
    y[n] = gain * 0.5f * (at(p) + at(p - 1.0f));
  }
  for (int n = 0; n < total; ++n) {
    const float t = static_cast<float>(n) / SampleRate;
    out.Add(start + n, amp * y[n] * TailFade(t, length, 0.08f));
  }
}

void Bell(Bus& out, long start, float freq, float amp, float decay, float ratio, float index, float length) {
  const int total = Seconds(length);
  // The modulation dies out in about a third of the note's decay, so a bell starts rich in
  // overtones and ends close to a plain sine.
  const float rate = DecayRate(decay), indexRate = DecayRate(decay * 0.35f);
  for (int n = 0; n < total; ++n) {
    const float t = static_cast<float>(n) / SampleRate;
    // The 2 ms rise and the 30 ms tail keep the note from clicking at its ends.
    const float env = std::exp(-rate * t) * std::min(1.0f, t / 0.002f) * TailFade(t, length, 0.03f);
    const float mod = index * std::exp(-indexRate * t) * std::sin(TwoPi * freq * ratio * t);
    out.Add(start + n, amp * env * std::sin(TwoPi * freq * t + mod));
  }
}

void Wood(Bus& out, long start, float freq, float amp, float decay, Noise& noise) {
  // Each partial is a frequency ratio, a level and a share of the decay time; higher ones are
  // weaker and die sooner.
  const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.5f, 0.5f}, {5.4f, 0.22f, 0.25f}};
  // After 1.6 decay times the longest partial is 96 dB down, so the note can stop without a fade.
  const int total = Seconds(decay * 1.6f);
  float last = 0.0f;
  for (int n = 0; n < total; ++n) {
    const float t = static_cast<float>(n) / SampleRate;
    float v = 0.0f;
    for (const auto& p : partials)
      v += p[1] * std::exp(-DecayRate(decay * p[2]) * t) * std::sin(TwoPi * freq * p[0] * t);
    // The knock itself: a few milliseconds of bright noise.
    const float x = noise.Next();
    // The difference between neighbouring noise values drops the low frequencies, leaving only the
    // sharp part of the knock.
    const float click = (x - last) * std::exp(-t / 0.0015f) * 0.6f;
    last = x;
    out.Add(start + n, amp * (v * std::min(1.0f, t / 0.0005f) + click) * 0.6f);
  }
}

void Pad(Bus& out, long start, float freq, float amp, float length, float attack, float release, float detune) {
  const int total = Seconds(length + release);
  const PadTable& table = Table();
  // Detune is in cents and moves one voice up and the other down: 5 at 440 Hz gives about 441.3
  // and 438.7, which beat slowly against each other.
  const float spread = std::pow(2.0f, detune / 1200.0f);
  const float f1 = freq * spread / SampleRate, f2 = freq / spread / SampleRate;
  float p1 = 0.0f, p2 = 0.37f;
  for (int n = 0; n < total; ++n) {
    const float t = static_cast<float>(n) / SampleRate;
    float env = t < attack ? t / attack : 1.0f;
    // Smooths the attack's straight ramp at both ends; 0, 0.5 and 1 stay as they are.
    env = env * env * (3.0f - 2.0f * env);
    if (t > length) env *= std::max(0.0f, 1.0f - (t - length) / release);
    const float swell = 1.0f + 0.08f * std::sin(TwoPi * 0.23f * t);
    out.Add(start + n, amp * env * swell * 0.5f * (table.At(p1) + table.At(p2)));
    p1 += f1;
    p2 += f2;
    p1 -= std::floor(p1);
    p2 -= std::floor(p2);
  }
}

void Flute(Bus& out, long start, float freq, float amp, float length, Noise& noise) {
  const int total = Seconds(length + 0.15f);
  Svf breath;
  float phase = 0.0f;
  for (int n = 0; n < total; ++n) {
    const float t = static_cast<float>(n) / SampleRate;
    float env = std::min(1.0f, t / 0.07f);
    if (t > length) env *= std::max(0.0f, 1.0f - (t - length) / 0.15f);
    // The vibrato waits 0.25 seconds and reaches its full 0.4 percent at 0.55, so short notes stay
    // steady.
    const float vib = 1.0f + 0.004f * std::clamp((t - 0.25f) / 0.3f, 0.0f, 1.0f) * std::sin(TwoPi * 5.2f * t);
    // The frequency varies, so the phase is summed step by step; computing it from t would make it
    // jump. Wrapping keeps it small and precise.
    phase += freq * vib / SampleRate;
    phase -= std::floor(phase);
    const float tone =
        std::sin(TwoPi * phase) + 0.22f * std::sin(2.0f * TwoPi * phase) + 0.07f * std::sin(3.0f * TwoPi * phase);
    const float chiff = 0.05f + 0.25f * std::exp(-t / 0.05f);
    const float air = breath.Band(noise.Next(), freq * 2.0f, 1.2f) * chiff;
    out.Add(start + n, amp * env * (tone * 0.8f + air));
  }
}

void Bass(Bus& out, long start, float freq, float amp, float length) {
  const int total = Seconds(length + 0.15f);
  for (int n = 0; n < total; ++n) {
    const float t = static_cast<float>(n) / SampleRate;
    // Falls from the attack's peak towards 55 percent and holds there until the release, which
    // runs 0.15 seconds past length.
    float env = std::min(1.0f, t / 0.008f) * (0.55f + 0.45f * std::exp(-t / 0.3f));
    if (t > length) env *= std::max(0.0f, 1.0f - (t - length) / 0.15f);
    const float w = TwoPi * freq * t;
    out.Add(start + n, amp * env * (std::sin(w) + 0.3f * std::sin(2.0f * w) + 0.08f * std::sin(3.0f * w)));
  }
}

void Whoosh(Bus& out, long start, float length, float f0, float f1, float amp, Noise& noise) {
  const int total = Seconds(length);
  Svf filter;
  for (int n = 0; n < total; ++n) {
    const float u = static_cast<float>(n) / total;
    // Moves by equal ratios, not equal steps: from 500 to 2600 the halfway point is about 1140.
    // Both ends must be above zero.
    const float cutoff = f0 * std::pow(f1 / f0, u);
    const float env = std::pow(std::sin(Pi * u), 1.5f);
    out.Add(start + n, amp * env * filter.Band(noise.Next(), cutoff, 1.4f));
  }
}

void Glide(Bus& out, long start, float length, float f0, float f1, float amp) {
  const int total = Seconds(length);
  float phase = 0.0f;
  for (int n = 0; n < total; ++n) {
    const float u = static_cast<float>(n) / total;
    phase += f0 * std::pow(f1 / f0, u) / SampleRate;
    phase -= std::floor(phase);
    // A 5 ms rise, then a squared fall that reaches a quarter at the midpoint and nearly zero at
    // the end.
    const float env = std::min(1.0f, u * length / 0.005f) * (1.0f - u) * (1.0f - u);
    out.Add(start + n, amp * env * std::sin(TwoPi * phase));
  }
}

namespace {

struct Comb {
  std::vector<float> buf;
  size_t i = 0;
  float store = 0.0f;
  float Run(float x, float feedback, float damp) {
    const float y = buf[i];
    // A low-pass inside the loop, so each echo returns duller than the last; a higher damp removes
    // more of the treble.
    store = y * (1.0f - damp) + store * damp;
    buf[i] = x + store * feedback;
    i = (i + 1) % buf.size();
    return y;
  }
};

struct AllPass {
  std::vector<float> buf;
  size_t i = 0;
  float Run(float x) {
    const float b = buf[i];
    buf[i] = x + b * 0.5f;
    i = (i + 1) % buf.size();
    return b - x;
  }
};

struct Room {
  std::vector<Comb> combs;
  std::vector<AllPass> passes;
  explicit Room(int spread) {
    // Eight combs side by side build the echoes and four all-passes in a row blur them. Spread
    // lengthens each delay, so two rooms given the same input sound different.
    for (int d : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
      combs.push_back({std::vector<float>(d + spread, 0.0f)});
    for (int d : {556, 441, 341, 225}) passes.push_back({std::vector<float>(d + spread, 0.0f)});
  }
  float Run(float x, float feedback, float damp) {
    float acc = 0.0f;
    for (Comb& c : combs) acc += c.Run(x, feedback, damp);
    for (AllPass& a : passes) acc = a.Run(acc);
    return acc;
  }
};

}  // namespace

void Reverb(Samples& left, Samples& right, float roomSize, float damping, float wet, bool loop) {
  Room l(0), r(23);
  // Feedback has to stay below 1 or the echoes would grow: a roomSize of 0.6 gives 0.7, and 1
  // gives 0.98.
  const float feedback = 0.28f + 0.7f * roomSize, damp = damping * 0.4f;
  const size_t n = left.size();
  // For a loop, one pass with its output thrown away fills the rooms, so the tail of the end
  // already rings at the start and the seam is not heard.
  if (loop) {
    for (size_t i = 0; i < n; ++i) {
      const float in = (left[i] + right[i]) * 0.015f;
      l.Run(in, feedback, damp);
      r.Run(in, feedback, damp);
    }
  }
  for (size_t i = 0; i < n; ++i) {
    // Both inputs are read before either is overwritten below. Right must be at least as long as
    // left.
    const float in = (left[i] + right[i]) * 0.015f;
    const float wl = l.Run(in, feedback, damp), wr = r.Run(in, feedback, damp);
    left[i] += wet * 3.0f * wl;
    right[i] += wet * 3.0f * wr;
  }
}

float Peak(const Samples& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

void Normalize(Samples& s, float peak) {
  const float p = Peak(s);
  // Silence is left alone, since dividing by its peak would be a division by zero.
  if (p <= 0.0f) return;
  for (float& v : s) v *= peak / p;
}

void NormalizePair(Samples& left, Samples& right, float peak) {
  // One gain for both channels, taken from the louder, keeps the stereo balance.
  const float p = std::max(Peak(left), Peak(right));
  if (p <= 0.0f) return;
  for (float& v : left) v *= peak / p;
  for (float& v : right) v *= peak / p;
}

void FadeEdges(Samples& s, float fadeIn, float fadeOut) {
  // Each fade is cut to the clip's length, and in a very short clip the two overlap and multiply.
  // The outermost samples become exactly 0; a fade of zero samples changes nothing.
  const int in = std::min<int>(Seconds(fadeIn), static_cast<int>(s.size()));
  const int out = std::min<int>(Seconds(fadeOut), static_cast<int>(s.size()));
  for (int i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace AssetGen
