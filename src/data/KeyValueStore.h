#pragma once
// The persistent key-value store: integer, float and text values by key, kept as one JSON
// object in a file of the data folder and written atomically on every change. A file that is
// not such JSON is logged, read as empty and kept until the next save copies it to
// "<file>.bad". Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Mahjong {

class KeyValueStore {
 public:
  static constexpr const char* FileName = "prefs.json";

  // Reads the file when there is one. Throws DataUtils::FileError when it exists but cannot be
  // read.
  explicit KeyValueStore(std::filesystem::path file);
  // The store of the app's data folder.
  static std::filesystem::path DefaultPath();

  // The stored value, or `fallback` when the key is missing or holds another kind of value
  // (a float is not an integer; an integer reads as a float).
  std::int64_t GetInt(std::string_view key, std::int64_t fallback = 0) const;
  double GetFloat(std::string_view key, double fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool HasKey(std::string_view key) const;

  // Each change is saved before it returns; throws DataUtils::FileError when the save fails
  // (the value is then kept in memory and the file keeps its previous content).
  void SetInt(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  const std::filesystem::path& Path() const { return file; }

 private:
  void Save() const;

  std::filesystem::path file;
  nlohmann::json values = nlohmann::json::object();
};

}  // namespace Mahjong
