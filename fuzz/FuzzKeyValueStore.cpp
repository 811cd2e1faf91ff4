// The key-value store's file, read and changed once.
#include "FuzzSupport.h"
#include "data/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = Fuzz::FreshDataFolder() / "prefs.json";
  Fuzz::Write(path, data, size);
  Mahjong::KeyValueStore store(path);
  for (const char* key : {"language", "a", ""}) {
    (void)store.GetInt(key, 1);
    (void)store.GetFloat(key, 1);
    (void)store.GetString(key, "x");
  }
  // The reads come first, so they meet the input as it was given, each key asked for as all three
  // value types.
  store.SetInt("fuzz", 1);
  return 0;
}
