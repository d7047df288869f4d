/*
 * Names the colours the demo disc draws with, each a tColorRef built at compile time by
 * tDemoPalette::Cube from three levels. Every level used here lies between 0 and 5. Greys such as
 * kWhite, kSilver, kGrey and kDarkGrey use the same level three times.
 */
#pragma once

#include "tools/demodisc/tDemoPalette.h"

// The colours the disc is drawn in, all of them colours of the disc's palette.
inline constexpr tColorRef kBlack = tDemoPalette::Cube(0, 0, 0);
inline constexpr tColorRef kNight = tDemoPalette::Cube(0, 0, 1);
inline constexpr tColorRef kNavy = tDemoPalette::Cube(0, 0, 2);
inline constexpr tColorRef kDeepBlue = tDemoPalette::Cube(0, 1, 2);
inline constexpr tColorRef kBlue = tDemoPalette::Cube(0, 1, 3);
inline constexpr tColorRef kBrightBlue = tDemoPalette::Cube(0, 2, 4);
inline constexpr tColorRef kSteel = tDemoPalette::Cube(1, 2, 4);
inline constexpr tColorRef kSky = tDemoPalette::Cube(2, 3, 5);
// kMist differs from kGrey only by one step in its last level.
inline constexpr tColorRef kMist = tDemoPalette::Cube(3, 3, 4);
inline constexpr tColorRef kDusk = tDemoPalette::Cube(1, 1, 3);
inline constexpr tColorRef kSlate = tDemoPalette::Cube(1, 1, 2);
inline constexpr tColorRef kFaded = tDemoPalette::Cube(2, 2, 3);
inline constexpr tColorRef kOrange = tDemoPalette::Cube(5, 3, 0);
inline constexpr tColorRef kYellow = tDemoPalette::Cube(5, 4, 0);
inline constexpr tColorRef kWhite = tDemoPalette::Cube(5, 5, 5);
inline constexpr tColorRef kCream = tDemoPalette::Cube(5, 5, 4);
inline constexpr tColorRef kSilver = tDemoPalette::Cube(4, 4, 4);
inline constexpr tColorRef kGrey = tDemoPalette::Cube(3, 3, 3);
inline constexpr tColorRef kDarkGrey = tDemoPalette::Cube(2, 2, 2);
inline constexpr tColorRef kRed = tDemoPalette::Cube(5, 0, 0);
inline constexpr tColorRef kDarkRed = tDemoPalette::Cube(3, 0, 0);
inline constexpr tColorRef kGreen = tDemoPalette::Cube(0, 5, 2);
// kDimGreen is a single step on the middle level, the darkest nonblack entry here.
inline constexpr tColorRef kDimGreen = tDemoPalette::Cube(0, 1, 0);
inline constexpr tColorRef kCyan = tDemoPalette::Cube(0, 5, 5);
inline constexpr tColorRef kTeal = tDemoPalette::Cube(0, 2, 2);
inline constexpr tColorRef kPurple = tDemoPalette::Cube(1, 0, 2);
