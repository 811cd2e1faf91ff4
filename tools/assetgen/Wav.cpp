/*
 * Builds a WAV file as one byte vector before writing it, and reads one back by loading the whole
 * file and walking its chunks. Both directions go through small helpers that handle the format's
 * little-endian numbers byte by byte, so the host's byte order does not matter. Writing turns
 * float samples into interleaved 16-bit values behind a fixed 44-byte header; reading splits them
 * into one sample list per channel.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace AssetGen {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// Low half first: 0x00010002 becomes the bytes 02 00 01 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
  return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}
uint16_t Get16(const std::vector<uint8_t>& in, size_t at) { return static_cast<uint16_t>(in[at] | (in[at + 1] << 8)); }

}  // namespace

void WriteWav(const std::filesystem::path& file, const std::vector<const Samples*>& channels) {
  if (channels.empty()) throw std::invalid_argument("a WAV needs at least one channel");
  const size_t frames = channels[0]->size();
  const uint32_t count = static_cast<uint32_t>(channels.size());
  const uint32_t dataBytes = static_cast<uint32_t>(frames * count * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk and
  // 8 for the data chunk's header make 36.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, count);
  Put32(out, SampleRate);
  Put32(out, SampleRate * count * 2);
  // Bytes per frame, one 16-bit sample for each channel: 4 for stereo.
  Put16(out, count * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (size_t i = 0; i < frames; ++i) {
    for (const Samples* ch : channels) {
      // Clamping keeps the scaled value within int16_t, so 1.5 is stored as 32767 instead of
      // wrapping to a negative sample.
      const float v = std::clamp((*ch)[i], -1.0f, 1.0f);
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }
  }
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream f(file, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Also catches a failed open, because the stream stays in its failed state through the write.
  if (!f) throw std::runtime_error("cannot write " + file.string());
}

WavData ReadWav(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) throw std::runtime_error("cannot read " + file.string());
  std::vector<uint8_t> in((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto bad = [&](const char* why) { return std::runtime_error(file.string() + ": " + why); };
  if (in.size() < 12 || std::memcmp(in.data(), "RIFF", 4) != 0 || std::memcmp(in.data() + 8, "WAVE", 4) != 0) {
    throw bad("not a WAV file");
  }
  WavData wav;
  int channels = 0;
  // Starts behind the 12-byte RIFF header; fewer than 8 bytes left at the end cannot hold a chunk
  // header and are ignored.
  for (size_t at = 12; at + 8 <= in.size();) {
    const uint32_t size = Get32(in, at + 4);
    const size_t body = at + 8;
    if (body + size > in.size()) throw bad("truncated chunk");
    if (std::memcmp(in.data() + at, "fmt ", 4) == 0) {
      if (size < 16 || Get16(in, body) != 1 || Get16(in, body + 14) != 16) throw bad("not 16-bit PCM");
      channels = Get16(in, body + 2);
      wav.sampleRate = static_cast<int>(Get32(in, body + 4));
    } else if (std::memcmp(in.data() + at, "data", 4) == 0) {
      // The channel count comes from the format chunk, which therefore has to precede the samples.
      if (channels <= 0) throw bad("data before format");
      wav.channels.assign(channels, Samples{});
      // Rounds down, so an incomplete last frame is dropped: 10 bytes of stereo give 2 frames.
      const size_t frames = size / (2u * channels);
      for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
          const int16_t v = static_cast<int16_t>(Get16(in, body + (i * channels + c) * 2));
          // Dividing by 32768 maps -32768 to exactly -1; a written 1.0 comes back as 32767/32768,
          // slightly below 1.
          wav.channels[c].push_back(v / 32768.0f);
        }
      }
      return wav;
    }
    // Chunks start at even offsets, so an odd size is followed by a padding byte: a 5-byte body at
    // 20 puts the next chunk at 26.
    at = body + size + (size & 1);
  }
  throw bad("no sample data");
}

}  // namespace AssetGen
