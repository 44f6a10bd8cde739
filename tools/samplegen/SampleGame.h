#pragma once
// A complete synthetic game installation of either edition: the folders and files the game
// folder check looks for, the menu palette and the sprite containers with drawn pictures.
// Every byte depends only on the options, so tests and benchmarks can rebuild it anywhere.

#include <QString>
#include <vector>

#include "samplegen/GameFiles.h"

namespace qor::samplegen {

struct SampleOptions {
  QString edition = "ORN";
  // About a thousand pictures of 150 to 250 pixels a side per container, for benchmarks.
  bool large = false;
  // Every folder and file name in upper case, as some installations copied from CDs have.
  bool upperCaseNames = false;
  // "setup.lbm" beside "setup.bbm", as some installations have: an "ILBM" of the same colours,
  // so the two files differ in their header.
  bool bothPaletteFiles = false;
  // The game's other pictures draw with only this many of the palette's colour ramps (0: all
  // of them), which leaves the menu more free palette entries.
  int otherPictureRamps = 0;
};

// Writes the game into folder, creating it as needed. Throws std::runtime_error on failure
// or for an edition other than "ORN" and "ZAR".
void WriteSampleGame(const QString& folder, const SampleOptions& options);

// The menu palette: the system colours, the edition's button shades and reserved colours,
// colour ramps over the other entries and a few entries that repeat an earlier colour.
PaletteColours SamplePalette(const QString& edition);

// The container for one screen size, entries in file order including the absent ones.
// Present entries 0 to 5 (and 16 for "ZAR") are the menu pictures; from 24 on come pictures
// that use reserved and duplicate-colour entries, so preparing the game has to remap them.
std::vector<ContainerEntry> SampleContainer(const QString& edition, int screenWidth,
                                            int screenHeight, bool large,
                                            int otherPictureRamps = 0);

// Sizes of the menu pictures other than the background, the same at both screen sizes.
inline constexpr int kSamplePointerSize = 32;
inline constexpr int kSampleButtonsWidth = 240;
inline constexpr int kSampleButtonsHeight = 139;
inline constexpr int kSampleLogoWidth = 320;
inline constexpr int kSampleLogoHeight = 120;
inline constexpr int kSampleDecorationWidth = 100;
inline constexpr int kSampleDecorationHeight = 400;
inline constexpr int kSampleNetLogoWidth = 200;
inline constexpr int kSampleNetLogoHeight = 80;

}  // namespace qor::samplegen
