/*
 * Composes looping tunes from track descriptions and renders them to stereo WAV files. Compose
 * turns a track's seed, rhythms and chords into melody notes timed in beats. RenderTrack converts
 * these to frequencies and sample positions, plays them into separate buses beside pad, bass and
 * optional arpeggio and shaker, then mixes, echoes, reverberates and normalises. The random draws
 * come from generators seeded by the track, so their order is part of the result: an added or
 * moved draw changes what follows it.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Wav.h"

namespace AssetGen {

namespace {

struct Note {
  float beat, length;  // in beats
};

// Phrase rhythms over two bars (eight beats).
const std::vector<std::vector<Note>>& Rhythms() {
  // TrackSpec::rhythms holds indices into this table, so reordering it changes the existing
  // tracks. Onsets stay below beat 8, which keeps the bar lookup in Compose within the phrase's
  // own two bars.
  static const std::vector<std::vector<Note>> rhythms{
      {{0, 1.5f}, {1.5f, 0.5f}, {2, 1}, {3, 1}, {4, 2}, {6, 2}},
      {{0, 1}, {1, 1}, {2, 0.5f}, {2.5f, 0.5f}, {3, 1}, {4, 3}, {7, 1}},
      {{0, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}},
      {{0.5f, 0.5f}, {1, 1}, {2, 1}, {3, 0.5f}, {3.5f, 0.5f}, {4, 1.5f}, {5.5f, 0.5f}, {6, 2}},
      {{0, 3}, {3, 1}, {4, 4}},
      {{0, 2}, {2, 2}, {4, 3}, {7, 1}},
  };
  return rhythms;
}

const Chord I{0, false}, ii{2, true}, IV{5, false}, V{7, false}, vi{9, true};
// The chords of a minor key.
const Chord mi{0, true}, mIII{3, false}, miv{5, true}, mv{7, true}, mVI{8, false}, mVII{10, false};

// Semitone of a pentatonic step index (any integer) above the tonic.
int StepSemitone(int step, bool minorKey) {
  static const int major[] = {0, 2, 4, 7, 9}, minor[] = {0, 3, 5, 7, 10};
  // Floor, not integer division, keeps steps below the tonic in the table: step -2 gives octave -1
  // and within 3, so in major -12 + 7 = -5 semitones.
  const int octave = static_cast<int>(std::floor(step / 5.0));
  const int within = step - octave * 5;
  return octave * 12 + (minorKey ? minor[within] : major[within]);
}

bool InChord(int semitone, const Chord& c) {
  // The second modulo lifts negative remainders into 0..11: semitone -5 over root 0 becomes 7, the
  // fifth.
  const int rel = ((semitone - c.root) % 12 + 12) % 12;
  return rel == 0 || rel == (c.minor ? 3 : 4) || rel == 7;
}

// The pentatonic step nearest to `step` whose note passes the test (searching outward).
template <class Test>
int Nearest(int step, int low, int high, Test test) {
  // The lower step is tried first and so wins a tie. Five steps span an octave, so a wider search
  // would meet the same notes again; with no match the step comes back unchanged.
  for (int d = 0; d <= 5; ++d) {
    for (int s : {step - d, step + d}) {
      if (s >= low && s <= high && test(s)) return s;
    }
  }
  return step;
}

// The step counts notes of the pentatonic scale from the tonic, not semitones; StepSemitone
// converts it.
struct MelodyNote {
  float beat, length;  // from the track's start, in beats
  int step;
  float velocity;
};

// The melody: phrases in an A A B A C C B A form; a repeated letter keeps its rhythm and
// contour but may end differently; strong beats land on chord notes, phrases on the tonic.
std::vector<MelodyNote> Compose(const TrackSpec& spec) {
  // Two bars make a phrase: 14 bars give 7 phrases, A A B A C C B, so a track may end on a letter
  // other than A.
  const int phrases = static_cast<int>(spec.bars.size()) / 2;
  const char form[] = "AABACCBA";
  // The steps are moves, not positions: the first is added to start before the first note sounds.
  struct Motif {
    int rhythm;
    int start;
    std::vector<int> steps;
  };
  std::map<char, Motif> motifs;
  std::map<char, int> seen;
  Noise rng{spec.seed};
  const int low = -2, high = 8;
  std::vector<MelodyNote> melody;
  for (int p = 0; p < phrases; ++p) {
    const char letter = form[p % 8];
    if (!motifs.count(letter)) {
      Motif m;
      m.rhythm = spec.rhythms[static_cast<size_t>(rng.Unit() * spec.rhythms.size()) % spec.rhythms.size()];
      m.start = 2 + static_cast<int>(rng.Unit() * 4.0f);
      for (size_t n = 0; n < Rhythms()[m.rhythm].size(); ++n) {
        const float r = rng.Unit();
        m.steps.push_back(r < 0.2f ? -2 : r < 0.45f ? -1 : r < 0.6f ? 0 : r < 0.85f ? 1 : 2);
      }
      motifs[letter] = m;
    }
    // A copy, so that the changes for a repeat stay out of the stored motif and do not pile up.
    Motif motif = motifs[letter];
    // From a letter's second appearance on, the last move is mirrored and the one before it
    // shifted by one, which leaves the opening of the phrase recognisable.
    if (seen[letter]++ > 0 && motif.steps.size() > 2) {
      motif.steps.back() = -motif.steps.back();
      motif.steps[motif.steps.size() - 2] += rng.Unit() < 0.5f ? 1 : -1;
    }
    int step = motif.start;
    const auto& rhythm = Rhythms()[motif.rhythm];
    for (size_t n = 0; n < rhythm.size(); ++n) {
      step = std::clamp(step + motif.steps[n], low, high);
      const float beat = p * 8.0f + rhythm[n].beat;
      // The chord is the one of the bar the note starts in: beat 5.5 of the second phrase is beat
      // 13.5 of the track, hence bar index 3.
      const Chord& chord = spec.bars[static_cast<size_t>(beat / 4.0f)];
      const bool strong = std::fmod(rhythm[n].beat, 2.0f) == 0.0f;
      const bool last = n + 1 == rhythm.size();
      // A phrases and the closing phrase end on the root of the current chord. Where the scale
      // lacks that root, as with IV in a major key, Nearest finds nothing and the walked step
      // stays. A snapped step is also where the next move starts from.
      if (last && (letter == 'A' || p + 1 == phrases)) {
        step = Nearest(step, low, high, [&](int s) {
          return InChord(StepSemitone(s, spec.minorKey), chord) &&
                 StepSemitone(s, spec.minorKey) % 12 == chord.root % 12;
        });
      } else if (strong) {
        step = Nearest(step, low, high, [&](int s) { return InChord(StepSemitone(s, spec.minorKey), chord); });
      }
      melody.push_back({beat, rhythm[n].length, step, (strong ? 0.9f : 0.72f) + 0.08f * rng.Next()});
    }
  }
  return melody;
}

// The chord's note nearest above `floor`, for voicing pads and bass in a fixed register.
int Voice(int tonic, const Chord& c, int interval, int floor) {
  // Shifting by octaves leaves the note in floor..floor + 11, so chord changes move the parts
  // little. With tonic 72, root 9 and floor 55, 81 drops to 69 and then 57.
  int note = tonic + c.root + interval;
  while (note >= floor + 12) note -= 12;
  while (note < floor) note += 12;
  return note;
}

}  // namespace

const std::vector<TrackSpec>& Tracks() {
  static const std::vector<TrackSpec> tracks{
      {"1_Classic",
       72,
       false,
       80.0f,
       {I, vi, IV, V, I, vi, ii, V, vi, IV, I, vi, IV, V},
       Lead::Pluck,
       {0, 1, 2},
       false,
       false,
       11u},
      {"2_Morning Tea",
       74,
       false,
       96.0f,
       {I, V, vi, IV, I, V, vi, IV, I, V, vi, IV, I, V, IV, V},
       Lead::Mallet,
       {0, 1, 3},
       true,
       true,
       23u},
      {"3_Bamboo Breeze",
       67,
       false,
       72.0f,
       {I, IV, I, V, vi, IV, ii, V, I, IV, vi, V},
       Lead::Flute,
       {0, 2, 4, 5},
       true,
       false,
       37u},
      {"4_Lantern Night",
       69,
       true,
       66.0f,
       {mi, mVI, mIII, mVII, mi, miv, mVI, mv, mi, mVI, miv, mVII},
       Lead::Celesta,
       {2, 4, 5},
       false,
       false,
       41u},
  };
  return tracks;
}

// Four beats to a bar: 14 bars at 80 bpm last 42 seconds.
float TrackSeconds(const TrackSpec& spec) { return spec.bars.size() * 4.0f * 60.0f / spec.bpm; }

std::pair<Samples, Samples> RenderTrack(const TrackSpec& spec) {
  const size_t total = static_cast<size_t>(Seconds(TrackSeconds(spec)));
  const float beatSeconds = 60.0f / spec.bpm;
  // Each position is rounded from the absolute beat, so rounding errors do not add up along the
  // track.
  auto at = [&](float beat) { return static_cast<long>(std::lround(beat * beatSeconds * SampleRate)); };
  auto bus = [&] { return Bus{Samples(total, 0.0f), true}; };
  Bus lead = bus(), padL = bus(), padR = bus(), bass = bus(), arp = bus(), shaker = bus();
  // Separate from the generator in Compose, so playing the notes cannot alter the tune. Lead,
  // arpeggio and shaker share it, which makes the order of their calls matter.
  Noise noise{spec.seed * 7919u + 1u};

  for (const MelodyNote& n : Compose(spec)) {
    const float f = MidiFrequency(static_cast<float>(spec.tonic + StepSemitone(n.step, spec.minorKey)));
    const float len = n.length * beatSeconds;
    switch (spec.lead) {
      case Lead::Pluck: Pluck(lead, at(n.beat), f, 0.5f * n.velocity, 1.8f, 0.55f, len + 1.2f, noise); break;
      case Lead::Mallet: Bell(lead, at(n.beat), f, 0.36f * n.velocity, 0.8f, 4.0f, 0.9f, len + 0.8f); break;
      case Lead::Flute: Flute(lead, at(n.beat), f, 0.3f * n.velocity, len * 0.94f, noise); break;
      case Lead::Celesta: Bell(lead, at(n.beat), f, 0.34f * n.velocity, 2.2f, 1.0f, 1.3f, len + 2.0f); break;
    }
  }
  // With tonic 72 the pad notes lie in 55..66 and the bass roots in 41..52, both below the
  // melody's lowest note, 67.
  const int padFloor = spec.tonic - 17, bassFloor = spec.tonic - 31;
  for (size_t b = 0; b < spec.bars.size(); ++b) {
    const Chord& c = spec.bars[b];
    const float start = b * 4.0f;
    for (int interval : {0, c.minor ? 3 : 4, 7}) {
      const float f = MidiFrequency(static_cast<float>(Voice(spec.tonic, c, interval, padFloor)));
      // The two sides differ only in the sign of the last argument.
      Pad(padL, at(start), f, 0.09f, 4.0f * beatSeconds, 0.9f, 1.4f, 7.0f);
      Pad(padR, at(start), f, 0.09f, 4.0f * beatSeconds, 0.9f, 1.4f, -7.0f);
    }
    const float root = MidiFrequency(static_cast<float>(Voice(spec.tonic, c, 0, bassFloor)));
    Bass(bass, at(start), root, 0.34f, 1.6f * beatSeconds);
    Bass(bass, at(start + 2.5f), root, 0.22f, 1.2f * beatSeconds);
    if (spec.arpeggio) {
      // Indices into the chord's root, third and fifth: up and down twice a bar in half beats.
      const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
      const int intervals[] = {0, c.minor ? 3 : 4, 7};
      for (int e = 0; e < 8; ++e) {
        const float f = MidiFrequency(static_cast<float>(Voice(spec.tonic, c, intervals[order[e]], spec.tonic - 12)));
        Pluck(arp, at(start + e * 0.5f), f, e % 2 == 0 ? 0.16f : 0.11f, 1.0f, 0.35f, 1.0f, noise);
      }
    }
    if (spec.shaker) {
      for (int e = 0; e < 8; ++e)
        Whoosh(shaker, at(start + e * 0.5f), 0.07f, 7000.0f, 5000.0f, e % 2 ? 0.16f : 0.07f, noise);
    }
  }

  Samples left(total, 0.0f), right(total, 0.0f);
  // A ping-pong echo on the melody, folded round the loop like every tail.
  const long echo = at(0.75f);
  // Echoes are taken from the dry lead, not from the mix, so they do not feed on themselves.
  // Repeats fall 0.75 beat apart, left first, with gains of 0.3, 0.135, about 0.061 and 0.027; the
  // modulo carries those past the end to the start.
  for (size_t s = 0; s < total; ++s) {
    const float m = lead.data[s];
    left[s] += 0.8f * m + padL.data[s] + bass.data[s] + 0.75f * arp.data[s] + 0.7f * shaker.data[s];
    right[s] += 0.9f * m + padR.data[s] + bass.data[s] + 0.45f * arp.data[s] + 0.9f * shaker.data[s];
    float g = 0.3f;
    for (int k = 1; k <= 4; ++k, g *= 0.45f) {
      Samples& side = k % 2 ? left : right;
      side[(s + static_cast<size_t>(k * echo)) % total] += g * m;
    }
  }
  Reverb(left, right, 0.78f, 0.5f, 0.22f, true);
  // Comes last, since echo and reverb both change the peak level.
  NormalizePair(left, right, 0.8f);
  return {std::move(left), std::move(right)};
}

void WriteTrack(const std::filesystem::path& root, const TrackSpec& spec) {
  const auto [left, right] = RenderTrack(spec);
  WriteWav(root / "BGM" / (spec.name + ".wav"), {&left, &right});
}

}  // namespace AssetGen
