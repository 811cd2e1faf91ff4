#pragma once
// Reading and saving the files that hold player data (progress, profile, event files, the
// key-value store) so that nothing is lost: a damaged file is logged, treated as absent and
// left on disk; the next save first keeps a copy of it beside it as "<file>.bad".

#include <flatbuffers/flatbuffers.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Mahjong::DataUtils {

// True when the bytes are a well-formed file of the expected kind.
using ContentCheck = std::function<bool(std::span<const std::uint8_t>)>;

// The file's bytes; nullopt when there is no file (silently) or when its content fails the
// check (logged as "<path>: damaged or foreign content, <consequence>"). Errors of the file
// system throw FileError.
std::optional<std::vector<std::uint8_t>> ReadPlayerFile(const std::filesystem::path& path, const ContentCheck& check,
                                                        std::string_view consequence);

// Replaces the file atomically (WriteToFile). When the file on disk fails the check it is first
// copied to "<path>.bad", replacing an older copy. Throws FileError; the old file is then intact.
void SavePlayerFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, const ContentCheck& check);

// The path of the copy a save keeps of a damaged file.
std::filesystem::path BadCopyPath(const std::filesystem::path& path);

// A ContentCheck for a FlatBuffers file whose root table is T.
template <typename T>
bool IsFlatBuffer(std::span<const std::uint8_t> bytes) {
  flatbuffers::Verifier verifier(bytes.data(), bytes.size());
  return verifier.VerifyBuffer<T>(nullptr);
}

}  // namespace Mahjong::DataUtils
