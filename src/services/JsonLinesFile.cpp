/*
 * Passes lines from any thread to one writer thread through a queue guarded by the mutex. Append
 * wakes the writer, Run takes lines out in order, and Flush waits on the counters `appended` and
 * `written`.
 */
#include "services/JsonLinesFile.h"

#include <cstdio>
#include <system_error>

#include "base/Log.h"

namespace General {

// `writer` is declared last, so the thread starts only after the members it uses are built.
JsonLinesFile::JsonLinesFile(std::filesystem::path path_, std::uintmax_t maxBytes_)
    : path(std::move(path_)), maxBytes(maxBytes_), writer([this] { Run(); }) {}

JsonLinesFile::~JsonLinesFile() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_one();
  writer.join();
}

std::filesystem::path JsonLinesFile::OlderPath() const {
  auto older = path;
  older += ".1";
  return older;
}

void JsonLinesFile::Append(std::string line) {
  {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(line));
    ++appended;
  }
  wake.notify_one();
}

void JsonLinesFile::Flush() {
  std::unique_lock lock(mutex);
  // Lines appended by others during the wait do not prolong it.
  const auto target = appended;
  drained.wait(lock, [&] { return written >= target; });
}

void JsonLinesFile::Run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stopping || !queue.empty(); });
    if (queue.empty()) return;  // stopping and drained
    std::string line = std::move(queue.front());
    queue.pop_front();
    // Unlocked during the disk work so that Append need not wait for it.
    lock.unlock();
    Write(line);
    lock.lock();
    ++written;
    drained.notify_all();
  }
}

void JsonLinesFile::Write(const std::string& line) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const auto size = std::filesystem::file_size(path, ec);
  // The 1 is the line break: with a limit of 100 and 90 bytes in the file, a 9-byte line fits and
  // a 10-byte one rolls over. An empty file takes a line of any length.
  if (!ec && size > 0 && size + line.size() + 1 > maxBytes) {
    std::filesystem::rename(path, OlderPath(), ec);
    if (ec) Mahjong::ErrorLog(path.string() + ": cannot roll over (" + ec.message() + ")");
  }
  std::FILE* file = std::fopen(path.c_str(), "ab");
  bool ok = file != nullptr;
  if (file) {
    ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    // fclose comes first in the condition so that the file is closed even after a failed write.
    ok = std::fclose(file) == 0 && ok;
  }
  if (!ok && !failing) Mahjong::ErrorLog(path.string() + ": cannot append, lines are dropped");
  failing = !ok;
}

}  // namespace General
