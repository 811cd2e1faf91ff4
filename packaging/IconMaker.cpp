// lumora-icons OUT SIZE...: draws the desktop icon, one ivory tile with a ring face standing on
// its green back, at every size given, as OUT/<size>x<size>/lumora.png. Shapes are measured
// in distances, so each size is drawn sharp rather than scaled from another.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "creator/ThumbnailDrawer.h"

namespace {

struct Rgb {
  float r, g, b;
};

// Signed distance to a rounded rectangle (negative inside); all in icon units (0..1).
float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
  const float qx = std::abs(x - cx) - hw + radius, qy = std::abs(y - cy) - hh + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

// Paints colour over the pixel where the distance is negative, a pixel wide soft edge.
void Over(float* px, float distance, float pixel, Rgb c, float alpha = 1) {
  const float cover = std::clamp(0.5f - distance / pixel, 0.0f, 1.0f) * alpha;
  if (cover <= 0) return;
  const float a = px[3], na = cover + a * (1 - cover);
  px[0] = (c.r * cover + px[0] * a * (1 - cover)) / na;
  px[1] = (c.g * cover + px[1] * a * (1 - cover)) / na;
  px[2] = (c.b * cover + px[2] * a * (1 - cover)) / na;
  px[3] = na;
}

Mahjong::Image Draw(int size) {
  constexpr Rgb shadow{0.05f, 0.10f, 0.08f}, back{0.13f, 0.47f, 0.33f}, body{0.97f, 0.94f, 0.86f},
      rim{0.80f, 0.74f, 0.62f}, red{0.78f, 0.19f, 0.17f}, blue{0.14f, 0.31f, 0.56f};
  const float pixel = 1.0f / static_cast<float>(size);
  // Small icons keep the thin lines at least a pixel wide.
  const float line = std::max(0.035f, pixel);
  Mahjong::Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) * pixel, v = (static_cast<float>(y) + 0.5f) * pixel;
      float px[4] = {0, 0, 0, 0};
      Over(px, RoundedBox(u, v, 0.54f, 0.56f, 0.34f, 0.40f, 0.10f), pixel * 6, shadow, 0.35f);
      Over(px, RoundedBox(u, v, 0.53f, 0.54f, 0.33f, 0.40f, 0.09f), pixel, back);
      Over(px, RoundedBox(u, v, 0.47f, 0.47f, 0.33f, 0.40f, 0.09f), pixel, rim);
      Over(px, RoundedBox(u, v, 0.47f, 0.47f, 0.33f - line, 0.40f - line, 0.09f - line), pixel, body);
      const float ring = Circle(u, v, 0.47f, 0.47f, 0.21f);
      Over(px, std::abs(ring) - line * 1.2f, pixel, red);
      Over(px, Circle(u, v, 0.47f, 0.47f, 0.11f), pixel, blue);
      Over(px, Circle(u, v, 0.47f, 0.47f, 0.045f), pixel, body);
      uint8_t* out = image.At(x, y);
      for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(std::clamp(px[i], 0.0f, 1.0f) * 255));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lumora-icons OUT SIZE...\n");
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      if (size < 8 || size > 4096) throw std::runtime_error(std::string("size out of range: ") + argv[i]);
      const auto dir = out / (std::to_string(size) + "x" + std::to_string(size));
      std::filesystem::create_directories(dir);
      Mahjong::WritePng(Draw(size), dir / "lumora.png");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumora-icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
