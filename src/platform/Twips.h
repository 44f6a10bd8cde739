#pragma once
// Geometry is kept in twips at 100 % zoom, as the stored window placement and the slot
// records have always held it; these are the only conversions to and from screen pixels.

namespace qor {

// Twips per screen pixel on both axes.
constexpr float kTwipsPerPixelX = 15.0f;
constexpr float kTwipsPerPixelY = 15.0f;

// Every conversion of a real number to a whole number rounds halves to the even neighbour.
// Numbers beyond int's range give its nearest end, not a number gives 0.
int RoundHalfEven(double value);

// Whole screen pixels of a length in twips, on each axis.
inline int PixelsX(double twips) { return RoundHalfEven(twips / kTwipsPerPixelX); }
inline int PixelsY(double twips) { return RoundHalfEven(twips / kTwipsPerPixelY); }

}  // namespace qor
