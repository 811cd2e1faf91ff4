/*
 * Keeps a JSON object in memory and mirrors it to disk. The constructor fills it from the file,
 * the getters only look at memory, and each setter or delete changes memory first and then has
 * Save write the whole object again. IsJsonObject is the content check for both reading and
 * saving, so the two agree on what counts as damaged.
 */
#include "data/KeyValueStore.h"

#include "data/AppDataFolder.h"
#include "data/PlayerFile.h"

namespace Mahjong {

namespace {
bool IsJsonObject(std::span<const std::uint8_t> bytes) {
  // With exceptions off, bad text parses to a discarded value, which is not an object, so one test
  // covers both cases.
  const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  return json.is_object();
}
}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path path) : file(std::move(path)) {
  const auto bytes = DataUtils::ReadPlayerFile(file, IsJsonObject, "read as empty");
  // This parse may throw on bad text, but the same bytes have just passed IsJsonObject.
  if (bytes) values = nlohmann::json::parse(bytes->begin(), bytes->end());
}

std::filesystem::path KeyValueStore::DefaultPath() { return AppDataFolder() / FileName; }

std::int64_t KeyValueStore::GetInt(std::string_view key, std::int64_t fallback) const {
  const auto found = values.find(key);
  // A stored 3.0 is a float even though it is whole, so it gives the fallback here.
  return found != values.end() && found->is_number_integer() ? found->get<std::int64_t>() : fallback;
}

double KeyValueStore::GetFloat(std::string_view key, double fallback) const {
  const auto found = values.find(key);
  return found != values.end() && found->is_number() ? found->get<double>() : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view fallback) const {
  const auto found = values.find(key);
  return found != values.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values.contains(key); }

void KeyValueStore::SetInt(std::string_view key, std::int64_t value) {
  values[std::string(key)] = value;
  Save();
}

void KeyValueStore::SetFloat(std::string_view key, double value) {
  values[std::string(key)] = value;
  Save();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  values[std::string(key)] = std::string(value);
  Save();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  values.erase(std::string(key));
  Save();
}

void KeyValueStore::DeleteAll() {
  values = nlohmann::json::object();
  Save();
}

void KeyValueStore::Save() const {
  // A bare file name has an empty parent path, so the current folder stands in for it.
  std::filesystem::create_directories(file.parent_path().empty() ? "." : file.parent_path());
  const std::string text = values.dump(2) + "\n";
  DataUtils::SavePlayerFile(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, IsJsonObject);
}

}  // namespace Mahjong
