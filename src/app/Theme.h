#pragma once
// The look of the app in one place: colours and the layout sizes that several screens share.
// Screens and popups take their colours from here, never from literals of their own.

#include "platform/Math.h"

namespace Mahjong::Theme {

using Platform::Color;

// Canvas units of the 1080 x 1920 reference screen.
constexpr float HeaderHeight = 330;
constexpr float FooterHeight = 280;
// A screen at least this much wider than tall puts the bars in a column of this width at the left.
constexpr float SideLayoutAspect = 1.3f;
constexpr float SideColumnWidth = 1080;
// The column never takes more than this share of the width, the bars above and below the board
// no more than this share of the height: the column and bars shrink instead.
constexpr float SideColumnShare = 0.45f;
constexpr float BarsShare = 0.5f;
// A larger interface size in a narrow window grows the bars up to this share of the height.
constexpr float GrownBarsShare = 0.6f;
// The helps in the column are up to this much larger than in the bar.
constexpr float SideHelpScale = 1.7f;
// The least canvas a larger interface size leaves: every screen is laid out for the reference
// width, and the home page and its tutorial for at least this height (the pages and cards scale
// themselves to it).
constexpr Platform::Vec2 UiRoom{1080, 1280};
// Room kept between the board and the header, footer and safe area.
constexpr float UiOffset = 16;

// Backgrounds.
constexpr Color Table = Color::Hex(0x14303cff);      // behind the board
constexpr Color HeaderBar = Color::Hex(0x0b1d26c8);  // the gameplay header
constexpr Color Dim = Color::Hex(0x000000a0);        // over the board while paused
constexpr Color DimStrong = Color::Hex(0x000000b0);  // under the result
constexpr Color DimOpaque = Color::Hex(0x000000c8);  // hides the board under an error
constexpr Color BarTrack = Color::Hex(0x00000080);   // the empty part of a progress bar
constexpr Color Card = Color::Hex(0x1d3b4cf0);       // a popup's card
constexpr Color ErrorCard = Color::Hex(0x4a2a2af0);  // the card of a level that cannot start

// Texts.
constexpr Color TextSoft = Color::Hex(0xd8e6eeff);   // secondary texts
constexpr Color TextTitle = Color::Hex(0xfff1b0ff);  // popup titles
constexpr Color ErrorTitle = Color::Hex(0xffd6c8ff);
constexpr Color ErrorText = Color::Hex(0xe8d8d0ff);
constexpr Color PriceText = Color::Hex(0xffffffc8);     // the seconds a help costs
constexpr Color AddedSeconds = Color::Hex(0xffe27aff);  // the floating "+2"

// Stars.
constexpr Color Gold = Color::Hex(0xffcc33ff);       // stars won, the star bar's fill
constexpr Color StarFlare = Color::Hex(0xfff6c0ff);  // the bar's leading edge
constexpr Color StarMark = Color::Hex(0xffffffc0);   // a threshold mark on the bar
constexpr Color StarEmpty = Color::Hex(0xffffff90);  // a star not yet won

// Buttons.
constexpr Color ButtonGo = Color::Hex(0x2f8f6fff);     // next, back to a level, free tiles
constexpr Color ButtonPlain = Color::Hex(0x35566aff);  // pause
constexpr Color ButtonAlt = Color::Hex(0x4f5f7fff);    // replay
constexpr Color ButtonQuit = Color::Hex(0x7f4f4fff);
constexpr Color ButtonHint = Color::Hex(0x2f6f9fff);
constexpr Color ButtonUndo = Color::Hex(0x8f6f2fff);
constexpr Color ButtonShuffle = Color::Hex(0x8f3f5fff);

// The home screen and the app's own pages.
constexpr Color HomeBg = Color::Hex(0x183a48ff);
constexpr Color HomeBar = Color::Hex(0x0e2631ff);      // top and bottom bars
constexpr Color Cell = Color::Hex(0x25566aff);         // a pack or map cell
constexpr Color CellDone = Color::Hex(0x2f6f5fff);     // a map with its three stars
constexpr Color CellCurrent = Color::Hex(0xffcc33ff);  // the frame of the map to play next
constexpr Color CellLocked = Color::Hex(0x1a2f38ff);
constexpr Color TextLocked = Color::Hex(0x6f8790ff);
constexpr Color Landing = Color::Hex(0x0b1d26ff);
constexpr Color ToggleOn = Color::Hex(0x2f8f6fff);
constexpr Color ToggleOff = Color::Hex(0x4a5a63ff);
constexpr Color Handle = Color::Hex(0xf2f2f2ff);

// Effects.
constexpr Color Sparkle = Color::Hex(0xfff4c0ff);
constexpr Color Burst = Color::Hex(0xff9a3cff);

}  // namespace Mahjong::Theme
