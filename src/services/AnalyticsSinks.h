#pragma once
// The two analytics sinks every event goes to: the analytics service (typed parameters) and the
// attribution service (text values). The desktop's own are JSON-lines files in the data folder:
//   analytics/events.jsonl       {"t":unix_ms,"event":NAME,"params":[[KEY,TYPE,VALUE],...]}
//                                TYPE is "text", "int" (64-bit) or "double"
//   analytics/attribution.jsonl  {"t":unix_ms,"event":NAME,"values":{KEY:TEXT,...}}
// each rolled over at 4 MB with one older file kept.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/JsonLinesFile.h"

namespace General {

using ParameterValue = std::variant<std::string, std::int64_t, double>;
struct Parameter {
  std::string key;
  ParameterValue value;
};
using TextValues = std::vector<std::pair<std::string, std::string>>;  // in the order sent

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void TrackEvent(std::string_view name, const TextValues& values) = 0;
};

// Unix milliseconds now; replaceable so a test can fix the stamps.
using MillisClock = std::function<std::int64_t()>;
std::int64_t SystemMillis();

class EventsFile final : public AnalyticsService {
 public:
  static constexpr const char* RelativePath = "analytics/events.jsonl";
  explicit EventsFile(const std::filesystem::path& dataFolder, MillisClock clock = SystemMillis,
                      std::uintmax_t maxBytes = JsonLinesFile::DefaultMaxBytes);
  void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override;
  JsonLinesFile& File() { return file; }

 private:
  MillisClock clock;
  JsonLinesFile file;
};

class AttributionFile final : public AttributionService {
 public:
  static constexpr const char* RelativePath = "analytics/attribution.jsonl";
  explicit AttributionFile(const std::filesystem::path& dataFolder, MillisClock clock = SystemMillis,
                           std::uintmax_t maxBytes = JsonLinesFile::DefaultMaxBytes);
  void TrackEvent(std::string_view name, const TextValues& values) override;
  JsonLinesFile& File() { return file; }

 private:
  MillisClock clock;
  JsonLinesFile file;
};

}  // namespace General
