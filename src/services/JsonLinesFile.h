#pragma once
// An append-only file of JSON lines written by a thread of its own, so no frame waits on the
// disk. Each line is flushed as it is written. A line that would take the file past its size
// limit first rolls it over: the file becomes "<name>.1" (replacing an older one, so one older
// file is kept) and a new file is started.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace General {

class JsonLinesFile {
 public:
  static constexpr std::uintmax_t DefaultMaxBytes = 4u * 1024u * 1024u;

  // The folder is made when the first line is written. Write errors are logged once per
  // failing stretch and the lines dropped; the game goes on.
  explicit JsonLinesFile(std::filesystem::path path, std::uintmax_t maxBytes = DefaultMaxBytes);
  // Writes every queued line, then stops the writer.
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // Any thread. `line` is one JSON text without the line break.
  void Append(std::string line);
  // Waits until every line appended before the call is on disk (tests and tools).
  void Flush();

  const std::filesystem::path& Path() const { return path; }
  // The name the previous file gets at a rollover.
  std::filesystem::path OlderPath() const;

 private:
  void Run();
  void Write(const std::string& line);

  const std::filesystem::path path;
  const std::uintmax_t maxBytes;
  std::mutex mutex;
  std::condition_variable wake, drained;
  std::deque<std::string> queue;
  std::uint64_t appended = 0, written = 0;
  bool stopping = false;
  bool failing = false;  // writer thread only
  std::thread writer;
};

}  // namespace General
