#pragma once
// PNG files in and out (SDL2_image).

#include <filesystem>

#include "Image.h"

namespace AssetGen {

// Writes straight-alpha RGBA; creates the folder. Throws std::runtime_error on failure.
void WritePng(const std::filesystem::path& file, const Image& image);
// Throws std::runtime_error naming the file when it cannot be read.
Image ReadPng(const std::filesystem::path& file);

}  // namespace AssetGen
