#include "data/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>

namespace Mahjong::DataUtils {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// Closes the descriptor on every path out of a function.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Unique within the process (counter) and across processes (pid); O_EXCL guards the rest.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string&&.
  std::string name = ".";
  name += path.filename().string();
  name += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1));
  return path.parent_path() / name;
}

// The pid in a temporary file's name (".<file>.tmp<pid>_<n>"), or 0 when the name is not one.
pid_t TempOwner(const std::string& name) {
  const size_t mark = name.rfind(".tmp");
  if (name.empty() || name[0] != '.' || mark == std::string::npos || mark == 0) return 0;
  const size_t underscore = name.find('_', mark);
  if (underscore == std::string::npos || underscore + 1 == name.size()) return 0;
  const auto digits = [&](size_t from, size_t to) {
    return from < to && std::all_of(name.begin() + long(from), name.begin() + long(to), ::isdigit);
  };
  if (!digits(mark + 4, underscore) || !digits(underscore + 1, name.size()) || underscore - mark - 4 > 9) return 0;
  return pid_t(std::stol(name.substr(mark + 4, underscore - mark - 4)));
}

// A save cut short by a kill leaves its temporary file behind; the first save of a process into
// a folder removes those whose process is gone (a live one may still be writing its own).
void RemoveStaleTemps(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static pid_t owner = 0;  // a forked child starts its own list
  static std::set<std::filesystem::path> cleaned;
  {
    std::lock_guard lock(mutex);
    if (owner != ::getpid()) {
      owner = ::getpid();
      cleaned.clear();
    }
    if (!cleaned.insert(folder).second) return;
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = TempOwner(name);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(it->path().c_str());
  }
}

// What a name leads to once every symbolic link at its end is followed.
struct Target {
  std::filesystem::path path;
  bool exists = false;
  struct stat info {};
};

// Links inside the folder part are left to the system; only the last name is followed here, so
// that a save can replace the file a link leads to instead of the link.
Target FollowLinks(const std::filesystem::path& path) {
  constexpr int MaxLinks = 40;  // the system's own limit on a chain of links
  Target target{path};
  for (int hops = 0;; ++hops) {
    if (::lstat(target.path.c_str(), &target.info) != 0) {
      if (errno == ENOENT) return target;
      throw FileError(path, ErrnoText(errno));
    }
    if (!S_ISLNK(target.info.st_mode)) {
      target.exists = true;
      return target;
    }
    if (hops == MaxLinks) throw FileError(path, ErrnoText(ELOOP));
    std::error_code ec;
    std::filesystem::path link = std::filesystem::read_symlink(target.path, ec);
    if (ec) throw FileError(path, ec.message());
    target.path = link.is_absolute() ? link : target.path.parent_path() / link;
  }
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

void RefuseUnlessRegular(const std::filesystem::path& path, const std::filesystem::path& target, mode_t mode) {
  if (S_ISREG(mode)) return;
  if (target == path) throw NotAFileError(path, fmt::format("is {}, not a file", KindOf(mode)));
  throw NotAFileError(path, fmt::format("leads to {}, {}, not a file", target.string(), KindOf(mode)));
}

}  // namespace

FileError::FileError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error(path.string() + ": " + reason), path_(path), reason_(reason) {}

std::vector<uint8_t> LoadFile(const std::filesystem::path& path) {
  const Target target = FollowLinks(path);
  if (!target.exists) throw FileError(path, ErrnoText(ENOENT));
  // Checked before opening: opening a named pipe waits for a writer, and a device may act on it.
  RefuseUnlessRegular(path, target.path, target.info.st_mode);
  // O_NONBLOCK in case the name is swapped for a pipe after the check; it does nothing to a file.
  Fd file{::open(target.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) throw FileError(path, ErrnoText(errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throw FileError(path, ErrnoText(errno));
  RefuseUnlessRegular(path, target.path, info.st_mode);

  std::vector<uint8_t> bytes(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (true) {
    if (done == bytes.size()) bytes.resize(bytes.size() + 4096);  // the file grew since fstat
    ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, ErrnoText(errno));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void WriteToFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  if (path.filename().empty()) throw FileError(path, "no file name");
  // Renaming over a link would replace the link, and over a pipe or a device would replace
  // that; so the save goes to the file the link leads to, and only ever replaces a file.
  const Target target = FollowLinks(path);
  if (target.path.filename().empty()) throw FileError(path, "no file name");
  mode_t mode = 0666;  // narrowed by the umask for a new file
  if (target.exists) {
    RefuseUnlessRegular(path, target.path, target.info.st_mode);
    mode = target.info.st_mode & 07777;
  }

  RemoveStaleTemps(target.path.parent_path().empty() ? "." : target.path.parent_path());
  std::filesystem::path temp;
  Fd file;
  for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
    temp = TempPathFor(target.path);
    file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file.fd < 0 && errno != EEXIST) throw FileError(path, ErrnoText(errno));
  }
  if (file.fd < 0) throw FileError(path, "could not create a temporary file beside it");

  auto fail = [&](int error) {
    ::close(file.Release());
    ::unlink(temp.c_str());
    throw FileError(path, ErrnoText(error));
  };
  if (target.exists && ::fchmod(file.fd, mode) != 0) fail(errno);
  if (!WriteAll(file.fd, bytes.data(), bytes.size())) fail(errno);
  if (::fsync(file.fd) != 0) fail(errno);
  if (::close(file.Release()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    throw FileError(path, ErrnoText(error));
  }
  if (::rename(temp.c_str(), target.path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    throw FileError(path, ErrnoText(error));
  }
  // Make the rename itself durable; a failure here leaves a complete file, so it is not an error.
  std::filesystem::path folder = target.path.parent_path().empty() ? "." : target.path.parent_path();
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace Mahjong::DataUtils
