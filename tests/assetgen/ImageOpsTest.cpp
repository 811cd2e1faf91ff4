#include <gtest/gtest.h>

#include <cmath>

#include "Image.h"

namespace {

using AssetGen::Image;

float AlphaSum(const Image& img) {
  float sum = 0.0f;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) sum += img.At(x, y).a;
  }
  return sum;
}

// Bolder strokes for small sizes come from this: a dot must grow into a round disc.
TEST(ImageOps, DilateGrowsADotIntoADiscOfTheRadius) {
  Image dot(41, 41);
  dot.At(20, 20) = {1, 1, 1, 1};
  const Image disc = AssetGen::Dilate(dot, 6.0f);
  const float pi = 3.14159265f;
  EXPECT_NEAR(AlphaSum(disc), pi * 6.5f * 6.5f, 0.1f * pi * 6.5f * 6.5f);
  EXPECT_EQ(disc.At(26, 20).a, 1.0f);
  EXPECT_EQ(disc.At(24, 24).a, 1.0f);  // 5.7 px away
  EXPECT_EQ(disc.At(25, 25).a, 0.0f);  // 7.1 px away: round, not square
  EXPECT_EQ(disc.At(28, 20).a, 0.0f);
  EXPECT_EQ(disc.At(0, 0).a, 0.0f);
}

// Shrinking must keep coverage, or thin strokes fade and edges darken at small levels.
TEST(ImageOps, ShrinkingKeepsCoverageAndColour) {
  Image half(100, 100);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 50; ++x) half.At(x, y) = {0.8f, 0.2f, 0.4f, 1.0f};
  }
  for (const Image& small : {AssetGen::Resize(half, 37, 23), AssetGen::Downscale(half, 4)}) {
    EXPECT_NEAR(AlphaSum(small) / (small.Width() * small.Height()), 0.5f, 0.01f);
    const auto& edge = small.At(small.Width() / 2, small.Height() / 2);
    ASSERT_GT(edge.a, 0.0f);
    EXPECT_NEAR(edge.r / edge.a, 0.8f, 1e-4f);  // premultiplied: no dark fringe
  }
  const auto rgba = AssetGen::ToRgba8(AssetGen::Downscale(half, 4));
  EXPECT_EQ(rgba[0], 204);  // straight alpha in the file
  EXPECT_EQ(rgba[3], 255);
}

}  // namespace
