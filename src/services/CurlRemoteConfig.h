#pragma once
// The remote configuration service of the desktop: one JSON object fetched with libcurl from a
// URL (http://, https:// or file://) on a thread of its own; its members are the values. An
// empty URL means offline: every fetch fails, as it does without libcurl (opened by the first
// fetch). The answer reaches the main thread through ThreadManager.

#include <chrono>
#include <memory>
#include <string>

#include "services/CurlLibrary.h"
#include "services/RemoteConfigService.h"

namespace General {

class CurlRemoteConfig final : public RemoteConfigService {
 public:
  static constexpr std::chrono::milliseconds DefaultTimeout{3000};
  // Documents beyond this size are refused (a configuration is a few hundred bytes).
  static constexpr std::size_t MaxDocumentBytes = 1u << 20;

  // `library`: the file name libcurl is opened by.
  explicit CurlRemoteConfig(std::string url, std::chrono::milliseconds timeout = DefaultTimeout,
                            std::string library = CurlLibrary::Soname);
  // Cancels a fetch under way and waits for its thread; its answer is then never delivered.
  ~CurlRemoteConfig() override;

  void SetDefaults(nlohmann::json defaults) override;
  void Fetch(FetchDone done) override;
  void Activate() override;
  const nlohmann::json* GetValue(std::string_view key) const override;

  // A fetch under way ends as Cancelled.
  void Cancel();
  const std::string& Url() const { return url; }

 private:
  struct Core;
  std::string url;
  std::chrono::milliseconds timeout;
  std::string library;
  std::shared_ptr<Core> core;
};

}  // namespace General
