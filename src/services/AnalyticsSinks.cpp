/*
 * Turns each analytics event into one line of JSON and appends it to a file under the data folder.
 * Both writers gather the values, take the time from the injected clock and hand the dumped text
 * to their JsonLinesFile. One keeps a type beside each value, the other stores plain text by key.
 */
#include "services/AnalyticsSinks.h"

#include <chrono>

#include <nlohmann/json.hpp>

namespace General {

std::int64_t SystemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

EventsFile::EventsFile(const std::filesystem::path& dataFolder, MillisClock clock_, std::uintmax_t maxBytes)
    : clock(std::move(clock_)), file(dataFolder / RelativePath, maxBytes) {}

void EventsFile::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
  auto params = nlohmann::json::array();
  for (const auto& p : parameters) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          const char* type = std::is_same_v<T, std::string> ? "text" : std::is_same_v<T, double> ? "double" : "int";
          // Three elements make a JSON array: key "level" with the integer 3 becomes
          // ["level","int",3].
          params.push_back({p.key, type, v});
        },
        p.value);
  }
  nlohmann::ordered_json line;
  line["t"] = clock();
  line["event"] = name;
  line["params"] = std::move(params);
  // Bytes that are not valid UTF-8 become replacement characters; the default handler would throw
  // instead.
  file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

AttributionFile::AttributionFile(const std::filesystem::path& dataFolder, MillisClock clock_, std::uintmax_t maxBytes)
    : clock(std::move(clock_)), file(dataFolder / RelativePath, maxBytes) {}

void AttributionFile::TrackEvent(std::string_view name, const TextValues& values) {
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  // A key sent twice leaves one member, holding the later text.
  for (const auto& [key, text] : values) map[key] = text;
  nlohmann::ordered_json line;
  line["t"] = clock();
  line["event"] = name;
  line["values"] = std::move(map);
  file.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace General
