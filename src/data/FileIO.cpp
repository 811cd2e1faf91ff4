#include "data/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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

}  // namespace

FileError::FileError(const std::filesystem::path& path, const std::string& reason)
    : std::runtime_error(path.string() + ": " + reason), path_(path), reason_(reason) {}

std::vector<uint8_t> LoadFile(const std::filesystem::path& path) {
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) throw FileError(path, ErrnoText(errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) throw FileError(path, ErrnoText(errno));
  if (S_ISDIR(info.st_mode)) throw FileError(path, "is a folder, not a file");
  if (!S_ISREG(info.st_mode)) throw FileError(path, "is not a regular file");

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
  mode_t mode = 0666;  // narrowed by the umask for a new file
  struct stat old {};
  const bool hasOld = ::stat(path.c_str(), &old) == 0;
  if (hasOld) {
    if (S_ISDIR(old.st_mode)) throw FileError(path, "is a folder, not a file");
    mode = old.st_mode & 07777;
  }

  std::filesystem::path temp;
  Fd file;
  for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
    temp = TempPathFor(path);
    file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file.fd < 0 && errno != EEXIST) throw FileError(path, ErrnoText(errno));
  }
  if (file.fd < 0) throw FileError(path, "could not create a temporary file beside it");

  auto fail = [&](int error) {
    ::close(file.Release());
    ::unlink(temp.c_str());
    throw FileError(path, ErrnoText(error));
  };
  if (hasOld && ::fchmod(file.fd, mode) != 0) fail(errno);
  if (!WriteAll(file.fd, bytes.data(), bytes.size())) fail(errno);
  if (::fsync(file.fd) != 0) fail(errno);
  if (::close(file.Release()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    throw FileError(path, ErrnoText(error));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    throw FileError(path, ErrnoText(error));
  }
  // Make the rename itself durable; a failure here leaves a complete file, so it is not an error.
  std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace Mahjong::DataUtils
