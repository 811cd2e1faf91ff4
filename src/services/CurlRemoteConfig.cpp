/*
 * Downloads a JSON object on a worker thread and serves its members as configuration values, with
 * defaults behind them. Fetch starts the worker, Get does the blocking transfer there, and the
 * answer goes through ThreadManager before it is stored as fetched. Readers see it only after
 * Activate copies fetched to active. State lives in a shared Core, so an answer that arrives after
 * the service is gone can tell and drop itself.
 */
#include "services/CurlRemoteConfig.h"

#include <fmt/format.h>

#include <atomic>
#include <thread>

#include "services/CurlLibrary.h"
#include "services/ThreadManager.h"

namespace General {

// The worker holds its own reference while it runs. Of these members it touches only cancel, which
// is why that one alone is atomic.
struct CurlRemoteConfig::Core {
  std::atomic<bool> cancel{false};
  std::thread worker;
  bool running = false;  // main thread only, like the values below
  nlohmann::json defaults = nlohmann::json::object();
  nlohmann::json fetched = nlohmann::json::object();
  nlohmann::json active = nlohmann::json::object();
};

namespace {
struct Answer {
  FetchStatus status = FetchStatus::Failure;
  std::string message;
  nlohmann::json values;
};

struct Download {
  std::string body;
  bool tooLarge = false;
};

// The size is tested before appending, so body never grows past the limit: exactly 1,048,576 bytes
// are accepted, one more is refused.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& download = *static_cast<Download*>(user);
  const size_t n = size * count;
  if (download.body.size() + n > CurlRemoteConfig::MaxDocumentBytes) {
    download.tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  download.body.append(data, n);
  return n;
}

// Curl calls this repeatedly during a transfer; a nonzero result aborts it with
// CURLE_ABORTED_BY_CALLBACK, which Get reports as Cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

Answer Get(const std::string& url, std::chrono::milliseconds timeout, const std::string& library,
           std::atomic<bool>& cancel) {
  std::string why;
  const CurlLibrary* lib = CurlLibrary::Open(library, why);
  if (!lib) return {FetchStatus::Failure, "libcurl is not available: " + why, {}};
  CURL* curl = lib->easy_init();
  if (!curl) return {FetchStatus::Failure, "libcurl could not start", {}};
  Download download;
  char error[CURL_ERROR_SIZE] = {};
  lib->easy_setopt(curl, CURLOPT_URL, url.c_str());
  lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A web server may redirect, but never to a local file.
  lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // Keeps curl from using signals for its timeouts, which is unsafe in a program with several
  // threads.
  lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  lib->easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
  lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  const CURLcode code = lib->easy_perform(curl);
  long httpStatus = 0;
  lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpStatus);
  char* scheme = nullptr;
  lib->easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
  const bool http = scheme && (std::string_view(scheme) == "HTTP" || std::string_view(scheme) == "HTTPS");
  // The scheme string belongs to the handle, so it is compared before this call frees it.
  lib->easy_cleanup(curl);

  if (code == CURLE_ABORTED_BY_CALLBACK && cancel) return {FetchStatus::Cancelled, "cancelled", {}};
  // Must come before the general test of code, which would report only the write error that
  // WriteBody provoked.
  if (download.tooLarge)
    return {FetchStatus::Failure, fmt::format("document larger than {} bytes", CurlRemoteConfig::MaxDocumentBytes), {}};
  if (code == CURLE_OPERATION_TIMEDOUT)
    return {FetchStatus::Failure, fmt::format("no answer within {} ms", timeout.count()), {}};
  if (code != CURLE_OK) return {FetchStatus::Failure, *error ? error : lib->easy_strerror(code), {}};
  if (http && (httpStatus < 200 || httpStatus > 299))
    return {FetchStatus::Failure, fmt::format("HTTP status {}", httpStatus), {}};
  // With exceptions off, bad text gives a discarded value. A parse error thrown here would leave
  // the worker thread and end the process.
  auto values = nlohmann::json::parse(download.body, nullptr, false);
  if (values.is_discarded()) return {FetchStatus::Failure, "the document is not JSON", {}};
  if (!values.is_object()) return {FetchStatus::Failure, "the document is not a JSON object", {}};
  return {FetchStatus::Success, {}, std::move(values)};
}
}  // namespace

CurlRemoteConfig::CurlRemoteConfig(std::string url_, std::chrono::milliseconds timeout_, std::string library_)
    : url(std::move(url_)), timeout(timeout_), library(std::move(library_)), core(std::make_shared<Core>()) {}

// The flag is set before the join so that Progress can stop the transfer; otherwise the wait could
// last until the timeout.
CurlRemoteConfig::~CurlRemoteConfig() {
  core->cancel = true;
  if (core->worker.joinable()) core->worker.join();
}

void CurlRemoteConfig::SetDefaults(nlohmann::json defaults) {
  core->defaults = defaults.is_object() ? std::move(defaults) : nlohmann::json::object();
}

// Refusals go through ThreadManager like real answers. While one fetch runs a second is refused,
// and the first carries on undisturbed.
void CurlRemoteConfig::Fetch(FetchDone done) {
  auto fail = [&](std::string message) {
    ThreadManager::AddActions([done, message] {
      if (done) done(FetchStatus::Failure, message);
    });
  };
  if (url.empty()) return fail("no URL is set (offline)");
  if (core->running) return fail("a fetch is already under way");
  if (core->worker.joinable()) core->worker.join();  // the last fetch's thread, already done
  core->running = true;
  // Reset only after the old worker has been joined, so a Cancel made before this fetch has no
  // effect on it.
  core->cancel = false;
  core->worker =
      std::thread([c = core, url = url, timeout = timeout, library = library, done = std::move(done)]() mutable {
        auto answer = Get(url, timeout, library, c->cancel);
        std::weak_ptr<Core> weak = c;
        // The action holds only a weak reference, so a waiting answer does not keep Core alive.
        // running is cleared before done is called, which lets done start another fetch.
        ThreadManager::AddActions([weak, answer = std::move(answer), done = std::move(done)]() mutable {
          const auto live = weak.lock();
          if (!live) return;  // the service is gone
          live->running = false;
          if (answer.status == FetchStatus::Success) live->fetched = std::move(answer.values);
          if (done) done(answer.status, answer.message);
        });
      });
}

void CurlRemoteConfig::Activate() { core->active = core->fetched; }

// Active values win over defaults: with default 1 and fetched 2 for a key, this gives 1 until
// Activate and 2 after. The pointer refers into the stored JSON, so do not keep it across Activate
// or SetDefaults.
const nlohmann::json* CurlRemoteConfig::GetValue(std::string_view key) const {
  const std::string k(key);
  if (auto found = core->active.find(k); found != core->active.end()) return &*found;
  if (auto found = core->defaults.find(k); found != core->defaults.end()) return &*found;
  return nullptr;
}

void CurlRemoteConfig::Cancel() { core->cancel = true; }

}  // namespace General
