/*
 * Keeps the editor's English interface texts in one constant table and hands them out whole or one
 * at a time as a QString. A text's position is its number. The numbers in the comments are for the
 * reader and the compiler does not check them, so a text inserted or removed in the middle
 * renumbers those after it. Long texts are adjacent literals that the compiler joins, so the comma
 * is the only border between entries: a lost one merges two texts and shifts the rest. The space
 * before a closing quote keeps the words of joined pieces apart.
 */
#include "model/BuiltinTexts.h"

namespace qor {
namespace {

// clang-format off
constexpr std::array<std::string_view, kLanguageEntries> kEnglish = {
    /*   0 */ "",
    /*   1 */ "",
    /*   2 */ "English",
    /*   3 */ "",
    /*   4 */ "OK",
    /*   5 */ "Cancel",
    /*   6 */ "Close",
    /*   7 */ "&File",
    /*   8 */ "&Open Game",
    /*   9 */ "&Close Game",
    /*  10 */ "&Save to Game",
    /*  11 */ "&Export Style",
    /*  12 */ "&Import Style",
    /*  13 */ "&Restore Game",
    /*  14 */ "E&xit",
    /*  15 */ "&Edit",
    /*  16 */ "&Load Picture from file",
    /*  17 */ "&Reload picture from game",
    /*  18 */ "&Clear picture",
    /*  19 */ "&Set Canvas Colour",
    /*  20 */ "&Edit Colour Palette",
    /*  21 */ "Set &Transparent Colour",
    /*  22 */ "&Blend Colour Palettes",
    /*  23 */ "Resi&ze Picture",
    /*  24 */ "Fill &Canvas",
    /*  25 */ "&Fit Canvas",
    /*  26 */ "T&ile Selection",
    /*  27 */ "&Distribute Selection",
    /*  28 */ "Select &All",
    /*  29 */ "&View",
    /*  30 */ "&Normal Size",
    /*  31 */ "&Background",
    /*  32 */ "B&uttons",
    /*  33 */ "&Qor Logo",
    /*  34 */ "&Left Decoration",
    /*  35 */ "&Right Decoration",
    /*  36 */ "&Mousepointer",
    /*  37 */ "R&izEzezi Logo",
    /*  38 */ "Button &Text",
    /*  39 */ "&Preview",
    /*  40 */ "S&how Colour Palette",
    /*  41 */ "&Zoom",
    /*  42 */ "&Fit to Screen",
    /*  43 */ "&Options",
    /*  44 */ "&Language",
    /*  45 */ "&Settings",
    /*  46 */ "&Help",
    /*  47 */ "&Contents",
    /*  48 */ "&Index",
    /*  49 */ "&Search",
    /*  50 */ "&About",
    /*  51 */ "Canvas Colour",
    /*  52 */ "Zoom Factor",
    /*  53 */ "Zoom Slider",
    /*  54 */ "Game Version",
    /*  55 */ "Canvas Size",
    /*  56 */ "Left Position of Selection within Canvas",
    /*  57 */ "Top Position of Selection within Canvas",
    /*  58 */ "Selection Size",
    /*  59 */ "Left Position of Selection within Picture",
    /*  60 */ "Top Position of Selection within Picture",
    /*  61 */ "Picture Size",
    /*  62 */ "Number of colours used in current picture",
    /*  63 */ "Number of colours used in all editable pictures",
    /*  64 */ "Number of colours used in final Game Palette",
    /*  65 */ "Open Picture File",
    /*  66 */ "untitled.ysl",
    /*  67 */ "Preparing game.... Please wait.",
    /*  68 */ "Opening game.... Please wait.",
    /*  69 */ "Clearing picture to canvas colour....  Please wait.",
    /*  70 */ "Loading picture....  Please wait.",
    /*  71 */ "Blending graphics.... Please wait.",
    /*  72 */ "Building preview.... Please wait.",
    /*  73 */ "Exporting Style.... Please wait.",
    /*  74 */ "Importing Style.... Please wait.",
    /*  75 */ "Saving to game.... Please wait.",
    /*  76 */ "Select Colour",
    /*  77 */ "Select Game Folder",
    /*  78 */ "Resolution",
    /*  79 */ "Select Folder",
    /*  80 */ "Move Up",
    /*  81 */ "Select Drive",
    /*  82 */ "Settings",
    /*  83 */ "Display Transparent as",
    /*  84 */ "Automatically invoke 'Tile Selection'",
    /*  85 */ "Automatically  open 'Set Transparent' window.",
    /*  86 */ "Edit Palette",
    /*  87 */ "Current Colour",
    /*  88 */ "Select New Colour",
    /*  89 */ "Undo",
    /*  90 */ "Change Colour",
    /*  91 */ "Auto Change",
    /*  92 */ "Show Colour Palette",
    /*  93 */ "Show",
    /*  94 */ "All",
    /*  95 */ "Used",
    /*  96 */ "Set Transparent Colour",
    /*  97 */ "Set Button Text Colour",
    /*  98 */ "Button Sample",
    /*  99 */ "Text Colours",
    /* 100 */ "About",
    /* 101 */ "Version",
    /* 102 */ "LICENSE AGREEMENT",
    /* 103 */ "Qor Style Editor is free software: you can redistribute it and/or "
              "modify it under the terms of the GNU General Public License as "
              "published by the Free Software Foundation, either version 3 of the "
              "License, or (at your option) any later version. It comes with "
              "ABSOLUTELY NO WARRANTY.",
    /* 104 */ "Please report possible bugs, idea's, suggestion and/or comments to any "
              "of the Qor Fansites listed below.",
    /* 105 */ "Error in retrieving the website",
    /* 106 */ "An error has occurred, try again!",
    /* 107 */ "Error Number",
    /* 108 */ "Description",
    /* 109 */ "Error Source",
    /* 110 */ "Code Source",
    /* 111 */ "The current style is changed but not yet saved! Do you wish to save it "
              "to the game ?",
    /* 112 */ "This game was opened before but none of Qor Style Editor's (back-up) "
              "files are present anymore! Continuing may be potentially unsafe! Do "
              "you wish to continue ?",
    /* 113 */ "This game was opened before but some of Qor Style Editor's (back-up) "
              "files are no longer present! Check your game directory.",
    /* 114 */ "This game was opened before but some of Qor Style Editor's data files "
              "are no longer valid! Check your game directory.",
    /* 115 */ "Can not set the requested language, the language file is corrupted.",
    /* 116 */ "An error occured during opening the Game Files, please try again",
    /* 117 */ "Blending of the ColourPalettes failed, please try again.",
    /* 118 */ "Nothing to export!",
    /* 119 */ "Nothing to save!",
    /* 120 */ "Do you wish to overwrite the existing style?",
    /* 121 */ "This style was created from a different Game Version, import procedure is aborted.",
    /* 122 */ "Germany",
    /* 123 */ "&Save Preview as PNG...",
    /* 124 */ "Import the style \"%1\" into this game?",
    /* 125 */ "\"%1\" is not a Qor menu style file.",
    /* 126 */ "The style file \"%1\" cannot be found or read.",
    /* 127 */ "A change to this game's files did not finish: the program was stopped or the "
              "disk failed while writing them. Qor Style Editor has put the game's files back "
              "as they were before it.",
    /* 128 */ "Qor Style Editor's settings could not be saved in %1 (%2). The settings saved "
              "before are kept.",
    /* 129 */ "Restore Game puts the game's original menu graphics back: every style saved into "
              "this game since Qor Style Editor first opened it is removed, and changes not yet "
              "saved are lost. Do you wish to restore the game?",
    /* 130 */ "The style was saved to the game.",
    /* 131 */ "There is no Qor game in this folder: its Data/Gfx folder with the menu palette "
              "and the menu graphics is missing. Choose the folder the game is installed in.",
    /* 132 */ "This folder holds a Qor game's data, but not the game program that tells its "
              "edition (Qor..._800.exe and Qor..._1024.exe, or QN_ZAR....exe).",
    /* 133 */ "This release of Qor cannot be edited with Qor Style Editor.",
    /* 134 */ "&Undo",
    /* 135 */ "Red&o",
    /* 136 */ "Move Selection",
    /* 137 */ "Pan Picture",
    /* 138 */ "Resize Selection",
    /* 139 */ "Best-quality blend",
    /* 140 */ "Chooses the free palette colours for the changed pictures; saves differ from the "
              "standard blend.",
    /* 141 */ "Dither the changed pictures",
    /* 142 */ "Picture Files",
    /* 143 */ "Bitmaps",
    /* 144 */ "%1 Images",
    /* 145 */ "Metafiles",
    /* 146 */ "Icons",
    /* 147 */ "All Files",
    /* 148 */ "Qor Menu Style",
    /* 149 */ "The game's file or folder %1 cannot be written. Qor Style Editor needs to change it; "
              "make it writable and open the game again.",
    /* 150 */ "The files Qor Style Editor keeps in this game folder are damaged, so the game cannot "
              "be opened. Do you wish to put the game's original files back from the rollback "
              "copies?",
};
// clang-format on

}  // namespace

// Returns a reference to the table itself, so no text is copied. The table and its literals have
// static storage: the reference and the views stay valid for the whole run and the caller frees
// nothing. As a constexpr object the table is ready even while global objects are being
// constructed. Its length is fixed at kLanguageEntries. One text too many does not compile, but
// one too few does, and leaves the last view empty, so raising that constant calls for a new text
// here as well.
const std::array<std::string_view, kLanguageEntries>& BuiltinEnglishTexts() { return kEnglish; }

// The TextId overload in the header ends here too. The text comes back as stored, with the
// ampersands that mark menu shortcut letters and with its %1 and %2 markers unfilled. For example,
// 128 has both markers, so its caller has to supply two arguments, and QString::arg gives the
// first to %1 and the second to %2 wherever they stand in the sentence. Changing the number of
// markers in a text therefore means changing its callers.
QString BuiltinText(int index) {
  // at() checks the range and throws std::out_of_range instead of reading past the table. The cast
  // brings negative numbers under the same check: -1 becomes the largest std::size_t, far beyond
  // the last entry.
  const std::string_view text = kEnglish.at(static_cast<std::size_t>(index));
  // Each byte becomes one character, so 4 gives "OK" from a view of two bytes. The texts are plain
  // ASCII, for which this is exact. A letter typed as UTF-8 would come out as two or more wrong
  // characters, and bytes 0x80 to 0x9F would become control characters, where DecodeWindows1252
  // turns 0x80 into U+20AC. The length is passed from the view, so no terminator is searched for.
  // The QString owns its copy and can be changed without touching the table.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qor
