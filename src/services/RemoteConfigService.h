#pragma once
// The remote configuration service as the game uses it: defaults, one fetch, activation, values
// by key. A fetch always answers on the main thread in a later frame.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace General {

enum class FetchStatus { Success, Failure, Cancelled };

class RemoteConfigService {
 public:
  // message: why a fetch failed or was cancelled (empty on success).
  using FetchDone = std::function<void(FetchStatus status, const std::string& message)>;

  virtual ~RemoteConfigService() = default;
  // Replaces the defaults (a JSON object: key to value).
  virtual void SetDefaults(nlohmann::json defaults) = 0;
  // Fetches the values, never from a cache. A fetch asked for while one runs fails at once.
  virtual void Fetch(FetchDone done) = 0;
  // Makes the values of the last successful fetch the active ones.
  virtual void Activate() = 0;
  // The active value of the key, else its default; null when it has neither.
  virtual const nlohmann::json* GetValue(std::string_view key) const = 0;
};

}  // namespace General
