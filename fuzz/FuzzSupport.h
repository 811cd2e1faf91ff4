#pragma once
// What the fuzz targets share: a scratch data folder of their own (LUMORA_DATA_DIR), a silent
// log, and a file written with the input. A reader may throw its documented error; anything
// else escapes and is reported as a crash.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "base/Log.h"
#include "data/GameConfig.h"

namespace Fuzz {

// Made once per process, in memory when the system has /dev/shm.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm")
                                                               : std::filesystem::temp_directory_path().string()) +
                          "/lumora-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    setenv("LUMORA_DATA_DIR", pattern.c_str(), 1);
    Mahjong::SetLogSink({});
    Mahjong::GameConfig config;
    config.mapInPack = {0, 24, 24};
    Mahjong::GameConfigValues::Apply(config);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Scratch(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// The player's data folder inside the scratch folder, emptied.
inline std::filesystem::path FreshDataFolder() {
  const auto dat = Scratch() / "dat";
  std::filesystem::remove_all(dat);
  std::filesystem::create_directories(dat);
  return dat;
}

// A plain write: the input is only put in place, the reader under test does the rest.
inline void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Checked even in a build without assertions.
inline void Expect(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace Fuzz
