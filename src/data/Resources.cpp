/*
 * Maps a resource path to a file under one of two root folders and reads it whole. FindResource
 * has SafeParts split and check the path, then tries the assets folder and after it the generated
 * one, so a match in the first hides one in the second. The loaders build on it and report a
 * missing and an unreadable file alike, as nullopt.
 */
#include "data/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "data/FileIO.h"

namespace Mahjong::Resources {
namespace {

namespace fs = std::filesystem;

bool IsDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// /proc/self/exe is Linux's link to the running executable. Where it cannot be read, FindFolder
// has only the environment variable to go by.
std::optional<fs::path> RunningProgram() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  return exe;
}

// Splits "A/B/C" into its parts; nullopt for an absolute path or an empty, "." or ".." part.
std::optional<std::vector<std::string>> SafeParts(std::string_view resourcePath) {
  std::vector<std::string> parts;
  if (resourcePath.empty()) return std::nullopt;
  size_t start = 0;
  while (true) {
    // For "Packs/1/3" the parts are cut at offsets 5 and 7, and the last one runs to the end. A
    // trailing slash, as in "Packs/", leaves an empty last part and so refuses the path.
    size_t end = resourcePath.find('/', start);
    std::string_view part = resourcePath.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string_view::npos ||
        part.find('\0') != std::string_view::npos)
      return std::nullopt;
    parts.emplace_back(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The folder named by the variable, else the first folder of that name beside the program
// or one of its parents.
std::optional<fs::path> FindFolder(const char* variable, const char* folderName) {
  if (const char* env = std::getenv(variable); env != nullptr && *env != '\0') return fs::path(env);
  auto exe = RunningProgram();
  if (!exe) return std::nullopt;
  for (fs::path dir = exe->parent_path(); !dir.empty(); dir = dir.parent_path()) {
    fs::path candidate = dir / folderName;
    if (IsDirectory(candidate)) return candidate;
    // An installed program (P/bin/lumora) keeps them in P/share/lumora.
    candidate = dir / "share" / "lumora" / folderName;
    if (IsDirectory(candidate)) return candidate;
    // The parent path of "/" is "/" itself, so without this stop the walk would never end.
    if (dir == dir.root_path()) break;
  }
  return std::nullopt;
}

std::optional<fs::path> FindIn(const fs::path& root, const std::vector<std::string>& parts) {
  fs::path folder = root;
  for (size_t i = 0; i + 1 < parts.size(); ++i) folder /= parts[i];
  const std::string& name = parts.back();
  fs::path exact = folder / name;
  if (IsRegularFile(exact)) return exact;

  std::vector<fs::path> matches;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    // The stem drops only the last extension: "B" matches "B.json" but not "B.old.json", whose
    // stem is "B.old".
    if (p.stem() == name && p.has_extension() && IsRegularFile(p)) matches.push_back(p);
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified, so taking the smallest path gives the same file on each run
  // when several extensions match.
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::optional<fs::path> AssetsFolder() { return FindFolder("LUMORA_ASSETS", "assets"); }

std::optional<fs::path> GeneratedAssetsFolder() { return FindFolder("LUMORA_GENERATED_ASSETS", "assets-gen"); }

std::optional<fs::path> FindResource(std::string_view resourcePath) {
  auto parts = SafeParts(resourcePath);
  if (!parts) return std::nullopt;
  for (const auto& root : {AssetsFolder(), GeneratedAssetsFolder()}) {
    if (!root) continue;
    if (auto found = FindIn(*root, *parts)) return found;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> LoadResourceBytes(std::string_view resourcePath) {
  auto file = FindResource(resourcePath);
  if (!file) return std::nullopt;
  // The file was found a moment ago but may still fail to open or read; that counts as missing
  // here.
  try {
    return DataUtils::LoadFile(*file);
  } catch (const DataUtils::FileError&) {
    return std::nullopt;
  }
}

std::optional<std::string> LoadResourceText(std::string_view resourcePath) {
  auto bytes = LoadResourceBytes(resourcePath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace Mahjong::Resources
