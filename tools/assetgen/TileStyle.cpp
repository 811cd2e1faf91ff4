/*
 * Holds the table of built-in tile styles: for each, a name, the block and state colours, the
 * background colours and a background pattern. The table is built on the first call and shared by
 * reference afterwards.
 */
#include "TileStyle.h"

namespace AssetGen {

const std::vector<TileStyle>& TileStyles() {
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  const Color blocked{0.6f, 0.6f, 0.65f, 1.0f};
  // Entries are filled by position, so they must follow the field order of TileStyle. Most
  // neighbours are colours, and swapping two would still compile and only show in the pictures.
  // The blocked and normal tints are the same in all the styles; a change to either local above
  // reaches every one.
  static const std::vector<TileStyle> styles{
      {"Ivory",
       Rgb(250, 246, 234),
       Rgb(232, 220, 192),
       Rgb(206, 142, 52),
       Rgb(70, 48, 24),
       Rgb(255, 204, 64),
       Rgb(198, 234, 168),
       {1.0f, 0.8f, 0.4f, 1.0f},
       blocked,
       white,
       Rgb(24, 98, 90),
       Rgb(8, 48, 48),
       Rgb(120, 210, 196, 0.10f),
       BackgroundPattern::Waves},
      {"Jade",
       Rgb(238, 247, 238),
       Rgb(168, 214, 182),
       Rgb(30, 120, 90),
       Rgb(16, 60, 40),
       Rgb(226, 255, 110),
       Rgb(250, 232, 200),
       {0.78f, 1.0f, 0.5f, 1.0f},
       blocked,
       white,
       Rgb(66, 116, 72),
       Rgb(22, 56, 36),
       Rgb(190, 236, 170, 0.10f),
       BackgroundPattern::Bamboo},
      {"Rosewood",
       Rgb(252, 241, 228),
       Rgb(214, 160, 128),
       Rgb(124, 40, 34),
       Rgb(70, 20, 16),
       Rgb(255, 214, 96),
       Rgb(198, 234, 168),
       {1.0f, 0.76f, 0.46f, 1.0f},
       blocked,
       white,
       Rgb(116, 44, 50),
       Rgb(48, 16, 22),
       Rgb(255, 190, 150, 0.08f),
       BackgroundPattern::Lattice},
      {"Night Blue",
       Rgb(236, 241, 252),
       Rgb(160, 176, 220),
       Rgb(38, 54, 124),
       Rgb(18, 24, 60),
       Rgb(130, 222, 255),
       Rgb(198, 234, 168),
       {0.62f, 0.86f, 1.0f, 1.0f},
       blocked,
       white,
       Rgb(34, 46, 100),
       Rgb(8, 12, 36),
       Rgb(200, 220, 255, 0.9f),
       BackgroundPattern::Stars},
  };
  return styles;
}

}  // namespace AssetGen
